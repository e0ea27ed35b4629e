#include "app/UMain.h"

void TfrmMain::Save1Click() {}

void TfrmMain::SaveCollection() {}

void TfrmMain::SaveGraph(qm764::chart::PESGraph&) {}

void TfrmMain::ExportChart(qm764::chart::PESGraph&, const QString&, QChar) {}

void TfrmMain::ExportGrid(const qm764::files::StringGridModel&) {}
