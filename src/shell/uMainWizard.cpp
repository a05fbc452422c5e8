// The start wizard, shown once per run when the main window is first activated.
#include "shell/uMain.h"

void TfrmMain::runStartWizard() {}
