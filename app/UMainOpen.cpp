#include "app/UMain.h"

void TfrmMain::Open1Click() {}

void TfrmMain::OpenCollection() {}

void TfrmMain::OpenSingle() {}

void TfrmMain::btnOutputToGraphClick() {}

void TfrmMain::OpenFile(const QString&) {}
