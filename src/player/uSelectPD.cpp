#include "player/uSelectPD.h"

TfrmSelectPD::TfrmSelectPD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectPD"));
}
