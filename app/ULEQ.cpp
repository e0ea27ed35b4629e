#include "app/ULEQ.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/AccessibleNames.h"
#include "app/Artwork.h"
#include "app/ChildPlacement.h"
#include "app/DialogKit.h"
#include "app/Messages.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/StringGridModel.h"
#include "app/files/TabularTextFile.h"
#include "app/files/TextLines.h"
#include "app/files/TextValues.h"
#include "app/graph/UGraph.h"
#include "meter/LeqMeasurement.h"
#include "platform/chart/PESGraph.h"
#include "platform/win/DateTimeValue.h"

using namespace qm764;

namespace {

constexpr QSize kClientSize{982, 580};
constexpr int kGridWidth = 537;
constexpr int kBottomPanelHeight = 41;
constexpr int kColumnWidths[] = {65, 75, 100, 75, 75};

QFont pixelFont(int pixels) {
    return app::pixelFont(QStringLiteral("Tahoma"), pixels);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect at) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setGeometry(at);
    return b;
}

QLineEdit* statusBox(QWidget* parent, const char* name, const QString& caption, int y) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(16, y + 8, 90, 24);
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setReadOnly(true);
    e->setFont(pixelFont(22));
    e->setGeometry(110, y, 220, 38);
    return e;
}

std::optional<QDate> rowDate(const QString& text, const QLocale& locale) {
    const QString format = meter::leqDateFormat(locale);
    QDate date = locale.toDate(text, format);
    if (!date.isValid()) return std::nullopt;
    // The meter counts its years from 2000; a two-digit year would otherwise read as 19xx.
    if (!format.contains(QStringLiteral("yyyy")) && date.year() < 2000) date = date.addYears(100);
    return date;
}

std::optional<QTime> rowTime(const QString& text, const QLocale& locale) {
    const QTime time = locale.toTime(text, meter::leqTimeFormat(locale));
    if (!time.isValid()) return std::nullopt;
    return time;
}

}  // namespace

namespace qm764::app {

std::optional<double> leqRowDateTime(const QString& date, const QString& time, const QLocale& locale) {
    const auto d = rowDate(date, locale);
    const auto t = d ? rowTime(time, locale) : std::nullopt;
    if (!t) return std::nullopt;
    return win::encodeDateTime(*d, *t);
}

QString notADateTimeMessage(const QString& text) {
    return QStringLiteral("'%1' is not a valid date and time").arg(text);
}

}  // namespace qm764::app

TfrmLEQ::TfrmLEQ(TChildHost& host, TLeqHost leq, QWidget* parent)
    : QWidget(parent), host_(host), leq_(std::move(leq)) {
    setObjectName("frmLEQ");
    setWindowTitle("LEQ");
    setWindowIcon(app::programIcon());
    setFont(pixelFont(14));

    // Everything sits on a page of at least the window's client size: in a client area too small for
    // that the window is shrunk and the page scrolls, so Save and Graph stay within reach.
    auto* page = new QWidget;
    page->setObjectName("pnlPage");
    page->setMinimumSize(kClientSize);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, page);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    pageLayout->addWidget(Splitter1);

    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setChildrenCollapsible(false);
    Splitter1->addWidget(Splitter2);
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName("Panel1");
    Splitter1->addWidget(Panel1);

    model_ = new files::StringGridModel({"No", "Date", "TIME", "SPL", "Leq"}, 2, this);
    LEQGrid = new QTableView(Splitter2);
    LEQGrid->setObjectName("LEQGrid");
    LEQGrid->setAccessibleName("LEQ table");
    LEQGrid->setModel(model_);
    LEQGrid->verticalHeader()->hide();
    LEQGrid->setShowGrid(true);
    LEQGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move in the table; Tab goes on to Start, Stop and the rest.
    LEQGrid->setTabKeyNavigation(false);
    LEQGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    LEQGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    LEQGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    LEQGrid->horizontalHeader()->setHighlightSections(false);
    // Every row is as high as the first: the view then finds a row by arithmetic, however many there are.
    LEQGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LEQGrid->verticalHeader()->setDefaultSectionSize(LEQGrid->fontMetrics().height() + 8);
    Splitter2->addWidget(LEQGrid);

    Panel2 = new QWidget(Splitter2);
    Panel2->setObjectName("Panel2");
    Splitter2->addWidget(Panel2);

    GroupBox1 = new QGroupBox("Setup", Panel2);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(24, 16, 380, 130);
    cmbTimeSelect = new QComboBox(GroupBox1);
    cmbTimeSelect->setObjectName("cmbTimeSelect");
    cmbTimeSelect->setEditable(true);
    app::nameComboBox(*cmbTimeSelect, "Duration");
    // A typed text stays a typed text: Enter does not make it an item.
    cmbTimeSelect->setInsertPolicy(QComboBox::NoInsert);
    for (const meter::LeqDuration& d : meter::kLeqDurations) cmbTimeSelect->addItem(d.text);
    cmbTimeSelect->setGeometry(16, 32, 200, 30);
    btnLEQ = button(GroupBox1, "btnLEQ", "Start", {16, 80, 100, 32});
    Button1 = button(GroupBox1, "Button1", "Stop", {132, 80, 100, 32});

    GroupBox2 = new QGroupBox("Status", Panel2);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(24, 164, 380, 140);
    edtTimeLeft = statusBox(GroupBox2, "edtTimeLeft", "time left", 32);
    edtLEQValue = statusBox(GroupBox2, "edtLEQValue", "LEQ", 84);

    Button2 = button(Panel2, "Button2", "Save", {24, 324, 100, 32});
    Button3 = button(Panel2, "Button3", "Graph", {140, 324, 100, 32});

    Splitter2->setSizes({kGridWidth, kClientSize.width() - kGridWidth - Splitter2->handleWidth()});
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter1->setSizes(
        {kClientSize.height() - kBottomPanelHeight - Splitter1->handleWidth(), kBottomPanelHeight});
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("pnlScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Not a stop of its own for Tab: the page scrolls to whichever control takes the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    connect(btnLEQ, &QPushButton::clicked, this, &TfrmLEQ::btnLEQClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmLEQ::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmLEQ::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfrmLEQ::Button3Click);

    resize(kClientSize);
    FormCreate();
}

