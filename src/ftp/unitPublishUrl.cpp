/*
 * Wires OK to accept and Cancel to reject, and passes the address into and out of the edit field
 * as typed, with no trimming or checking.
 */
#include "ftp/unitPublishUrl.h"

#include "ui_unitPublishUrl.h"

TfrmPublishUrl::TfrmPublishUrl(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmPublishUrl>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmPublishUrl"));
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmPublishUrl::~TfrmPublishUrl() = default;

void TfrmPublishUrl::setAddress(const QString& address) {
    ui->edtPublishedUrl->setText(address);
}

QString TfrmPublishUrl::address() const {
    return ui->edtPublishedUrl->text();
}
