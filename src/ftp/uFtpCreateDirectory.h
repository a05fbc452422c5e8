#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmFtpCreateDirectory;
}

// Asks for the name of a folder to make on the server. Made anew each time it is needed.
class TfrmFtpCreateDirectory : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFtpCreateDirectory(QWidget* parent = nullptr);
    ~TfrmFtpCreateDirectory() override;

    // The name as typed.
    QString directoryName() const;

private:
    std::unique_ptr<Ui::TfrmFtpCreateDirectory> ui;
};