TfrmLEQ::~TfrmLEQ() = default;

void TfrmLEQ::placeIn(QMdiSubWindow* frame) {
    frame_ = frame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(app::programIcon());
    frame->resize(kClientSize + QSize(8, 30));
    frame->show();
    // Centred in what is visible of the client area, and inside it: shrunk where the area is smaller.
    app::centreInside(*frame, frame->size() - size() + kClientSize);
}

QSize TfrmLEQ::sizeHint() const {
    // Window > Cascade gives each window its size hint: the window's own client size.
    return kClientSize;
}

QMdiSubWindow* TfrmLEQ::frameWindow() const {
    return frame_;
}

void TfrmLEQ::setColumnWidths() {
    // The widths were laid out for Windows' fonts and date forms; the date and time columns grow where
    // the user's forms in the font at hand need more, so no date is cut short.
    const QLocale locale;
    const QFontMetrics metrics(LEQGrid->font());
    const int margin =
        2 * (LEQGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, LEQGrid) + 1) + 4;
    const int dateWidth =
        metrics.horizontalAdvance(locale.toString(QDate(2026, 12, 28), meter::leqDateFormat(locale))) +
        margin;
    const int timeWidth =
        metrics.horizontalAdvance(locale.toString(QTime(12, 58, 58), meter::leqTimeFormat(locale))) + margin;
    for (int c = 0; c < int(std::size(kColumnWidths)); ++c) {
        int width = kColumnWidths[c];
        if (c == 1) width = std::max(width, dateWidth);
        if (c == 2) width = std::max(width, timeWidth);
        LEQGrid->setColumnWidth(c, width);
    }
}

void TfrmLEQ::FormCreate() {
    const char* headers[] = {"No", "Date", "TIME", "SPL", "Leq"};
    for (int c = 0; c < int(std::size(headers)); ++c) model_->setHeader(c, headers[c]);
    setColumnWidths();
}

void TfrmLEQ::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmLEQ::FormShow() {
    cmbTimeSelect->setCurrentIndex(0);
}

void TfrmLEQ::btnLEQClick() {
    // A typed text that names no listed duration keeps the time left as it stands.
    if (leq_.start) leq_.start(meter::leqDurationSeconds(cmbTimeSelect->currentText()));
}

void TfrmLEQ::Button1Click() {
    if (leq_.stop) leq_.stop();
}

