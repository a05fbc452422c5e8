#pragma once

#include <QDialog>

// The publishing dialog. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmPublishing : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPublishing(QWidget* parent = nullptr);
};
