#include "app/UMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "app/AccessibleNames.h"
#include "app/ChildPlacement.h"
#include "app/DesktopOpen.h"
#include "app/Messages.h"
#include "app/PanelFrame.h"
#include "app/Tiling.h"
#include "app/UAbout.h"
#include "app/UPanel.h"
#include "app/graph/GraphTextForms.h"
#include "app/graph/UGraph.h"
#include "meter/MeterTransactions.h"
#include "meter/ui/USetup.h"
#include "platform/vdlnk/Vdlnk.h"
#include "platform/win/ReplacingFile.h"
#include "platform/win/Settings.h"
#include "platform/win/UserFolder.h"

using namespace qm764;

namespace {

// Qt gives a window it activates the focus of the first control in its chain, shown or not: a graph
// window's hidden data-set list, where keys and a screen reader reach nothing that shows.
bool focusHiddenIn(const QMdiSubWindow& frame) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && frame.isAncestorOf(focus) && !focus->isVisible();
}

// The focus into a child window's controls: the one that had it last, else the first that Tab reaches.
// A window that takes the focus itself (the control panel, whose first key is the power key) keeps it.
void focusInside(QMdiSubWindow& frame) {
    QWidget* content = frame.widget();
    const QWidget* focus = QApplication::focusWidget();
    if (!content || (focus && focus != content && content->isAncestorOf(focus) && focus->isVisible())) return;
    const auto takesFocus = [content](const QWidget* w) {
        return w && w != content && content->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget* target = takesFocus(content->focusWidget()) ? content->focusWidget() : nullptr;
    if (!target && (content->focusPolicy() & Qt::ClickFocus)) {
        content->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QWidget* w = content->nextInFocusChain(); !target && w && w != content; w = w->nextInFocusChain())
        if (takesFocus(w)) target = w;
    if (target) target->setFocus(Qt::TabFocusReason);
}

// The client area takes Ctrl+Tab and Ctrl+Shift+Tab from every widget below it to go from window to
// window, even from a dialog that a child window opened: it would switch the windows behind the dialog
// instead of turning the dialog's pages. In a window of its own these keys go to that window, handed
// from the focus up to the window as the application hands any key.
class DialogCtrlTab : public QObject {
public:
    DialogCtrlTab(QMdiArea& area, QWidget& main) : QObject(&main), area_(area), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            !(key->modifiers() & Qt::ControlModifier))
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || target->window() == &main_ || !below(*target)) return false;
        for (QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            key->accept();
            if (static_cast<QObject*>(w)->event(key) && key->isAccepted()) break;
        }
        return true;
    }

private:
    bool below(const QWidget& widget) const {
        for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
            if (w == &area_) return true;
        return false;
    }

    QMdiArea& area_;
    QWidget& main_;
};

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    auto* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction* separator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(name);
    return action;
}

QMenu* submenu(QWidget* parent, const char* name, const QString& caption) {
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(QString(name) + "Action");
    return menu;
}

}  // namespace

