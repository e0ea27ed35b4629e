// The main window: an MDI frame with menus, tool bar, status bar and timers. It owns the
// program-wide state and runs the meter's supervision from its main timer.
#pragma once

#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Artwork.h"
#include "app/ChildHost.h"
#include "app/FileDialogs.h"
#include "app/ProgramState.h"
#include "app/ScopedWindow.h"
#include "app/UAbout.h"
#include "app/UPanel.h"
#include "app/UScope.h"
#include "app/files/TabularTextFile.h"
#include "meter/LeqMeasurement.h"
#include "meter/LoggerTransfer.h"
#include "meter/MeterState.h"
#include "meter/RealTimeRules.h"
#include "meter/StatusView.h"

class QAction;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class QPushButton;
class QStatusBar;
class QTableWidget;
// The chart kit's widget lives in the global namespace, as the window classes do.
class PESGraph;
class QTimer;
class QToolBar;
class QToolButton;
class TfrmGraph;
class TfrmLEQ;

namespace qm764::vdlnk {
class Link;
}
namespace qm764::meter {
class MeterTransactions;
}
namespace qm764::app {
class MessagePump;
}
namespace qm764::files {
class StringGridModel;
}

// A dialog on the printer, true when the user accepted it; it leaves its choices in the printer.
using TPrinterDialog = std::function<bool(QPrinter&)>;

// What the main window takes from its surroundings; every empty entry means the real thing.
// Tests fill them so nothing touches the user's settings, documents or desktop.
struct TMainEnvironment {
    QString settingsFile;                      // the settings store (INI file)
    std::function<QString()> documentsFolder;  // the user's documents folder, empty when none
    QString programFolder;                     // where the help page lies (read only)
    QString programDataFolder;                 // where the chart template and the LEQ log are written
    std::function<void(unsigned ms)> delay;    // blocks the thread for that long
    // Opens a page with the desktop's program for it; `failed` runs when there is none, maybe later.
    std::function<void(const QUrl&, std::function<void()> failed)> openUrl;
    std::function<void()> quit;   // ends the event loop at once
    std::function<double()> now;  // the current time as a chart time
    // Milliseconds from any fixed start, for the loops that let messages through between lines or rows
    // (export, text open, table to graph): tests give one that makes every row a hand-over.
    std::function<qint64()> pumpClock;
    qm764::vdlnk::Link* link = nullptr;  // the meter link (default: the program-wide one)
    TFileDialog saveFileName;            // SaveDialog1
    TFileDialog openFileName;            // OpenDialog1
    TPrinterDialog printDialog;          // PrintDialog1
    TPrinterDialog printerSetup;         // PrinterSetupDialog1
};

