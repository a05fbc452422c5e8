#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmPublishUrl;
}

// The website address dialog: the user corrects the address at which the uploaded page can be
// seen. OK closes it accepted, Cancel rejected; it does nothing else.
class TfrmPublishUrl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPublishUrl(QWidget* parent = nullptr);
    ~TfrmPublishUrl() override;

    void setAddress(const QString& address);
    QString address() const;

private:
    std::unique_ptr<Ui::TfrmPublishUrl> ui;
};
