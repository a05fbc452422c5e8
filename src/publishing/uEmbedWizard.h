#pragma once

#include <QDialog>

// The embed wizard. Created once at start-up, parented to the main window, shown modally when
// needed; its content comes with the feature it belongs to.
class TfrmEmbedWizard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmbedWizard(QWidget* parent = nullptr);
};
