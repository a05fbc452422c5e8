#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace Ui {
class TfrmBF;
}
class FolderNameDelegate;
class QTreeWidgetItem;
class UserDialogs;

// The program's own folder browser: a tree of folders in which the user picks one, creates
// "New Folder<n>" folders and renames folders (F2, or at once after creating one).
class TfrmBF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBF(QWidget* parent = nullptr);
    ~TfrmBF() override;

    // Where refused names and failed creations are reported.
    void setDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }

    // Selects `startFolder` in the tree, or `fallbackFolder` when the start folder does not exist,
    // and expands it. Call before showing.
    void prepare(const QString& startFolder, const QString& fallbackFolder);
    // prepare() and shows the browser modally; the chosen folder with a trailing '/', or empty
    // when the user cancelled.
    QString browse(const QString& startFolder, const QString& fallbackFolder);

    // The folder chosen by OK in this showing, with a trailing '/'; empty until then.
    const QString& chosenFolder() const { return m_result; }
    // The folder selected in the tree right now, with a trailing '/'; empty when none is.
    QString selectedFolder() const;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PendingRename {
        QString path;  // the folder being renamed
        QString name;  // as typed
    };

    void chooseSelected();
    void createNewFolder();
    void startRename(QTreeWidgetItem* item);
    bool applyPendingRename();
    void selectItem(QTreeWidgetItem* item);
    void showError(const QString& text);

    std::unique_ptr<Ui::TfrmBF> ui;
    FolderNameDelegate* m_delegate = nullptr;
    UserDialogs* m_dialogs = nullptr;
    QString m_result;
    std::optional<PendingRename> m_pendingRename;  // a typed name not yet applied
};