TfrmMain::TfrmMain(TMainEnvironment environment, QWidget* parent)
    : QMainWindow(parent), env_(std::move(environment)) {
    setObjectName("frmMain");
    setWindowTitle("QM764");
    setWindowIcon(app::programIcon());

    if (!env_.saveFileName)
        env_.saveFileName = [this](const TFileDialogRequest& request) {
            return app::runSaveDialog(this, request);
        };
    if (!env_.openFileName)
        env_.openFileName = [this](const TFileDialogRequest& request) {
            return app::runOpenDialog(this, request);
        };

    app::keepEveryBoxPlainText();

    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName("ClientArea");
    setCentralWidget(ClientArea);
    // Installed after the client area's own filter, so it sees these keys first.
    qApp->installEventFilter(new DialogCtrlTab(*ClientArea, *this));
    connect(ClientArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (auto* panel = frame ? qobject_cast<TfrmPanel*>(frame->widget()) : nullptr) panel->FormActivate();
        // The window that takes over from one closed or minimised takes the keyboard as well, so the
        // keyboard goes on without a click; Qt leaves the focus on its frame. The one before is still
        // shown while the client area hands over, and gone once it has done; by then another window
        // may have been activated, which keeps the focus it has. A window opened over another keeps the
        // focus Qt gives it, unless that is on a control that does not show.
        if (frame)
            QMetaObject::invokeMethod(
                frame,
                [this, frame, before = lastActive_] {
                    const bool stillActive = ClientArea->activeSubWindow() == frame;
                    if (stillActive &&
                        (!before || !before->isVisible() || before->isMinimized() || focusHiddenIn(*frame)))
                        focusInside(*frame);
                },
                Qt::QueuedConnection);
        lastActive_ = frame;
    });

    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildTimers();

    transactions_ =
        std::make_unique<meter::MeterTransactions>(Meter, env_.link ? *env_.link : vdlnk::currentLink());
    logger_ = std::make_unique<meter::LoggerTransfer>(
        *transactions_,
        meter::MainTimerSwitch{[this] { MainTimer->stop(); }, [this] { MainTimer->start(); }});
    ClientWndProc();
    FormCreate();

    // A save killed on a filesystem without unnamed files left a named temporary file: it goes now.
    const QString unfinished = programDataFolder() + "unfinished";
    win::removeUnfinishedFiles(unfinished);
    win::keepUnfinishedFileRecordsIn(unfinished);
}

TfrmMain::~TfrmMain() {
    win::keepUnfinishedFileRecordsIn({});
    // The client area goes with the base class, after this window's members: what it says while it
    // goes must not reach them.
    ClientArea->disconnect(this);
}

void TfrmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    File1 = submenu(this, "File1", "&File");
    Open1 = item(File1, "Open1", "&Open");
    Save1 = item(File1, "Save1", "&Save");
    Print1 = item(File1, "Print1", "&Print");
    PrinterSetup1 = item(File1, "PrinterSetup1", "&Printer Setup");
    N1 = separator(File1, "N1");
    Exit1 = item(File1, "Exit1", "E&xit");

    RealTime1 = submenu(this, "RealTime1", "Real Time");
    Run1 = item(RealTime1, "Run1", "Run");
    Stop1 = item(RealTime1, "Stop1", "Stop");
    Run1->setEnabled(false);
    Stop1->setEnabled(false);
    N2 = separator(RealTime1, "N2");
    Option1 = submenu(RealTime1, "Option1", "Option");
    RealTime1->addMenu(Option1);
    d1 = item(Option1, "d1", "discard float error");
    d1->setCheckable(true);
    d1->setChecked(true);

    DataLogger1 = submenu(this, "DataLogger1", "&Data Logger");
    LoadData1 = item(DataLogger1, "LoadData1", "Load Data");
    EraseMemory1 = item(DataLogger1, "EraseMemory1", "Erase Memory");
    Setup1 = item(DataLogger1, "Setup1", "Setup");
    // The service window is for the workshop. A hidden item can still be triggered through the
    // accessibility interface, and its commands would break into a download; disabled, it cannot.
    Setup1->setEnabled(false);

    View1 = submenu(this, "View1", "&View");
    ControlPanel1 = item(View1, "ControlPanel1", "&Control Panel");
    RealTimeGraph1 = item(View1, "RealTimeGraph1", "Real Time &Graph");
    // Each mark says whether its window exists: the panel is made when the window is first shown,
    // the Real-Time Graph right after it.
    for (QAction* a : {ControlPanel1, RealTimeGraph1}) a->setCheckable(true);
    ControlPanel1->setChecked(true);

    Window1 = submenu(this, "Window1", "&Window");
    Tile1 = item(Window1, "Tile1", "&Tile");
    Cascade1 = item(Window1, "Cascade1", "&Cascade");
    connect(Window1, &QMenu::aboutToShow, this, &TfrmMain::fillWindowMenu);

    Help1 = submenu(this, "Help1", "&Help");
    Contents1 = item(Help1, "Contents1", "&Contents");
    N4 = separator(Help1, "N4");
    About1 = item(Help1, "About1", "&About");

    for (QMenu* menu : {File1, RealTime1, DataLogger1, View1, Window1, Help1}) bar->addMenu(menu);
    LEQ1 = bar->addAction("LEQ");
    LEQ1->setObjectName("LEQ1");

    connect(Save1, &QAction::triggered, this, &TfrmMain::Save1Click);
    connect(Open1, &QAction::triggered, this, &TfrmMain::Open1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(Print1, &QAction::triggered, this, &TfrmMain::btnPrintClick);
    connect(PrinterSetup1, &QAction::triggered, this, &TfrmMain::PrinterSetup1Click);
    connect(Run1, &QAction::triggered, this, &TfrmMain::btnRunClick);
    connect(Stop1, &QAction::triggered, this, &TfrmMain::btnStopClick);
    connect(d1, &QAction::triggered, this, &TfrmMain::d1Click);
    connect(LoadData1, &QAction::triggered, this, &TfrmMain::LoadData1Click);
    connect(EraseMemory1, &QAction::triggered, this, &TfrmMain::EraseMemory1Click);
    connect(Setup1, &QAction::triggered, this, &TfrmMain::Setup1Click);
    connect(ControlPanel1, &QAction::triggered, this, &TfrmMain::ControlPanel1Click);
    connect(RealTimeGraph1, &QAction::triggered, this, &TfrmMain::RealTimeGraph1Click);
    connect(Tile1, &QAction::triggered, this, &TfrmMain::Tile1Click);
    connect(Cascade1, &QAction::triggered, this, &TfrmMain::Cascade1Click);
    connect(Contents1, &QAction::triggered, this, &TfrmMain::Contents1Click);
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
    connect(LEQ1, &QAction::triggered, this, &TfrmMain::LEQ1Click);
}

