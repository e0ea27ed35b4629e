#include "app/UMain.h"

void TfrmMain::Save1Click() {}

void TfrmMain::SaveCollection() {}

void TfrmMain::SaveGraph(PESGraph&) {}

void TfrmMain::ExportChart(PESGraph&, const QString&, QChar) {}

void TfrmMain::ExportGrid(const qm764::files::StringGridModel&) {}
