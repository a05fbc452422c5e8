#include "ftp/unitPublishUrl.h"

TfrmPublishUrl::TfrmPublishUrl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPublishUrl"));
}
