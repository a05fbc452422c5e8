/*
 * Dialog that asks for a folder name. OK accepts and Cancel rejects, and directoryName() returns
 * the line edit's text untrimmed and unchecked.
 */
#include "ftp/uFtpCreateDirectory.h"

#include "ui_uFtpCreateDirectory.h"

TfrmFtpCreateDirectory::TfrmFtpCreateDirectory(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmFtpCreateDirectory>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmFtpCreateDirectory"));
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmFtpCreateDirectory::~TfrmFtpCreateDirectory() = default;

QString TfrmFtpCreateDirectory::directoryName() const {
    return ui->edDirectoryName->text();
}