void TfrmMain::buildToolBar() {
    Panel1 = addToolBar("Tools");
    Panel1->setObjectName("Panel1");
    Panel1->setMovable(false);
    Panel1->setFloatable(false);
    Panel1->setFixedHeight(29);
    Panel1->setIconSize({20, 20});
    Panel1->toggleViewAction()->setVisible(false);
    app::nameToolBarOverflow(*Panel1);
    setContextMenuPolicy(Qt::NoContextMenu);

    auto button = [this](const char* name, const char* icon, const QString& hint) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setIcon(app::toolIcon(icon));
        b->setToolTip(hint);
        b->setAccessibleName(hint);  // an icon alone says nothing to a screen reader
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        Panel1->addWidget(b);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", "open", "Open File");
    SpeedButton2 = button("SpeedButton2", "save", "Save to file");
    btnPrint = button("btnPrint", "print", "Print");
    btnDataLogger = button("btnDataLogger", "datalogger", "Data Logger");
    btnOutputToGraph = button("btnOutputToGraph", "tograph", "Output Tabular to graph");
    btnRun = button("btnRun", "run", "Start Graphing Real Time Data");
    btnStop = button("btnStop", "stop", "Stop Graphing Real Time Data");
    SpeedButton8 = button("SpeedButton8", "help", "Help");
    for (QToolButton* b : {btnOutputToGraph, btnRun, btnStop}) b->setEnabled(false);
    // The one tool with no menu item gets a key, since tool buttons take no focus. Clicked at once,
    // not with the button's own shortcut, which clicks a moment later.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this), &QShortcut::activated, this, [this] {
        if (btnOutputToGraph->isEnabled()) btnOutputToGraph->click();
    });
    connect(SpeedButton8, &QToolButton::clicked, this, &TfrmMain::Contents1Click);
    connect(btnDataLogger, &QToolButton::clicked, this, &TfrmMain::LoadData1Click);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmMain::btnPrintClick);
    connect(btnRun, &QToolButton::clicked, this, &TfrmMain::btnRunClick);
    connect(btnStop, &QToolButton::clicked, this, &TfrmMain::btnStopClick);
    connect(SpeedButton2, &QToolButton::clicked, this, &TfrmMain::Save1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmMain::Open1Click);
    connect(btnOutputToGraph, &QToolButton::clicked, this, &TfrmMain::btnOutputToGraphClick);

    // Controls that stay hidden: a route to the service window, a spare panel and diagnostics. They
    // are disabled too, since the accessibility interface offers a hidden control's actions all the same,
    // and take no focus, which it would list for each of them, nameless.
    Button1 = new QPushButton("setup", Panel1);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(Panel1);
    Button2->setObjectName("Button2");
    Button2->setAccessibleName("Control Panel");  // captionless: it opens one more control panel
    MaskEdit1 = new QLineEdit(Panel1);
    MaskEdit1->setObjectName("MaskEdit1");
    Edit1 = new QLineEdit(Panel1);
    Edit1->setObjectName("Edit1");
    Edit2 = new QLineEdit(Panel1);
    Edit2->setObjectName("Edit2");
    Grid8 = new QTableWidget(this);
    Grid8->setObjectName("Grid8");
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, MaskEdit1, Edit1, Edit2, Grid8}) {
        w->hide();
        w->setEnabled(false);
        w->setFocusPolicy(Qt::NoFocus);
    }
    connect(Button1, &QPushButton::clicked, this, &TfrmMain::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmMain::Button2Click);
}

