/*
 * Keeps a list of line edits that hold typed text not yet written to the document, each with the
 * album and song rows that were current when typing began. It writes them through
 * PlayerDocument::WriteDocumentValue. watch makes typing call markPending and finishing call
 * commit, commitPending drains the whole list, and a Filling object stops marking while the
 * document fills the editors. Each editor's Tag property picks its field through commitTarget.
 */
#include "shell/SongEditorController.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <optional>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"

namespace {

// Where a committable editor's text goes in the document, by the editor's Tag.
struct CommitTarget {
    // Element kind and field name, as passed to the document's write.
    QString kind;
    QString field;
    bool onElement = false;  // true: an attribute of the owner element; false: a child element
    int buttonNumber = 0;    // link buttons 1 to 3; 0 for albums and songs
};

// A null editor, a missing Tag or a Tag outside the table gets no target, so it is never marked
// pending or written.
std::optional<CommitTarget> commitTarget(const QWidget* editor) {
    const int tag = editor == nullptr ? 0 : editor->property("Tag").toInt();
    switch (tag) {
        case 1:
            return CommitTarget{QStringLiteral("station"), QStringLiteral("name"), true};
        case 2:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("title"), false};
        case 3:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("composer"), false};
        case 4:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("file"), false};
        case 5:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("artistpic"), false};
        case 13:
            return CommitTarget{QStringLiteral("song"), QStringLiteral("song_url"), false};
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
            // Tags 6 to 11 are link buttons taken in pairs: even tags are the text, odd tags the
            // link, and (tag - 4) / 2 gives the button. So 6 and 7 are button 1, 8 and 9 button 2,
            // and 10 and 11 button 3.
            return CommitTarget{QStringLiteral("button"),
                                tag % 2 == 0 ? QStringLiteral("text") : QStringLiteral("link"),
                                true, (tag - 4) / 2};
        default:
            return std::nullopt;
    }
}

}  // namespace

SongEditorController::SongEditorController(PlayerDocument& document, UserDialogs& dialogs,
                                           QAbstractItemView& albums, QAbstractItemView& songs,
                                           QWidget& dialogParent, QObject* parent)
    : QObject(parent),
      m_document(document),
      m_dialogs(dialogs),
      m_albums(albums),
      m_songs(songs),
      m_dialogParent(dialogParent) {}

void SongEditorController::watch(QLineEdit* editor) {
    // Only the user's typing is an edit; filling an editor from the document is not.
    connect(editor, &QLineEdit::textEdited, this, [this, editor] { markPending(editor); });
    // Return and leaving the field both end an edit.
    connect(editor, &QLineEdit::editingFinished, this, [this, editor] { commit(editor); });
}

void SongEditorController::markPending(QLineEdit* editor) {
    if (m_filling || !commitTarget(editor)) {
        return;
    }
    for (const Pending& edit : std::as_const(m_pending)) {
        if (edit.editor == editor) {
            return;  // the edit keeps the place where it started
        }
    }
    // The rows are the views' current rows at the first keystroke, or -1 when nothing is current.
    m_pending.append({editor, m_albums.currentIndex().row(), m_songs.currentIndex().row()});
}

void SongEditorController::commit(QLineEdit* editor) {
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending[i].editor == editor) {
            // Taken out of the list before writing, so the entry is gone even when the write
            // fails.
            const Pending edit = m_pending.takeAt(i);
            write(edit);
            return;
        }
    }
}

void SongEditorController::commitPending() {
    while (!m_pending.isEmpty()) {
        // takeFirst drains the list in the order the edits started.
        write(m_pending.takeFirst());
    }
}

void SongEditorController::write(const Pending& edit) {
    const std::optional<CommitTarget> target = commitTarget(edit.editor);
    // An editor destroyed since it was marked leaves the QPointer null, and its edit is dropped.
    if (edit.editor.isNull() || !target) {
        return;
    }
    const bool isButton = target->buttonNumber > 0;
    // A button's number goes where the album row would. For example, Tag 9 writes the link
    // attribute of button 2 with the recorded song row.
    const ResultOf<bool> written = m_document.WriteDocumentValue(
        edit.editor->text(), target->kind, QString(), edit.song,
        isButton ? target->buttonNumber : edit.album, target->field, target->onElement);
    if (!written.ok()) {
        m_dialogs.error(&m_dialogParent, written.message());
    }
    Q_EMIT committed();
}