class TfrmMain : public QMainWindow, public TChildHost {
    Q_OBJECT

public:
    explicit TfrmMain(TMainEnvironment environment = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Menu
    QMenu* File1;
    QAction *Open1, *Save1, *Print1, *PrinterSetup1, *N1, *Exit1;
    QMenu* RealTime1;
    QAction *Run1, *Stop1, *N2;
    QMenu* Option1;
    QAction* d1;
    QMenu* DataLogger1;
    QAction *LoadData1, *EraseMemory1, *Setup1;
    QMenu* View1;
    QAction *ControlPanel1, *RealTimeGraph1;
    QMenu* Window1;
    QAction *Tile1, *Cascade1;
    QMenu* Help1;
    QAction *Contents1, *N4, *About1;
    QAction* LEQ1;

    // Tool bar and the controls it hides
    QToolBar* Panel1;
    QToolButton *SpeedButton1, *SpeedButton2, *btnPrint, *btnDataLogger, *btnOutputToGraph, *btnRun, *btnStop,
        *SpeedButton8;
    QPushButton *Button1, *Button2;
    QLineEdit *MaskEdit1, *Edit1, *Edit2;
    QTableWidget* Grid8;

    QMdiArea* ClientArea;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 3> StatusPanels;  // 100, 150 and 50 pixels; 1 holds the connection text

    QTimer *MainTimer, *MaxMinTimer, *LEQTimer, *RealTime_Timer, *Timer1;

    // Program-wide state
    qm764::meter::MeterState Meter;
    TProgramState State;
    QString UserFolder;
    qm764::app::TLcdBitmaps LcdBitmaps;
    // The logger memory while a download or a collection file is processed; empty otherwise.
    std::vector<std::uint8_t> MemoryImage;
    // The real-time recording's count, ticks, last valid level and extremes.
    qm764::meter::RealTimeRecorder Recording;
    // The download's progress window while the blocks come in.
    qm764::app::ScopedWindow<TfrmScope> frmScope;

    // The start-up splash, closed once this window has been shown.
    void setSplash(TfrmAbout* splash) { frmAbout_ = splash; }

    // Form events
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void ClientWndProc();
    void Delay(unsigned ms);

    // Meter side
    bool Identify(std::uint8_t code);
    bool SendKey(std::uint8_t code);
    bool PollStatus();
    void StopPolling();
    void MainTimerTimer();
    void MaxMinTimerTimer();
    void UpdatePanel(const qm764::meter::TStatusView& view);
    void ConnectMeter();
    void DisconnectMeter();

    // Data logger (UMainLogger.cpp)
    void LoadData1Click();
    // The transfer, the parse, the temporary image file and the first set drawn. Its code is a
    // download result or, after a complete transfer, the parse result; a temporary folder that can be
    // neither found nor made ends it early, with that folder in folderError.
    qm764::meter::DownloadResult DownloadLogger();
    int TransferMemory();
    void ShowTransferProgress(int total);
    int ParseMemoryImage();
    void EraseMemory1Click();
    int EraseMemory();
    void ShowDataSet(int index);
    void ChangeSetStart(int index);
    // Makes the "DataLogger" window, or brings the one there is back to its normal state. A new one
    // is painted and given a moment to settle, unless settle is false.
    TfrmGraph* OpenDataLoggerGraph(double now, bool settle = true);
    // Where DataSetsTemp.tmp goes: the user folder's "temp", else the program's own data folder's.
    QString DataSetsTempFolder() const;

    // Saving and text export (UMainSave.cpp)
    void Save1Click();
    void SaveCollection();
    void SaveGraph(PESGraph& chart);
    void ExportChart(PESGraph& chart, const QString& fileName, QChar separator);
    void ExportGrid(const qm764::files::StringGridModel& grid);

    // Opening files and table to graph (UMainOpen.cpp)
    void Open1Click();
    void OpenCollection();
    void OpenSingle();
    // A file named on the command line, opened by its extension as File > Open would after the
    // choice: .rec as a collection, .ghf as a chart, .txt and .csv as a table.
    void OpenFile(const QString& fileName);
    void btnOutputToGraphClick();

    // Real-time recording (UMainRealTime.cpp)
    void CreateRealTimeGraph();
    void btnRunClick();
    void btnStopClick();
    void RealTime_TimerTimer();
    void TakeSample();
    QString FormatStartTime(double t) const;
    // What Start in the set-up dialog sets going: a fresh chart of `count` points, the first sample
    // and the sampling clock.
    void StartRealTime(float rate, int count);

    // LEQ measurement (UMainLeq.cpp)
    void LEQ1Click();
    void LEQTimerTimer();
    // Start on the LEQ window: the log made anew, polling stopped, the meter opened for the whole
    // measurement, the table emptied and LEQTimer started. Nothing: keep the time left that remains.
    void StartLeq(std::optional<int> seconds);
    // Every way a measurement ends: LEQTimer stopped, the log closed, polling back.
    void EndLeq();
    QPointer<TfrmLEQ> LEQWindow;
    qm764::meter::LeqMeasurement Leq{[this] { return nowDateTime(); }};
    qm764::files::TabularTextFile LeqLog;

    // Printing (UMainPrint.cpp)
    void btnPrintClick();
    void PrinterSetup1Click();
    // The printer that Printer Setup sets up and every printout uses, kept for later jobs.
    QPrinter& Printer();

    // Window commands
    void Exit1Click();
    void Tile1Click();
    void Cascade1Click();
    void About1Click();
    void Contents1Click();
    void ControlPanel1Click();
    void RealTimeGraph1Click();
    void Setup1Click();
    void Button1Click();
    void Button2Click();
    void d1Click();

    // A new control panel in its MDI frame at the top-left corner.
    TfrmPanel* CreatePanel();
    QMdiSubWindow* frameOf(QWidget* child) const;
    const TMainEnvironment& environment() const { return env_; }

    // What the child windows may ask of the main window.
    TProgramState& programState() override { return State; }
    QMdiArea* clientArea() const override { return ClientArea; }
    bool sendKey(std::uint8_t code) override;
    void saveActiveChild() override;
    void nonTableActivated() override;
    void tableActivated() override;
    void panelClosed(QWidget* panel) override;
    void realTimeGraphClosed() override;
    void realTimeGraphCleared() override;
    QString programFolder() const override { return ProgramFolder(); }
    QString programDataFolder() const override;
    // The program's folder for what it only reads, ending in '/': the help page lies there.
    QString ProgramFolder() const;
    // Now as a chart time (days since 30 December 1899), from the environment's clock.
    double currentDateTime() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildTimers();
    void fillWindowMenu();
    // The Real-Time Graph right of the panel, as large as the main window allows.
    void placeRealTimeGraph(QMdiSubWindow& frame);
    // Places a new child by its rule; a child made before the window manager has sized the main
    // window (the Real-Time Graph, the files named on the command line) is placed by it again then.
    void placeChild(QMdiSubWindow& frame, std::function<void(QMdiSubWindow&)> rule);
    void layOutAfterWindowManager();
    void setStatusText(const QString& connection);
    // What the link says stands between the user and the meter, shown once a run after the tick.
    void tellLinkTrouble();
    qm764::meter::TransferProgress downloadProgress(qm764::app::MessagePump& pump);
    // After a download or a collection open: holds the image behind the listed sets for File > Save
    // and says when the temporary file could not be written.
    void keepCollectionImage(qm764::meter::DownloadResult& result);
    QDateTime nowDateTime() const;
    // Blocks until just after a whole second of the clock (a bounded number of waits); returns the
    // time read last.
    double WaitForWholeSecond();
    // A sample's point, extremes and count on the Real-Time Graph.
    void ShowSample(const qm764::meter::RealTimeSample& sample, double t);
    // The open's steps after the file dialog (UMainOpen.cpp).
    QString openFolder() const;
    void openCollectionFile(const QString& fileName);
    void openSingleFile(const QString& fileName);
    void openChartFile(const QString& fileName);
    void openTableFile(const QString& fileName, QChar separator);

    TMainEnvironment env_;
    std::unique_ptr<qm764::meter::MeterTransactions> transactions_;
    std::unique_ptr<qm764::meter::LoggerTransfer> logger_;
    QPointer<TfrmAbout> frmAbout_;
    QStringList linkTroublesTold_;
    QPointer<QMdiSubWindow> lastActive_;  // the child window active before the one active now
    bool shown_ = false;
    // The children made since the first showing, where their rules put them, until the client area's
    // first resize after it.
    struct StartPlacement {
        QPointer<QMdiSubWindow> frame;
        QRect placed;
        std::function<void(QMdiSubWindow&)> rule;
    };
    std::vector<StartPlacement> startLayout_;
    bool awaitingFirstSize_ = false;
    std::unique_ptr<QPrinter> printer_;  // made on first use: asking for printers can take a while
    // OpenDialog1's default extension: only the collection open sets it, so the single-file open
    // keeps whatever it last was.
    QString openDefaultSuffix_ = QStringLiteral("ghf");
};