void TfrmMain::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(true);
    const int widths[3] = {100, 150, 50};
    for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setFixedWidth(widths[i]);
        StatusPanels[i]->setFrameShape(QFrame::StyledPanel);
        StatusPanels[i]->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(StatusPanels[i]);
    }
}

void TfrmMain::buildTimers() {
    auto timer = [this](const char* name, int ms) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(ms);
        return t;
    };
    MainTimer = timer("MainTimer", 500);
    MaxMinTimer = timer("MaxMinTimer", 500);
    LEQTimer = timer("LEQTimer", 40);
    RealTime_Timer = timer("RealTime_Timer", 500);
    Timer1 = timer("Timer1", 60000);
    // The two half-second clocks keep time: a coarse timer may tick up to 5 % early to share its
    // wake-up with others, and a recording at 0.5 s would then be denser than it says.
    MainTimer->setTimerType(Qt::PreciseTimer);
    RealTime_Timer->setTimerType(Qt::PreciseTimer);
    connect(MainTimer, &QTimer::timeout, this, &TfrmMain::MainTimerTimer);
    connect(MaxMinTimer, &QTimer::timeout, this, &TfrmMain::MaxMinTimerTimer);
    connect(RealTime_Timer, &QTimer::timeout, this, &TfrmMain::RealTime_TimerTimer);
    connect(LEQTimer, &QTimer::timeout, this, &TfrmMain::LEQTimerTimer);
}

