#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class UserDialogs;

namespace Ui {
class TfrmWizard;
}

// What the wizard can ask the main window to do.
struct WizardActions {
    std::function<void()> startNewProject;  // the New command (save prompt, gallery, new project)
    std::function<void(const QString& path)> openRecent;  // the open-recent command with a path
    std::function<QString()> chooseProjectFile;  // the project open dialog; empty on cancel
    std::function<void()> exitApplication;       // end the program at once, without the close steps
};

// The start window: start a new project or load one (a recent one or one chosen with Browse).
// It only decides which of the main window's commands to run; the commands do the work.
class TfrmWizard : public QDialog {
    Q_OBJECT
public:
    // The result when the user chose "&Exit" (Accepted: Next ran a command; Rejected: cancelled).
    static constexpr int ExitResult = 2;

    TfrmWizard(UserDialogs& dialogs, WizardActions actions, QWidget* parent = nullptr);
    ~TfrmWizard() override;

    // The main window fills it with TRecentItems::FillComboBox before showing the wizard.
    QComboBox* recentCombo() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recentTextChanged(const QString& text);
    void updateControls();
    void browse();
    void next();
    void loadChosenProject();
    void exitApplication();

    std::unique_ptr<Ui::TfrmWizard> ui;
    UserDialogs& m_dialogs;
    WizardActions m_actions;
    bool m_shownBefore = false;
};
