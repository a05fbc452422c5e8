#include "ftp/uFtpSetting.h"

TfrmFtpSetting::TfrmFtpSetting(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFtpSetting"));
}
