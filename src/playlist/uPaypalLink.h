#pragma once

#include <QDialog>

// The PayPal link dialog. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmPaypalLink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaypalLink(QWidget* parent = nullptr);
};
