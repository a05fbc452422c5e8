#include "playlist/uPaypalLink.h"

TfrmPaypalLink::TfrmPaypalLink(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPaypalLink"));
}