void TfrmMain::ClientWndProc() {
    // The client area draws no border and no scroll bars, wherever the child windows are placed.
    ClientArea->setFrameShape(QFrame::NoFrame);
    ClientArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ClientArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TfrmMain::FormCreate() {
    const win::SettingsStore settings(env_.settingsFile, win::SettingsStore::Open::CreateKey);
    State.RealTimeRate = static_cast<float>(settings.readDouble("RealTimeRate").value_or(0.2));
    State.DiscardFloatError = settings.readDouble("discard_float_error").value_or(1.0) != 0.0;
    d1->setChecked(State.DiscardFloatError);
    LcdBitmaps = app::loadLcdBitmaps();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmMain::FormShow() {
    UserFolder = win::userFolderFor(env_.documentsFolder ? env_.documentsFolder() : win::documentsFolder());

    TfrmPanel* panel = CreatePanel();
    State.PanelWindow = panel;

    panel->lblNoConnection->setVisible(!Meter.Connected);
    setStatusText(Meter.Connected ? "On Connection" : "Off Connection");
    DataLogger1->menuAction()->setVisible(true);
    btnDataLogger->setVisible(true);

    // The meter wants a moment after the program opens before the first identify.
    Delay(500);
    MainTimer->start();

    if (frmAbout_) {
        frmAbout_->Label4->clear();
        frmAbout_->close();
    }

    // A window manager sizes a maximised main window only after it has been shown: the windows made
    // until then are laid out again once, for the size the window then has.
    awaitingFirstSize_ = true;
    ClientArea->installEventFilter(this);
    CreateRealTimeGraph();
    if (QMdiSubWindow* frame = frameOf(State.RealTimeGraph)) {
        placeChild(*frame, [this](QMdiSubWindow& f) { placeRealTimeGraph(f); });
        ClientArea->setActiveSubWindow(frame);
    }

    Setup1->setVisible(false);

    // 188.8 until the first decoded reply.
    panel->ShowLevel({1, 8, 8, 8}, LcdBitmaps);
}

void TfrmMain::placeRealTimeGraph(QMdiSubWindow& frame) {
    // The Real-Time Graph fills the room to the right of the panel.
    const QMdiSubWindow* panelFrame = frameOf(State.PanelWindow);
    const int left = panelFrame ? panelFrame->width() : 0;
    app::placeInside(
        frame, QRect(left, 0, width() - left - 5, height() - Panel1->height() - StatusBar1->height() - 40));
}

void TfrmMain::placeChild(QMdiSubWindow& frame, std::function<void(QMdiSubWindow&)> rule) {
    rule(frame);
    if (awaitingFirstSize_) startLayout_.push_back({&frame, frame.geometry(), std::move(rule)});
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ClientArea && event->type() == QEvent::Resize && awaitingFirstSize_) {
        // Queued, so that every size the window manager sends in one go is in before the layout.
        QMetaObject::invokeMethod(this, &TfrmMain::layOutAfterWindowManager, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::layOutAfterWindowManager() {
    if (!awaitingFirstSize_) return;
    awaitingFirstSize_ = false;
    ClientArea->removeEventFilter(this);
    // A window the user has moved, sized or closed meanwhile is left as it is.
    for (const StartPlacement& start : std::exchange(startLayout_, {})) {
        QMdiSubWindow* frame = start.frame;
        if (frame && !frame->isMinimized() && !frame->isMaximized() && frame->geometry() == start.placed)
            start.rule(*frame);
    }
}

bool TfrmMain::FormCloseQuery() {
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // A download lets messages through and still needs every window it fills.
    if (State.DataLoggerBusy) {
        event->ignore();
        return;
    }
    for (QMdiSubWindow* frame : ClientArea->subWindowList()) {
        if (auto* child = dynamic_cast<TChildCloseQuery*>(frame->widget());
            child && !child->ChildCloseQuery()) {
            event->ignore();
            return;
        }
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmMain::FormClose() {
    win::SettingsStore settings(env_.settingsFile, win::SettingsStore::Open::CreateKey);
    // Each write stands on its own: one that fails does not keep the other from being tried.
    settings.writeDouble("RealTimeRate", double(State.RealTimeRate));
    settings.writeDouble("discard_float_error", State.DiscardFloatError ? 1.0 : 0.0);
    for (int i = 0; i < 16; ++i) LcdBitmaps[std::size_t(i)] = QPixmap();
}

QString TfrmMain::ProgramFolder() const {
    return env_.programFolder.isEmpty() ? win::programFolder()
                                        : win::userOrProgramFolder(QString(), env_.programFolder);
}

QString TfrmMain::programDataFolder() const {
    return env_.programDataFolder.isEmpty() ? win::programDataFolder()
                                            : win::userOrProgramFolder(QString(), env_.programDataFolder);
}

double TfrmMain::currentDateTime() const {
    return env_.now ? env_.now() : graph::currentDateTime();
}

void TfrmMain::Delay(unsigned ms) {
    if (env_.delay)
        env_.delay(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TfrmMain::setStatusText(const QString& connection) {
    StatusPanels[0]->clear();
    StatusPanels[1]->setText(connection);
}

TfrmPanel* TfrmMain::CreatePanel() {
    auto* panel = new TfrmPanel(*this);
    auto* frame = new TPanelFrame;
    frame->setWidget(panel);
    ClientArea->addSubWindow(frame);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(app::programIcon());
    frame->move(0, 0);
    frame->show();
    return panel;
}

QMdiSubWindow* TfrmMain::frameOf(QWidget* child) const {
    return child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
}

void TfrmMain::fillWindowMenu() {
    // The Window menu ends with one entry per child window.
    const auto actions = Window1->actions();
    for (QAction* a : actions) {
        if (a == Tile1 || a == Cascade1) continue;
        Window1->removeAction(a);
        a->deleteLater();
    }
    const auto frames = ClientArea->subWindowList();
    if (!frames.isEmpty()) Window1->addSeparator();
    int number = 1;
    for (QMdiSubWindow* frame : frames) {
        // A title is a caption or a file's path: an & in it is shown, not made an Alt key.
        QString title = frame->windowTitle();
        title.replace(u'&', QStringLiteral("&&"));
        // Only 1 to 9 are Alt keys: "&10" would be Alt+1 a second time.
        const QString mark = number <= 9 ? QStringLiteral("&") : QString();
        QAction* a = Window1->addAction(QString("%1%2 %3").arg(mark).arg(number++).arg(title));
        a->setCheckable(true);
        a->setChecked(frame == ClientArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (!frame) return;
            if (frame->isMinimized()) frame->showNormal();
            ClientArea->setActiveSubWindow(frame);
        });
    }
}

void TfrmMain::Exit1Click() {
    // Ends the program without asking any window and without storing the settings.
    if (env_.quit)
        env_.quit();
    else
        QCoreApplication::exit(0);
}

void TfrmMain::Tile1Click() {
    // The control panel keeps its own size: it goes back to the top-left corner and the other
    // windows share the rest of the client area. Minimised windows keep their caption bars along
    // the bottom, clear of the tiled ones.
    auto* panel = qobject_cast<TPanelFrame*>(frameOf(State.PanelWindow));
    QRect area = ClientArea->viewport()->rect();
    std::vector<QMdiSubWindow*> tiled;
    for (QMdiSubWindow* frame : ClientArea->subWindowList()) {
        if (!frame->isVisible()) continue;
        if (frame->isMinimized()) {
            if (frame->y() > area.center().y()) area.setBottom(std::min(area.bottom(), frame->y() - 1));
        } else if (frame != panel) {
            tiled.push_back(frame);
        }
    }
    if (panel && panel->isVisible() && !panel->isMinimized()) {
        panel->placeAt({0, 0});
        if (area.right() > panel->width()) area.setLeft(panel->width());
    }
    const std::vector<QRect> places = app::tileRects(area, int(tiled.size()));
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (tiled[i]->isMaximized()) tiled[i]->showNormal();
        tiled[i]->setGeometry(places[i]);
    }
}

void TfrmMain::Cascade1Click() {
    ClientArea->cascadeSubWindows();
    // The cascade gives each window its size hint wherever its step puts it; with no scroll bars on the
    // client area, a window keeps what of that size the area holds from there.
    for (QMdiSubWindow* frame : ClientArea->subWindowList())
        if (frame->isVisible()) app::cutInside(*frame);
}

void TfrmMain::About1Click() {
    if (!State.AboutBox) State.AboutBox = new TfrmAbout(this, &State.AboutBox);
    State.AboutBox->exec();
}

void TfrmMain::Contents1Click() {
    const QUrl page = QUrl::fromLocalFile(ProgramFolder() + "QM764Help.htm");
    // Without a browser nothing would happen at all: say where the guide lies instead.
    auto failed = [guard = QPointer<TfrmMain>(this), page] {
        if (!guard) return;
        app::ShowMessage(guard,
                         "The user's guide could not be shown: no program to open it is set up.\n"
                         "The guide is the file " +
                             QDir::toNativeSeparators(page.toLocalFile()));
    };
    if (env_.openUrl)
        env_.openUrl(page, failed);
    else
        app::openWithDesktop(page, this, failed);
}

void TfrmMain::ControlPanel1Click() {
    if (State.PanelWindow) {
        // Restores a minimised panel; one that is merely covered stays where it is in the stack.
        if (QMdiSubWindow* frame = frameOf(State.PanelWindow); frame && frame->isMinimized())
            frame->showNormal();
    } else {
        State.PanelWindow = CreatePanel();
    }
    ControlPanel1->setChecked(true);
}

void TfrmMain::RealTimeGraph1Click() {
    // An existing Real-Time Graph comes back to its normal state (one that is merely covered stays
    // where it is in the stack); otherwise a new one is made, which receives no samples until Run.
    // The mark, which the menu has just flipped, says that the window exists.
    if (QMdiSubWindow* frame = frameOf(State.RealTimeGraph)) {
        if (frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) frame->showNormal();
    } else {
        CreateRealTimeGraph();
    }
    RealTimeGraph1->setChecked(!State.RealTimeGraph.isNull());
}

void TfrmMain::Setup1Click() {
    // The service window exists once; asked again, it comes back to its normal state.
    if (QMdiSubWindow* frame = frameOf(State.frmSetup)) {
        frame->showNormal();
        return;
    }
    TSetupHost host;
    host.transactions = transactions_.get();
    host.state = &State.Setup;
    host.mainTimer = {[this] { MainTimer->stop(); }, [this] { MainTimer->start(); }};
    host.now = [this]() -> QDateTime {
        const auto t = win::decodeDateTime(currentDateTime());
        return t ? QDateTime(t->date, t->time) : QDateTime::currentDateTime();
    };
    host.showMessage = [this](const QString& text) { app::ShowMessage(this, text); };
    host.closed = [this] { State.frmSetup = nullptr; };
    host.meterBusy = [this] { return State.meterBusy(); };
    auto* setup = new TfrmSetup(std::move(host));
    QMdiSubWindow* frame = ClientArea->addSubWindow(setup);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(app::programIcon());
    frame->adjustSize();
    // Centred; in a client area too small for it the window takes what there is and scrolls.
    app::centreInside(*frame, frame->size());
    frame->show();
    State.frmSetup = setup;
}

void TfrmMain::Button1Click() {
    Setup1Click();
}

void TfrmMain::Button2Click() {
    State.PanelWindow = CreatePanel();
    ControlPanel1->setChecked(true);
}

void TfrmMain::d1Click() {
    // The menu has already flipped the mark when this runs, so the option itself says which way
    // to go. Switching off only clears the pending flags: the masks stay until the program ends.
    const bool on = !State.DiscardFloatError;
    State.FloatPolicy.setDiscard(on);
    State.DiscardFloatError = on;
    d1->setChecked(on);
}

void TfrmMain::saveActiveChild() {
    Save1->trigger();
}

void TfrmMain::nonTableActivated() {
    btnOutputToGraph->setEnabled(false);
}

void TfrmMain::tableActivated() {
    btnOutputToGraph->setEnabled(true);
}

void TfrmMain::panelClosed(QWidget* panel) {
    if (State.PanelWindow == panel) State.PanelWindow = nullptr;
    ControlPanel1->setChecked(false);
}

void TfrmMain::realTimeGraphClosed() {
    // Closing the Real-Time Graph ends a running recording.
    RealTime_Timer->stop();
    RealTimeGraph1->setChecked(false);
    State.RealTimeGraph = nullptr;
    if (Meter.Connected) {
        btnRun->setEnabled(true);
        Run1->setEnabled(true);
    }
    btnStop->setEnabled(false);
    Stop1->setEnabled(false);
    State.RealTimeRunning = false;
    State.RealTimeCount = 0;
}

void TfrmMain::realTimeGraphCleared() {
    RealTimeGraph1->setChecked(true);
}
