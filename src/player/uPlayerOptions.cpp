#include "player/uPlayerOptions.h"

TfrmPlayerOptions::TfrmPlayerOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlayerOptions"));
}
