#pragma once

#include "platform/UserDialogs.h"

// The production dialogs: Qt's message boxes and file dialogs.
class QtUserDialogs final : public UserDialogs {
public:
    Answer message(QWidget* parent, Kind kind, const QString& text, Buttons buttons) override;
    QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override;
    QStringList openFiles(QWidget* parent, const QString& caption, const QString& dir,
                          const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter, const QString& defaultSuffix) override;
    QString chooseFolder(QWidget* parent, const QString& caption, const QString& dir) override;
};

// Turns "Project Play List (*.ppl)|*.ppl" into Qt's "Project Play List (*.ppl)".
QString toQtFileFilter(const QString& filter);
