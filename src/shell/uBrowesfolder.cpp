#include "shell/uBrowesfolder.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

#include "platform/FileNames.h"
#include "platform/FolderNames.h"
#include "platform/UserDialogs.h"
#include "shell/FolderTree.h"
#include "ui_uBrowesfolder.h"

// Edits folder names in the tree. The typed name is handed to the browser instead of the model:
// the browser checks it and reports a refusal, which must not happen while the editor is still
// closing (a message box would take its focus and commit it a second time).
class FolderNameDelegate : public QStyledItemDelegate {
public:
    using Commit = std::function<void(const QModelIndex&, const QString&)>;

    FolderNameDelegate(Commit commit, QObject* parent)
        : QStyledItemDelegate(parent), m_commit(std::move(commit)) {}

    // True from the start of a name edit until its editor is released, however it ends.
    bool isEditing() const { return !m_editor.isNull(); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) {
            m_editor.clear();
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            m_commit(index, line->text());
        }
    }

    // Ends an edit that is still open, keeping (commit) or dropping the typed name.
    void finishOpenEdit(bool commit) {
        QWidget* editor = m_editor.data();
        if (editor == nullptr) {
            return;
        }
        if (commit) {
            Q_EMIT commitData(editor);
        }
        Q_EMIT closeEditor(editor, commit ? SubmitModelCache : RevertModelCache);
    }

private:
    Commit m_commit;
    mutable QPointer<QWidget> m_editor;
};

TfrmBF::TfrmBF(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmBF>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmBF"));
    setFixedSize(size());

    m_delegate = new FolderNameDelegate(
        [this](const QModelIndex& index, const QString& name) {
            // Remember which folder the name is for now: the tree may change before it is used.
            m_pendingRename = PendingRename{ui->stw->pathAt(index), name};
            QMetaObject::invokeMethod(this, &TfrmBF::applyPendingRename, Qt::QueuedConnection);
        },
        this);
    ui->stw->setItemDelegate(m_delegate);

    ui->stw->installEventFilter(this);
    ui->stw->viewport()->installEventFilter(this);
    connect(ui->btnOk, &QPushButton::clicked, this, &TfrmBF::chooseSelected);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmBF::reject);
    connect(ui->btnCreateNew, &QPushButton::clicked, this, &TfrmBF::createNewFolder);
}

TfrmBF::~TfrmBF() = default;

void TfrmBF::prepare(const QString& startFolder, const QString& fallbackFolder) {
    QTreeWidgetItem* item = startFolder.isEmpty() ? nullptr : ui->stw->itemForPath(startFolder);
    if (item == nullptr && !fallbackFolder.isEmpty()) {
        item = ui->stw->itemForPath(fallbackFolder);
    }
    selectItem(item);
}

QString TfrmBF::browse(const QString& startFolder, const QString& fallbackFolder) {
    prepare(startFolder, fallbackFolder);
    exec();
    return m_result;
}

QString TfrmBF::selectedFolder() const {
    const QTreeWidgetItem* selected = ui->stw->currentItem();
    return selected != nullptr ? FileNames::withSeparator(FolderTree::pathOf(selected)) : QString();
}

void TfrmBF::reject() {
    m_delegate->finishOpenEdit(false);
    m_pendingRename.reset();
    m_result.clear();
    QDialog::reject();
}

void TfrmBF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    m_result.clear();
    m_pendingRename.reset();
    ui->stw->refresh(ui->stw->currentItem());
    ui->stw->setFocus();
}

bool TfrmBF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->stw && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // One name at a time: F2 does nothing while a name is being edited.
        if (!m_delegate->isEditing()) {
            startRename(ui->stw->currentItem());
        }
        return true;
    }
    if (watched == ui->stw->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = ui->stw->itemAt(mouse->position().toPoint());
        if (mouse->button() == Qt::RightButton && item != nullptr) {
            ui->stw->setCurrentItem(item);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBF::chooseSelected() {
    m_delegate->finishOpenEdit(true);
    if (!applyPendingRename()) {
        return;
    }
    const QString selected = selectedFolder();
    if (selected.isEmpty()) {
        return;
    }
    m_result = selected;
    accept();
}

void TfrmBF::createNewFolder() {
    m_delegate->finishOpenEdit(true);
    if (!applyPendingRename()) {
        return;
    }
    QTreeWidgetItem* selected = ui->stw->currentItem();
    if (selected == nullptr) {
        return;
    }
    const QString parent = FolderTree::pathOf(selected);
    const QString name = FolderNames::nextNewFolderName(parent);
    if (Result made = FolderNames::create(parent, name); !made.ok()) {
        showError(made.message());
        return;
    }
    ui->stw->refresh(selected);
    QTreeWidgetItem* created = ui->stw->childNamed(selected, name);
    if (created == nullptr) {
        return;
    }
    selectItem(created);
    startRename(created);
}

void TfrmBF::startRename(QTreeWidgetItem* item) {
    if (item != nullptr) {
        ui->stw->editItem(item);
    }
}

// Renames the folder to the name typed for it; false (after telling the user) when the name is
// refused or the rename fails, so that OK keeps the browser open.
bool TfrmBF::applyPendingRename() {
    if (!m_pendingRename) {
        return true;
    }
    const PendingRename pending = *std::exchange(m_pendingRename, std::nullopt);
    const QFileInfo folder(pending.path);
    const QString newName = pending.name.trimmed();
    if (pending.path.isEmpty() || newName == folder.fileName()) {
        return true;
    }
    if (Result renamed = FolderNames::rename(folder.path(), folder.fileName(), pending.name);
        !renamed.ok()) {
        showError(renamed.message());
        return false;
    }
    selectItem(ui->stw->showRenamed(pending.path, newName));
    return true;
}

void TfrmBF::selectItem(QTreeWidgetItem* item) {
    ui->stw->setCurrentItem(item);
    if (item != nullptr) {
        item->setExpanded(true);
        ui->stw->scrollToItem(item);
    }
}

void TfrmBF::showError(const QString& text) {
    if (m_dialogs != nullptr) {
        m_dialogs->error(this, text);
    }
}
