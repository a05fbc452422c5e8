#pragma once

#include <memory>

#include "app/AppFolders.h"
#include "shell/uMain.h"

class TfrmPlayerOptions;
class TfrmBF;
class TfrmDefSet;
class TfrmAbout;
class TfrmSelectPD;
class TfrmEmbedWizard;
class TfrmPublishing;
class TfrmFtpSetting;
class TfrmFtpModule;
class TfrmPublishUrl;
class TfrmPaypalLink;
class UserDialogs;
class OutsideRequests;

// The dialogs that exist from start-up to the end, owned by the main window.
struct AppDialogs {
    TfrmPlayerOptions* frmPlayerOptions = nullptr;
    TfrmBF* frmBF = nullptr;
    TfrmDefSet* frmDefSet = nullptr;
    TfrmAbout* frmAbout = nullptr;
    TfrmSelectPD* frmSelectPD = nullptr;
    TfrmEmbedWizard* frmEmbedWizard = nullptr;
    TfrmPublishing* frmPublishing = nullptr;
    TfrmFtpSetting* frmFtpSetting = nullptr;
    TfrmFtpModule* frmFtpModule = nullptr;
    TfrmPublishUrl* frmPublishUrl = nullptr;
    TfrmPaypalLink* frmPaypalLink = nullptr;
};

struct AppWindows {
    std::unique_ptr<TfrmMain> frmMain;
    AppDialogs dialogs;
    OutsideRequests* requests = nullptr;  // owned by the main window
};

// Creates the dialogs, in their fixed order, as children of the main window.
AppDialogs CreateAppDialogs(TfrmMain* mainWindow);

// Start-up after the instance lock: sets the application title, then creates the main window
// (whose creation fixes the folders and loads the settings) and the dialogs. `inputs.appDataDir`
// comes from PrepareAppDataDir, which runs before the lock. A `projectFile` named on the
// command line is opened once the event loop runs, in place of the start wizard.
AppWindows StartApplication(const FolderInputs& inputs, UserDialogs& dialogs,
                            const QString& projectFile = QString());
