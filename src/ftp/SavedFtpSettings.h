#pragma once

#include "platform/FtpClient.h"

struct AppSettings;

// The client settings for the FTP values the user saved.
FtpSettings SavedFtpSettings(const AppSettings& settings);
