// The main window's side of the LEQ measurement: the LEQ window on demand, and the 40 ms tick that
// polls the meter on the link held open since Start and shows each completed second.
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/Messages.h"
#include "app/ULEQ.h"
#include "app/UMain.h"
#include "meter/MeterTransactions.h"
#include "platform/win/UserFolder.h"

using namespace qm764;

void TfrmMain::LEQ1Click() {
    if (Meter.MeterRecording) {
        app::ShowMessage(this, "The meter is recording data, please stop recording first .");
        return;
    }
    if (LEQWindow) {
        if (QMdiSubWindow* frame = LEQWindow->frameWindow()) frame->showNormal();
        return;
    }
    TLeqHost host;
    host.start = [this](std::optional<int> seconds) { StartLeq(seconds); };
    host.stop = [this] { EndLeq(); };
    host.saveFileName = env_.saveFileName;
    host.saveFolder = [this] { return win::userOrProgramFolder(UserFolder, ProgramFolder()); };
    host.closed = [this] {
        LEQWindow = nullptr;
        EndLeq();
    };
    auto* window = new TfrmLEQ(*this, std::move(host));
    LEQWindow = window;
    window->placeIn(ClientArea->addSubWindow(window));
    window->frameWindow()->showNormal();
    window->repaint();
}

void TfrmMain::StartLeq(std::optional<int> seconds) {
    // A download lets messages through while it holds the meter; opening the meter now would cut it off.
    if (State.DataLoggerBusy) {
        app::ShowMessage(this, TProgramState::kMeterBusyWithDownload);
        return;
    }
    // The program's own folder is read-only once installed: the log goes to its data folder, whose
    // temp folder nothing else makes. A log that cannot be made leaves the measurement without one.
    const QString folder = programDataFolder() + "temp/";
    QDir().mkpath(folder);
    LeqLog.open(folder + "LEQ.txt");
    Leq.start(seconds);
    StopPolling();
    meter::leqOpenLink(transactions_->link());
    if (LEQWindow) LEQWindow->ClearTable();
    State.LeqRunning = true;
    LEQTimer->start();
}

void TfrmMain::EndLeq() {
    LEQTimer->stop();
    // Polling comes back whether a measurement ran or not, except under a download, which stopped it
    // and starts it again when it is done.
    if (!State.DataLoggerBusy) MainTimer->start();
    LeqLog.close();
    Leq.stop();
    // The meter goes back to the transactions that open it anew; only a measurement that ran holds it.
    if (State.LeqRunning) transactions_->link().VdlnkClose();
    State.LeqRunning = false;
}

void TfrmMain::LEQTimerTimer() {
    if (!LEQWindow) {
        EndLeq();
        return;
    }
    if (!Leq.running()) return;
    const meter::LeqTick tick = Leq.tick(meter::leqPoll(Meter, transactions_->link()));
    if (tick.logLine && LeqLog.isOpen()) LeqLog.writeLine(*tick.logLine);
    if (tick.added) LEQWindow->ScrollToLastRow();
    if (tick.completed) LEQWindow->AddSecond(*tick.completed);
    if (tick.timeLeftText) LEQWindow->ShowTimeLeft(*tick.timeLeftText);
    switch (tick.end) {
        case meter::LeqEnd::None:
            break;
        case meter::LeqEnd::TimeUp:
            EndLeq();
            break;
        case meter::LeqEnd::Failures:
            EndLeq();
            app::ShowMessage(this, meter::kLeqFailMessage);
            break;
    }
}
