/*
 * Implements the scripted dialogs. Each call first records what was shown: the text of a box, or
 * the folder and filter of a file dialog. It then takes the next answer from the queue for its
 * kind. An empty queue marks the running test as failed and returns a neutral value, so the code
 * under test can carry on. openFile and saveFile draw from the same m_files queue, so the order of
 * those calls matters.
 */
#include "ScriptedDialogs.h"

#include <QTest>

namespace {

// qFail records the failure against this file and line, not the caller's, and does not leave the
// caller.
void failUnexpected(const QString& what) {
    const QByteArray text = QString(QStringLiteral("Unexpected ") + what).toUtf8();
    QTest::qFail(text.constData(), __FILE__, __LINE__);
}

}  // namespace

QStringList ScriptedDialogs::shownTexts() const {
    QStringList texts;
    for (const Shown& box : m_shown) {
        texts << box.text;
    }
    return texts;
}

// Recorded boxes and dialogs do not count here; only the four answer queues do.
bool ScriptedDialogs::allConsumed() const {
    return m_answers.isEmpty() && m_files.isEmpty() && m_fileLists.isEmpty() &&
           m_folders.isEmpty();
}

UserDialogs::Answer ScriptedDialogs::message(QWidget*, Kind kind, const QString& text,
                                             Buttons buttons) {
    m_shown.append({kind, text, buttons});
    // An unscripted box is answered Ok when Ok is its only button, and Cancel for any other set of
    // buttons.
    if (m_answers.isEmpty()) {
        failUnexpected(QStringLiteral("message box: \"%1\"").arg(text));
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    return m_answers.dequeue();
}

// chooseFolder records an empty filter, so both lists get one entry per dialog and stay the same
// length.
void ScriptedDialogs::recordDialog(const QString& dir, const QString& filter) {
    m_dialogFolders << dir;
    m_filters << filter;
}

QString ScriptedDialogs::openFile(QWidget*, const QString&, const QString& dir,
                                  const QString& filter) {
    recordDialog(dir, filter);
    if (m_files.isEmpty()) {
        failUnexpected(QStringLiteral("open dialog"));
        return {};
    }
    return m_files.dequeue();
}

QStringList ScriptedDialogs::openFiles(QWidget*, const QString&, const QString& dir,
                                       const QString& filter) {
    recordDialog(dir, filter);
    if (m_fileLists.isEmpty()) {
        failUnexpected(QStringLiteral("multi-file open dialog"));
        return {};
    }
    return m_fileLists.dequeue();
}

QString ScriptedDialogs::saveFile(QWidget*, const QString&, const QString& dir,
                                  const QString& filter, const QString&) {
    recordDialog(dir, filter);
    if (m_files.isEmpty()) {
        failUnexpected(QStringLiteral("save dialog"));
        return {};
    }
    return m_files.dequeue();
}

QString ScriptedDialogs::chooseFolder(QWidget*, const QString&, const QString& dir) {
    recordDialog(dir, {});
    if (m_folders.isEmpty()) {
        failUnexpected(QStringLiteral("folder dialog"));
        return {};
    }
    return m_folders.dequeue();
}
