/*
 * Shows the program's messages and file choosers with QMessageBox and QFileDialog, mapping its own
 * kinds, buttons and answers onto Qt's. File filters arrive as "description|pattern" pairs and are
 * turned into Qt's ";;"-separated form before any file dialog opens.
 */
#include "platform/QtUserDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon iconFor(UserDialogs::Kind kind) {
    switch (kind) {
        case UserDialogs::Kind::Information:
            return QMessageBox::Information;
        case UserDialogs::Kind::Warning:
            return QMessageBox::Warning;
        case UserDialogs::Kind::Error:
            return QMessageBox::Critical;
        case UserDialogs::Kind::Confirmation:
            return QMessageBox::Question;
    }
    // Reached only for a value outside the enum; the box then shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsFor(UserDialogs::Buttons buttons) {
    switch (buttons) {
        case UserDialogs::Buttons::Ok:
            return QMessageBox::Ok;
        case UserDialogs::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case UserDialogs::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case UserDialogs::Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

}  // namespace

QString toQtFileFilter(const QString& filter) {
    // Pairs of "description|pattern"; Qt only needs the descriptions, which carry the patterns.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList descriptions;
    // Only even indexes are descriptions, so "Movies (*.swf)|*.swf|All (*.*)|*.*" becomes "Movies
    // (*.swf);;All (*.*)". An odd trailing part is still kept as a description.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        descriptions << parts.at(i);
    }
    return descriptions.join(QStringLiteral(";;"));
}

UserDialogs::Answer QtUserDialogs::message(QWidget* parent, Kind kind, const QString& text,
                                           Buttons buttons) {
    QMessageBox box(iconFor(kind), QApplication::applicationDisplayName(), text,
                    buttonsFor(buttons), parent);
    // Addresses and paths in a message can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Escape or the close button gives none of the listed buttons. The answer then falls to Ok
        // for Ok alone, No for Yes/No, and Cancel for the sets that have Cancel.
        default:
            return buttons == Buttons::Ok      ? Answer::Ok
                   : buttons == Buttons::YesNo ? Answer::No
                                               : Answer::Cancel;
    }
}

QString QtUserDialogs::openFile(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter) {
    // Cancelling returns an empty string, the same as saveFile does.
    return QFileDialog::getOpenFileName(parent, caption, dir, toQtFileFilter(filter));
}

QStringList QtUserDialogs::openFiles(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, caption, dir, toQtFileFilter(filter));
}

QString QtUserDialogs::saveFile(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, const QString& defaultSuffix) {
    // A dialog object is used rather than the static call so a default suffix can be set. With
    // suffix "txt", a typed "notes" is saved as "notes.txt".
    QFileDialog dialog(parent, caption, dir, toQtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::chooseFolder(QWidget* parent, const QString& caption, const QString& dir) {
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}
