#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class PlayerDocument;
class QAbstractItemView;
class QLineEdit;
class QWidget;
class UserDialogs;

// Owns the pending edit of the main window's committable editors (album name, song fields,
// link buttons): what the user typed that is not in the document yet, and where it goes.
//
// The place an edit belongs to (album, song or button) is taken when the edit starts, so a
// commit made after the selection moved still writes to the item the user was editing. Every
// command commits the pending edit before it runs; tool buttons take no focus, so waiting for
// the editor to lose it would drop the typed text.
class SongEditorController : public QObject {
    Q_OBJECT
public:
    SongEditorController(PlayerDocument& document, UserDialogs& dialogs, QAbstractItemView& albums,
                         QAbstractItemView& songs, QWidget& dialogParent,
                         QObject* parent = nullptr);

    // Typing in `editor` starts an edit; Return or leaving the editor commits it. The editor's
    // "Tag" property says which document field it holds.
    void watch(QLineEdit* editor);

    bool isPending() const { return !m_pending.isEmpty(); }
    // `editor` holds text not yet in the document (typed, or set by code on the user's behalf).
    void markPending(QLineEdit* editor);
    // Writes `editor`'s text when it holds a pending edit.
    void commit(QLineEdit* editor);
    // Writes every pending edit, oldest first. Called before any command runs.
    void commitPending();
    // Forgets the pending edits: the document they were made for is gone or was reloaded.
    void discard() { m_pending.clear(); }

    // While one exists, code filling the editors from the document marks nothing pending.
    class Filling {
    public:
        explicit Filling(SongEditorController& editor) : m_editor(editor), m_was(editor.m_filling) {
            m_editor.m_filling = true;
        }
        ~Filling() { m_editor.m_filling = m_was; }
        Filling(const Filling&) = delete;
        Filling& operator=(const Filling&) = delete;

    private:
        SongEditorController& m_editor;
        bool m_was;
    };

Q_SIGNALS:
    // A pending edit was written (or its write failed and was reported): the preview follows.
    void committed();

private:
    struct Pending {
        QPointer<QLineEdit> editor;
        int album = -1;
        int song = -1;
    };
    void write(const Pending& edit);

    PlayerDocument& m_document;
    UserDialogs& m_dialogs;
    QAbstractItemView& m_albums;
    QAbstractItemView& m_songs;
    QWidget& m_dialogParent;
    QList<Pending> m_pending;
    bool m_filling = false;
};
