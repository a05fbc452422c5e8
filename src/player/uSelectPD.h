#pragma once

#include <QDialog>

// The skin gallery. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmSelectPD : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectPD(QWidget* parent = nullptr);
};
