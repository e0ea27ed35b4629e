// What the windows share beyond the meter's own state: the single-instance windows, the real-time and
// data-logger flags and what all graph windows have in common. One object, owned by the main window,
// so that a test can make a fresh one.
#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/graph/GraphGlobals.h"
#include "meter/DataSetStore.h"
#include "meter/ServiceCommands.h"
#include "platform/win/FloatPolicy.h"

class TfrmAbout;
class TfrmGraph;
class TfrmPanel;
class TfrmSetup;

struct TProgramState {
    // Windows that exist at most once; each clears its pointer when it closes.
    QPointer<TfrmAbout> AboutBox;
    QPointer<TfrmPanel> PanelWindow;
    QPointer<TfrmGraph> RealTimeGraph;
    QPointer<TfrmGraph> DataLoggerGraph;
    QPointer<TfrmSetup> frmSetup;

    // Control panel
    bool MaxMinTimerBusy = false;
    bool MaxMinBlink = false;

    // Real-time recording
    bool RealTimeRunning = false;
    int RealTimeCount = 0;
    bool RealTimeUnsaved = false;
    float RealTimeRate = 0.2f;  // seconds between samples
    bool DiscardFloatError = true;
    qm764::win::FloatErrorPolicy FloatPolicy;

    // Data logger
    bool DataLoggerUnsaved = false;
    // A download is under way and lets messages through: the DataLogger window it fills must stay.
    bool DataLoggerBusy = false;
    // The last used byte of the memory image, as its header states it.
    std::int32_t ImageEndAddress = 0;
    // The data sets of the last image that stated any.
    qm764::meter::DataSetStore DataSetStore;
    // The bytes of that image a collection file holds, once a download or an open of this run has
    // listed sets; File > Save writes these, so the saved file always holds the sets listed.
    std::optional<std::vector<std::uint8_t>> CollectionImage;

    // An LEQ measurement owns the link: the other meter commands are refused meanwhile, with this.
    bool LeqRunning = false;
    static constexpr const char* kMeterBusyWithLeq = "The LEQ measurement is using the meter. Stop it first.";
    // What a command that would open the meter says while a download holds it.
    static constexpr const char* kMeterBusyWithDownload =
        "The data logger download is using the meter. Wait until it ends.";
    // Why a command that opens the meter is refused now; empty when the meter is free.
    QString meterBusy() const {
        if (LeqRunning) return kMeterBusyWithLeq;
        if (DataLoggerBusy) return kMeterBusyWithDownload;
        return {};
    }

    // The service window's buffers: each of its commands leaves bytes for the next, window or none.
    qm764::meter::SetupState Setup;

    // Shared by all graph windows
    TGraphGlobals Graph;
};
