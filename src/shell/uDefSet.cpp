#include "shell/uDefSet.h"

TfrmDefSet::TfrmDefSet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDefSet"));
}
