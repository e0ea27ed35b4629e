// The main window's side of the meter: thin adapters over the meter library, and what a
// connection change or a decoded status reply does to the windows.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "app/Messages.h"
#include "app/UMain.h"
#include "app/UPanel.h"
#include "app/graph/UGraph.h"
#include "meter/MeterTransactions.h"
#include "meter/Supervision.h"

using namespace qm764;
using meter::MaxMinAction;

bool TfrmMain::Identify(std::uint8_t code) {
    return transactions_->Identify(code);
}

bool TfrmMain::SendKey(std::uint8_t code) {
    return transactions_->SendKey(code);
}

bool TfrmMain::sendKey(std::uint8_t code) {
    // A key press opens the meter anew, which would cut a download off in the middle of its blocks;
    // the meter is busy with the dump and the key goes nowhere.
    if (State.DataLoggerBusy) return true;
    // Likewise an LEQ measurement keeps the meter open from Start to its end: a key would close it.
    if (State.LeqRunning) {
        app::ShowMessage(this, TProgramState::kMeterBusyWithLeq);
        return true;
    }
    return SendKey(code);
}

bool TfrmMain::PollStatus() {
    return transactions_->PollStatus();
}

void TfrmMain::StopPolling() {
    transactions_->StopPolling([this] { MainTimer->stop(); });
}

void TfrmMain::MainTimerTimer() {
    const meter::TickResult result =
        meter::mainTimerTick(Meter, *transactions_, State.PanelWindow != nullptr);
    if (result.transition == meter::Transition::Connected) ConnectMeter();
    if (result.transition == meter::Transition::Disconnected) DisconnectMeter();
    if (result.view) UpdatePanel(*result.view);
    tellLinkTrouble();
}

void TfrmMain::tellLinkTrouble() {
    const QString trouble = QString::fromStdString(transactions_->link().takeTrouble());
    if (trouble.isEmpty() || linkTroublesTold_.contains(trouble)) return;
    linkTroublesTold_.append(trouble);
    // After the tick, so the box's own event loop never runs inside it.
    QTimer::singleShot(0, this, [this, trouble] { app::ShowMessage(this, trouble); });
}

void TfrmMain::ConnectMeter() {
    setStatusText("On Connection");
    if (State.PanelWindow) State.PanelWindow->lblNoConnection->hide();
    DataLogger1->menuAction()->setVisible(true);
    DataLogger1->menuAction()->setEnabled(true);
    btnDataLogger->setVisible(true);
    btnDataLogger->setEnabled(true);
    btnRun->setEnabled(!State.RealTimeRunning);
    Run1->setEnabled(!State.RealTimeRunning);
    btnStop->setEnabled(State.RealTimeRunning);
    Stop1->setEnabled(State.RealTimeRunning);
    // The Real-Time Graph's clear button may only clear a recording that is not running.
    if (State.RealTimeGraph) State.RealTimeGraph->tbntClr->setEnabled(!State.RealTimeRunning);
}

void TfrmMain::DisconnectMeter() {
    for (QToolButton* b : {btnRun, btnStop, btnDataLogger}) b->setEnabled(false);
    for (QAction* a : {Run1, Stop1, DataLogger1->menuAction()}) a->setEnabled(false);
    if (State.PanelWindow) State.PanelWindow->lblNoConnection->show();
    setStatusText("No Connection");
}

void TfrmMain::UpdatePanel(const meter::TStatusView& view) {
    TfrmPanel* panel = State.PanelWindow;
    if (!panel) return;
    panel->lblREC->setVisible(view.recording);
    panel->lbldBA->setVisible(view.aWeighting);
    panel->lbldBC->setVisible(!view.aWeighting);
    panel->lblFAST->setVisible(view.fast);
    panel->lblSLOW->setVisible(!view.fast);
    panel->imgUNDER->setVisible(view.under);
    panel->imgOVER->setVisible(view.over);
    panel->lblFULL->setVisible(view.memoryFull);

    if (view.clock) panel->ShowClock(*view.clock, LcdBitmaps);
    panel->ShowLevel(view.digits, LcdBitmaps);

    switch (view.maxMin) {
        case MaxMinAction::HideBothStopBlink:
            panel->lblMAX->hide();
            panel->lblMIN->hide();
            MaxMinTimer->stop();
            break;
        case MaxMinAction::StopBlinkKeepMarks:
            MaxMinTimer->stop();
            break;
        case MaxMinAction::ShowMaxStopBlink:
            panel->lblMAX->show();
            panel->lblMIN->hide();
            MaxMinTimer->stop();
            break;
        case MaxMinAction::ShowMinStopBlink:
            panel->lblMIN->show();
            panel->lblMAX->hide();
            MaxMinTimer->stop();
            break;
        case MaxMinAction::StartBlink:
            // A running blink keeps its phase.
            if (!MaxMinTimer->isActive()) MaxMinTimer->start();
            break;
        case MaxMinAction::NoChange:
            break;
    }

    if (view.range) panel->ShowRange(*view.range);
}

void TfrmMain::MaxMinTimerTimer() {
    State.MaxMinTimerBusy = true;
    State.MaxMinBlink = !State.MaxMinBlink;
    if (State.PanelWindow) {
        State.PanelWindow->lblMAX->setVisible(State.MaxMinBlink);
        State.PanelWindow->lblMIN->setVisible(State.MaxMinBlink);
    }
    State.MaxMinTimerBusy = false;
}
