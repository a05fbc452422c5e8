#pragma once

#include <QDialog>

// The folder browser. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmBF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBF(QWidget* parent = nullptr);
};
