#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

#include "platform/Result.h"

class PlayerDocument;
class QUndoStack;

// The edit history of the open project: every change that reaches the player data document
// becomes one step on an undo stack, holding the document's bytes before and after, so Undo and
// Redo write back exactly what the file held. A command that changes the document several times
// (an album with its default songs, the player options dialog) opens a Step to make them one.
// A step may also name files of the working folder that the command replaces (the player movie
// on a skin change); their bytes are kept before and after too.
class DocumentHistory : public QObject {
    Q_OBJECT
public:
    explicit DocumentHistory(PlayerDocument& document, QObject* parent = nullptr);
    ~DocumentHistory() override;

    QUndoStack& stack() const { return *m_stack; }

    // Groups the document changes made while it lives into one undo step called `text`.
    // Steps do not nest: an inner one joins the outer.
    class Step {
    public:
        Step(DocumentHistory& history, const QString& text, const QStringList& files = {});
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        DocumentHistory& m_history;
        bool m_outer;
    };

    // Forgets every step (a project was opened, made or closed).
    void clear();
    // The state now on disk is the saved one: the modified flag follows the distance from it.
    void setClean();

Q_SIGNALS:
    // Undo or Redo is about to put an earlier state back (the views still show the current one).
    void aboutToRestore();
    // Undo or Redo put the document (and the step's files) back; the views were filled again.
    void restored(const Result& outcome);

private:
    friend class DocumentStepCommand;
    // The bytes of each named file; no value for a file that did not exist.
    using FileContents = QMap<QString, std::optional<QByteArray>>;
    static FileContents readFiles(const QStringList& files);
    static Result writeFiles(const FileContents& files);
    void recordChange(const QByteArray& before, const QByteArray& after, const QString& what);
    void restore(const QByteArray& content, const FileContents& files);

    PlayerDocument& m_document;
    QUndoStack* m_stack;
    // The open step: its name, the files it watches, and the document before it.
    struct OpenStep {
        QString text;
        QStringList files;
        FileContents filesBefore;
        QByteArray before;
        QByteArray after;
    };
    std::optional<OpenStep> m_open;
};
