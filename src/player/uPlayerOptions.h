#pragma once

#include <QDialog>

// The player options dialog. Created once at start-up, parented to the main window, shown modally
// when needed; its content comes with the feature it belongs to.
class TfrmPlayerOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlayerOptions(QWidget* parent = nullptr);
};
