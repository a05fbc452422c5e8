#pragma once

#include <QDialog>

// The FTP upload window. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmFtpModule : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFtpModule(QWidget* parent = nullptr);
};
