#include "ftp/unitFtp.h"

TfrmFtpModule::TfrmFtpModule(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFtpModule"));
}
