#pragma once

#include <QStringList>

struct CliContext;

// brelplayer upload DIR [options]: uploads a published folder with the saved FTP settings,
// each overridable; only what changed unless --all.
int RunUploadVerb(const QStringList& arguments, const CliContext& context);
