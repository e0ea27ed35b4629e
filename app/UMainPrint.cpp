#include "app/UMain.h"

void TfrmMain::btnPrintClick() {}

void TfrmMain::PrinterSetup1Click() {}
