#include "app/UMain.h"

void TfrmMain::CreateRealTimeGraph() {}

void TfrmMain::btnRunClick() {}

void TfrmMain::btnStopClick() {}

void TfrmMain::RealTime_TimerTimer() {}

void TfrmMain::TakeSample() {}

QString TfrmMain::FormatStartTime(double) const {
    return {};
}
