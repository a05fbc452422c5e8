/*
 * Gives the generated main form's four song edits readable field names.
 */
#include "shell/MainControls.h"

#include "ui_uMain.h"

SongFieldEdits songFieldEdits(const Ui::TfrmMain& ui) {
    return {ui.TntEdit1, ui.TntEdit2, ui.TntEdit3, ui.TntEdit4};
}
