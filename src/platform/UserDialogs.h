#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box and file or folder dialog of the program goes through this interface, so
// windows never call QMessageBox or QFileDialog directly and tests can script the answers.
class UserDialogs {
public:
    enum class Kind { Information, Warning, Error, Confirmation };
    enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~UserDialogs() = default;

    // Shows a modal message box. Closing the box without a button gives Cancel (or No when the
    // box has no Cancel button, Ok for a box with a single OK button).
    virtual Answer message(QWidget* parent, Kind kind, const QString& text,
                           Buttons buttons = Buttons::Ok) = 0;

    // File dialogs: an empty result (or list) means the user cancelled. Filters use the
    // "Description (*.ext)|*.ext" form; defaultSuffix has no dot.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                                  const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) = 0;

    // Shorthands for the common boxes.
    void error(QWidget* parent, const QString& text) { message(parent, Kind::Error, text); }
    void information(QWidget* parent, const QString& text) {
        message(parent, Kind::Information, text);
    }
};
