// The start wizard, shown once per run when the main window is first activated.
#include "shell/Recent.h"
#include "shell/uMain.h"
#include "shell/uWizard.h"

void TfrmMain::runStartWizard() {
    WizardActions actions;
    actions.startNewProject = [this] { NewProject(); };
    actions.openRecent = [this](const QString& path) { OpenRecentProject(path); };
    actions.chooseProjectFile = [this] { return chooseProjectToOpen(); };
    actions.exitApplication = [this] {
        // The run ends as it is: no save prompt, and neither the recent list nor the settings
        // are written.
        m_exitWithoutClosing = true;
        m_exitApplication();
    };
    // Made for this showing only and freed when it closes.
    TfrmWizard wizard(m_dialogs, std::move(actions), this);
    m_recent->FillComboBox(wizard.recentCombo());
    wizard.exec();
}
