#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "shell/DefaultSettingsForm.h"

namespace Ui {
class TfrmDefSet;
}
class QLineEdit;
class TfrmBF;
class UserDialogs;
struct AppSettings;

// The default settings dialog: the default music, image and publish folders, and (not shown)
// the default songs and their switches. Created once at start-up.
class TfrmDefSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefSet(QWidget* parent = nullptr);
    ~TfrmDefSet() override;

    // The song file dialogs go through `dialogs`; the folders are picked with `browser`.
    void setDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }
    void setFolderBrowser(TfrmBF* browser) { m_browser = browser; }

    // Shows `settings` modally. When the user changed something and pressed OK, copies the
    // fields back into `settings` (a folder that does not exist becomes `exeDir`, a song that
    // does not exist becomes empty) and returns true: the caller then saves the defaults.
    bool execFor(AppSettings& settings, const QString& exeDir);

    // The parts of execFor, for a caller that shows the dialog itself.
    void fill(const AppSettings& settings, const QString& exeDir);
    DefaultSettingsForm form() const;
    // Set by any edit, check box click or browse of this showing; cleared by showing and Cancel.
    bool changed() const { return m_changed; }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browseFolder(QLineEdit* field);
    void browseSong(QLineEdit* field);
    void enableDefaultSongs(bool enabled);

    std::unique_ptr<Ui::TfrmDefSet> ui;
    UserDialogs* m_dialogs = nullptr;
    TfrmBF* m_browser = nullptr;
    QString m_exeDir;
    bool m_changed = false;
};
