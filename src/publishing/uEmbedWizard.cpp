#include "publishing/uEmbedWizard.h"

TfrmEmbedWizard::TfrmEmbedWizard(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEmbedWizard"));
}
