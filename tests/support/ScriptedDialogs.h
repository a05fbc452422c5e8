#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include "platform/UserDialogs.h"

// Test double for UserDialogs: records every box, answers from queues and fails the running
// test when a box or dialog appears that the test did not script.
class ScriptedDialogs final : public UserDialogs {
public:
    struct Shown {
        Kind kind;
        QString text;
        Buttons buttons;
    };

    // Scripting: answers and file-dialog results are consumed in order.
    void expectMessage(Answer answer) { m_answers.enqueue(answer); }
    void expectFile(const QString& path) { m_files.enqueue(path); }
    void expectFiles(const QStringList& paths) { m_fileLists.enqueue(paths); }
    void expectFolder(const QString& path) { m_folders.enqueue(path); }

    // Recorded boxes, oldest first.
    const QList<Shown>& shown() const { return m_shown; }
    QStringList shownTexts() const;
    void clearShown() { m_shown.clear(); }
    // Captions, folders and filters the file dialogs were opened with.
    const QStringList& fileDialogFilters() const { return m_filters; }
    const QStringList& fileDialogFolders() const { return m_dialogFolders; }

    // True when every scripted answer has been used.
    bool allConsumed() const;

    Answer message(QWidget* parent, Kind kind, const QString& text, Buttons buttons) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter, const QString& defaultSuffix) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;

private:
    void recordDialog(const QString& dir, const QString& filter);

    QQueue<Answer> m_answers;
    QQueue<QString> m_files;
    QQueue<QStringList> m_fileLists;
    QQueue<QString> m_folders;
    QList<Shown> m_shown;
    QStringList m_filters;
    QStringList m_dialogFolders;
};
