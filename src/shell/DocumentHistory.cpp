#include "shell/DocumentHistory.h"

#include <QFile>
#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

#include "document/PlayerDocument.h"
#include "platform/AtomicWrite.h"

namespace {

// How many steps are kept: 200, or fewer for a large playlist. Each step adds one version of
// the document (its "before" is the previous step's "after"), so the history stays within about
// 64 MB even for tens of thousands of songs.
constexpr int kMostSteps = 200;
constexpr int kFewestSteps = 20;
constexpr qsizetype kHistoryBytes = qsizetype(64) << 20;

// The limit is fixed while the stack is empty, by the size of the first version it gets.
void pushStep(QUndoStack& stack, QUndoCommand* step, qsizetype documentSize) {
    if (stack.count() == 0) {
        const qsizetype fits = kHistoryBytes / std::max<qsizetype>(documentSize, 1);
        stack.setUndoLimit(int(std::clamp<qsizetype>(fits, kFewestSteps, kMostSteps)));
    }
    stack.push(step);
}

}  // namespace

// One recorded change. It was already made when it is pushed, so the first redo does nothing.
class DocumentStepCommand : public QUndoCommand {
public:
    DocumentStepCommand(DocumentHistory& history, const QString& text, QByteArray before,
                        QByteArray after, DocumentHistory::FileContents filesBefore,
                        DocumentHistory::FileContents filesAfter)
        : QUndoCommand(text),
          m_history(history),
          m_before(std::move(before)),
          m_after(std::move(after)),
          m_filesBefore(std::move(filesBefore)),
          m_filesAfter(std::move(filesAfter)) {}

    void undo() override { m_history.restore(m_before, m_filesBefore); }
    void redo() override {
        if (m_done) {
            m_history.restore(m_after, m_filesAfter);
        }
        m_done = true;
    }

private:
    DocumentHistory& m_history;
    QByteArray m_before;
    QByteArray m_after;
    DocumentHistory::FileContents m_filesBefore;
    DocumentHistory::FileContents m_filesAfter;
    bool m_done = false;
};

DocumentHistory::DocumentHistory(PlayerDocument& document, QObject* parent)
    : QObject(parent), m_document(document), m_stack(new QUndoStack(this)) {
    connect(&m_document, &PlayerDocument::contentChanged, this, &DocumentHistory::recordChange);
}

DocumentHistory::~DocumentHistory() {
    // Clearing the stack as it is deleted announces a clean state; whoever listens (the window)
    // may be half destroyed by then.
    m_stack->disconnect();
}

DocumentHistory::Step::Step(DocumentHistory& history, const QString& text, const QStringList& files)
    : m_history(history), m_outer(!history.m_open) {
    if (m_outer) {
        m_history.m_open = OpenStep{text, files, readFiles(files), {}, {}};
    }
}

DocumentHistory::Step::~Step() {
    if (!m_outer) {
        return;
    }
    OpenStep step = std::move(*m_history.m_open);
    m_history.m_open.reset();
    FileContents filesAfter = readFiles(step.files);
    if (step.before.isEmpty() && filesAfter == step.filesBefore) {
        return;  // nothing changed: nothing to take back
    }
    if (step.before.isEmpty()) {
        // Only files changed: the document part of the step leaves the document as it is.
        step.before = step.after = m_history.m_document.content();
    }
    const qsizetype size = step.after.size();
    pushStep(*m_history.m_stack,
             new DocumentStepCommand(m_history, step.text, std::move(step.before),
                                     std::move(step.after), step.filesBefore, filesAfter),
             size);
}

void DocumentHistory::recordChange(const QByteArray& before, const QByteArray& after,
                                   const QString& what) {
    if (m_open) {
        if (m_open->before.isEmpty()) {
            m_open->before = before;
        }
        m_open->after = after;
        return;
    }
    pushStep(*m_stack,
             new DocumentStepCommand(*this, what.isEmpty() ? QStringLiteral("Edit") : what, before,
                                     after, {}, {}),
             after.size());
}

void DocumentHistory::clear() {
    m_stack->clear();
}

void DocumentHistory::setClean() {
    m_stack->setClean();
}

DocumentHistory::FileContents DocumentHistory::readFiles(const QStringList& files) {
    FileContents contents;
    for (const QString& path : files) {
        QFile file(path);
        contents.insert(path, file.open(QIODevice::ReadOnly)
                                  ? std::optional<QByteArray>(file.readAll())
                                  : std::nullopt);
    }
    return contents;
}

Result DocumentHistory::writeFiles(const FileContents& files) {
    Result outcome = Result::success();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // A file that cannot be written back is reported; the others and the document still go.
        if (it.value()) {
            if (Result written = writeFileAtomically(it.key(), *it.value());
                !written && outcome.ok()) {
                outcome = written;
            }
        } else {
            QFile::remove(it.key());
        }
    }
    return outcome;
}

void DocumentHistory::restore(const QByteArray& content, const FileContents& files) {
    Q_EMIT aboutToRestore();
    const Result filesBack = writeFiles(files);
    const Result documentBack =
        content == m_document.content() ? Result::success() : m_document.restoreContent(content);
    Q_EMIT restored(documentBack.ok() ? filesBack : documentBack);
}
