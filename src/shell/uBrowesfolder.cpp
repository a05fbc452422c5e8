#include "shell/uBrowesfolder.h"

TfrmBF::TfrmBF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBF"));
}
