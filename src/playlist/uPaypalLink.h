#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class TfrmPaypalLink;
}
class UserDialogs;

// Builds a PayPal single-item payment link for a song's purchase link. Created once at start-up;
// the four fields keep what was typed last time, only the link is cleared at each showing.
class TfrmPaypalLink : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPaypalLink(QWidget* parent = nullptr);
    ~TfrmPaypalLink() override;

    // Where the dialog says what is missing on OK; not owned.
    void setDialogs(UserDialogs* dialogs) { m_dialogs = dialogs; }

    // Shows the dialog modally; true when it was closed with OK, and `link()` then holds the link.
    bool execForLink();
    // The link made by the last OK of this showing; empty after Cancel or before OK. OK without
    // an account or a price says what is missing and leaves the dialog open.
    const QString& link() const { return m_link; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmPaypalLink> ui;
    UserDialogs* m_dialogs = nullptr;
    QString m_link;
};
