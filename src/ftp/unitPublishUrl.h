#pragma once

#include <QDialog>

// The website address dialog. Created once at start-up, parented to the main window, shown modally
// when needed; its content comes with the feature it belongs to.
class TfrmPublishUrl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPublishUrl(QWidget* parent = nullptr);
};