void TfrmLEQ::Button2Click() {
    const TFileDialogRequest request{QStringLiteral("|*.txt"), QStringLiteral("txt"),
                                     leq_.saveFolder ? leq_.saveFolder() : QString()};
    const QString fileName = app::askSaveFileName(leq_.saveFileName, request);
    if (fileName.isEmpty()) return;
    const files::StringGridModel& g = *model_;
    QStringList lines;
    lines.reserve(g.RowCount() - 1);
    QStringList cells;
    for (int row = 1; row < g.RowCount(); ++row) {
        cells.clear();
        for (int col = 1; col < g.ColCount(); ++col) cells << g.Cells(col, row);
        lines << files::GridTextLine(cells, files::kTab);
    }
    // Said as File > Save says it: the user would otherwise take the seconds as saved.
    QString error;
    if (!files::writeTabularTextFile(fileName, lines, &error)) app::ShowError(this, error);
}

TfrmGraph* TfrmLEQ::Button3Click() {
    const files::StringGridModel& g = *model_;
    if (g.Cells(1, 1).isEmpty()) {
        app::ShowMessage(this, app::kNoDataToGraph);
        return nullptr;
    }
    const int n = g.RowCount() - 1;
    auto* window = new TfrmGraph(host_, this);
    window->setWindowTitle("Leq");

    const QLocale locale;
    for (int row : {1, n}) {
        if (!app::leqRowDateTime(g.Cells(1, row), g.Cells(2, row), locale)) {
            app::ShowMessage(this, app::notADateTimeMessage(g.Cells(1, row) + u' ' + g.Cells(2, row)));
            return window;
        }
    }
    const double xMin = *app::leqRowDateTime(g.Cells(1, 1), g.Cells(2, 1), locale);
    const double xMax = *app::leqRowDateTime(g.Cells(1, n), g.Cells(2, n), locale);
    PESGraph& chart = *window->PESGraph1;
    try {
        app::InitChart(chart, 2, n, xMin, xMax, app::kLevelMin, app::kLevelMax, host_.programDataFolder());
    } catch (const app::ChartFileError& e) {
        app::ShowError(this, QString::fromUtf8(e.what()));
        return window;
    }
    chart.setSubsetLabels(0, QStringLiteral("SPL"));
    chart.setSubsetColors(0, chart::PEargb(255, 0, 0, 0));
    chart.setSubsetLabels(1, QStringLiteral("Leq"));
    chart.setSubsetColors(1, chart::PEargb(255, 255, 0, 0));
    window->bunCalLEQ->setEnabled(false);

    // A row that does not convert keeps what it has been given so far; the rest of it stays null.
    // The levels as typed back anywhere: no digit groups, no infinities.
    const files::NumberReader numbers(locale);
    QString lastDateText;
    std::optional<QDate> lastDate;
    for (int row = 1; row <= n; ++row) {
        const QString dateText = g.Cells(1, row);
        if (dateText != lastDateText || !lastDate) {
            lastDateText = dateText;
            lastDate = rowDate(dateText, locale);
        }
        const auto time = lastDate ? rowTime(g.Cells(2, row), locale) : std::nullopt;
        if (!time) continue;
        const double x = win::encodeDateTime(*lastDate, *time);
        chart.setXDataII(0, row - 1, x);
        chart.setXDataII(1, row - 1, x);
        const std::optional<double> spl = numbers.read(g.Cells(3, row));
        if (!spl) continue;
        chart.setYData(0, row - 1, float(*spl));
        const std::optional<double> leq = numbers.read(g.Cells(4, row));
        if (!leq) continue;
        chart.setYData(1, row - 1, float(*leq));
    }

    if (QWidget* frame = window->frameWindow()) frame->showNormal();
    window->UpdateGraphStatistics();
    window->txtSamplingRate->setEditText(QStringLiteral("1"));
    try {
        chart.setPEactions(chart::sgReinitAndReset);
        app::RedrawChart(chart);
    } catch (...) {
        // a chart that cannot be drawn keeps its last picture
    }
    return window;
}

void TfrmLEQ::FormClose() {
    if (leq_.closed) leq_.closed();
}

void TfrmLEQ::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

const files::StringGridModel& TfrmLEQ::grid() const {
    return *model_;
}

void TfrmLEQ::ClearTable() {
    model_->clear();
    // Emptying the model resets the header's sections to their default widths.
    setColumnWidths();
    LEQGrid->repaint();
}

void TfrmLEQ::AddSecond(const meter::LeqSecond& second) {
    const QString fields[] = {second.dateText, second.timeText, second.splText, second.leqText};
    model_->appendRow(fields);
    model_->publish();
    if (second.leq) edtLEQValue->setText(second.leqText);
}

void TfrmLEQ::ShowTimeLeft(const QString& text) {
    edtTimeLeft->setText(text);
}

void TfrmLEQ::ScrollToLastRow() {
    LEQGrid->scrollToBottom();
}
