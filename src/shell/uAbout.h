#pragma once

#include <QDialog>

// The About box. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};
