#include "publishing/fPublishing.h"

TfrmPublishing::TfrmPublishing(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPublishing"));
}
