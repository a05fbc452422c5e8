#pragma once

#include <QDialog>

// The default settings dialog. Created once at start-up, parented to the main window, shown modally
// when needed; its content comes with the feature it belongs to.
class TfrmDefSet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDefSet(QWidget* parent = nullptr);
};
