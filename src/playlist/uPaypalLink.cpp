/*
 * Dialog that collects the purchase values and, on OK, turns them into a payment link through
 * PurchaseLink. accept keeps the dialog open while the account or price is blank. showEvent clears
 * the previous link at each programmatic showing, so link() is empty unless OK succeeded during
 * the current exec.
 */
#include "playlist/uPaypalLink.h"

#include <QShowEvent>
#include <QValidator>

#include "platform/UserDialogs.h"
#include "playlist/PurchaseLink.h"
#include "ui_uPaypalLink.h"

namespace {

// Currency codes are capitals: letters turn into capitals as they are typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text to capitals and returns Acceptable, so no input is ever rejected.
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
    // The validator is parented to the line edit, which then owns it.
    ui->edPaypalCurrency->setValidator(new UpperCaseValidator(ui->edPaypalCurrency));
    connect(ui->bbOk, &QPushButton::clicked, this, &TfrmPaypalLink::accept);
    connect(ui->bbCancel, &QPushButton::clicked, this, &TfrmPaypalLink::reject);
}

TfrmPaypalLink::~TfrmPaypalLink() = default;

bool TfrmPaypalLink::execForLink() {
    return exec() == QDialog::Accepted;
}

void TfrmPaypalLink::accept() {
    const PurchaseLinkFields fields{ui->edPaypalAccount->text(), ui->edPaypalItemName->text(),
                                    ui->edPaypalPrice->text(), ui->edPaypalCurrency->text()};
    // A link without a seller or a price would show a purchase button that leads nowhere.
    if (const QString missing = MissingPurchaseFields(fields); !missing.isEmpty()) {
        // Without a dialogs object no message appears, but focus still moves and the dialog stays
        // open.
        if (m_dialogs != nullptr) {
            m_dialogs->information(this, missing);
        }
        // The account is focused when it is blank, otherwise the price, which must then be the
        // blank one.
        QLineEdit* first =
            fields.account.trimmed().isEmpty() ? ui->edPaypalAccount : ui->edPaypalPrice;
        first->setFocus();
        return;
    }
    m_link = MakePurchaseLink(fields);
    QDialog::accept();
}

void TfrmPaypalLink::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system and keep the link; only a show the program
    // asks for, as exec does, clears it.
    if (!event->spontaneous()) {
        m_link.clear();
    }
    QDialog::showEvent(event);
}
