#pragma once

#include <QDialog>

// The FTP settings dialog. Created once at start-up, parented to the main window, shown modally
// when needed; its content comes with the feature it belongs to.
class TfrmFtpSetting : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFtpSetting(QWidget* parent = nullptr);
};
