#include "playlist/uPaypalLink.h"

#include <QShowEvent>
#include <QValidator>

#include "playlist/PurchaseLink.h"
#include "ui_uPaypalLink.h"

namespace {

// Currency codes are capitals: letters turn into capitals as they are typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

TfrmPaypalLink::TfrmPaypalLink(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPaypalLink>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPaypalLink"));
    ui->edPaypalCurrency->setValidator(new UpperCaseValidator(ui->edPaypalCurrency));
    connect(ui->bbOk, &QPushButton::clicked, this, &TfrmPaypalLink::accept);
    connect(ui->bbCancel, &QPushButton::clicked, this, &TfrmPaypalLink::reject);
}

TfrmPaypalLink::~TfrmPaypalLink() = default;

bool TfrmPaypalLink::execForLink() {
    return exec() == QDialog::Accepted;
}

void TfrmPaypalLink::accept() {
    m_link = MakePurchaseLink({ui->edPaypalAccount->text(), ui->edPaypalItemName->text(),
                               ui->edPaypalPrice->text(), ui->edPaypalCurrency->text()});
    QDialog::accept();
}

void TfrmPaypalLink::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        m_link.clear();
    }
    QDialog::showEvent(event);
}
