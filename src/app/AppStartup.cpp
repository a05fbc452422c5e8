/*
 * Builds the running program's windows: the main window first, then the long-lived dialogs as its
 * children, then the object that takes requests from outside. The skin chooser gets the user skins
 * folder that the main window fixed at its creation, and is then registered with the main window.
 * A project named at start goes through the same queued open that a later launch uses; without
 * one, the main window is told to offer its start wizard.
 */
#include "app/AppStartup.h"

#include <QApplication>

#include "app/AppTitle.h"
#include "app/OutsideRequests.h"
#include "ftp/uFtpSetting.h"
#include "ftp/unitFtp.h"
#include "ftp/unitPublishUrl.h"
#include "player/uPlayerOptions.h"
#include "player/uSelectPD.h"
#include "playlist/uPaypalLink.h"
#include "publishing/fPublishing.h"
#include "publishing/uEmbedWizard.h"
#include "shell/uAbout.h"
#include "shell/uBrowesfolder.h"
#include "shell/uDefSet.h"

AppDialogs CreateAppDialogs(TfrmMain* mainWindow) {
    AppDialogs d;
    d.frmPlayerOptions = new TfrmPlayerOptions(mainWindow);
    d.frmBF = new TfrmBF(mainWindow);
    d.frmDefSet = new TfrmDefSet(mainWindow);
    d.frmAbout = new TfrmAbout(mainWindow);
    d.frmSelectPD = new TfrmSelectPD(mainWindow);
    d.frmEmbedWizard = new TfrmEmbedWizard(mainWindow);
    d.frmPublishing = new TfrmPublishing(mainWindow);
    d.frmFtpSetting = new TfrmFtpSetting(mainWindow);
    d.frmFtpModule = new TfrmFtpModule(mainWindow);
    d.frmPublishUrl = new TfrmPublishUrl(mainWindow);
    d.frmPaypalLink = new TfrmPaypalLink(mainWindow);
    return d;
}

AppWindows StartApplication(const FolderInputs& inputs, UserDialogs& dialogs,
                            const QString& projectFile) {
    QApplication::setApplicationDisplayName(ApplicationTitle());
    AppWindows windows;
    windows.frmMain = std::make_unique<TfrmMain>(inputs, dialogs);
    // The main window must exist first, because each dialog is created with it as parent.
    windows.dialogs = CreateAppDialogs(windows.frmMain.get());
    windows.dialogs.frmSelectPD->setUserSkinsFolder(windows.frmMain->folders().UserSkinsDir);
    windows.frmMain->setSkinChooser(windows.dialogs.frmSelectPD);
    windows.requests = new OutsideRequests(windows.frmMain.get());
    if (projectFile.isEmpty()) {
        // Once per run: the first activation of the main window offers the start wizard.
        windows.frmMain->setStartWizardPending(true);
    } else {
        // This is queued, not opened now: the file opens from the event loop, after start-up
        // returns and the window is shown.
        windows.requests->open(projectFile);
    }
    return windows;
}
