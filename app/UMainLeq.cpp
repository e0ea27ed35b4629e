#include "app/UMain.h"

void TfrmMain::LEQ1Click() {}
