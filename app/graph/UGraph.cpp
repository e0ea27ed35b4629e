// The graph window's layout.
#include "app/graph/UGraph.h"
#include "app/ProgramState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "app/AccessibleNames.h"
#include "app/Artwork.h"
#include "app/ChildPlacement.h"
#include "app/KeyboardMenu.h"
#include "app/graph/GraphTextForms.h"
#include "controls/Slider2.h"
#include "platform/chart/PESGraph.h"

using namespace qm764;

namespace {

constexpr QSize kClientSize{986, 568};
constexpr int kStatisticHeight = 113;

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The widest texts the read-outs show: a level, a count of points, a date and time in the user's
// formats (a date late in the year and a time late in the day, whose digits are as wide as any).
const QString kWidestLevel = QStringLiteral("8888.8");
const QString kWidestCount = QStringLiteral("8888888");
QString widestDateTime() {
    return graph::dateTimeText(46384.99928, QLocale());  // 28 December 2026, 23:58:58
}

// The statistics in the window's own font, smaller than the data-set list's: 7.5 points beside the
// list's 9 in the window as it was laid out, so five sixths of the desktop's size. Both the list's
// columns and the fields then have room in a maximised window on a 1024-pixel screen.
QFont statisticsFont(QFont font) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 7.5 / 9.0);
    else
        font.setPixelSize(std::max(1, font.pixelSize() * 5 / 6));
    return font;
}

// A read-out as wide as the widest text it shows in its own font: widths laid out for one font cut the
// texts short in a wider one, or take the room a small window needs.
QLineEdit* field(QWidget* parent, const char* name, const QString& widest, const QString& text = {}) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setFocusPolicy(Qt::NoFocus);
    // Beside the text: the frame, the line edit's own 2-pixel margins and room for its cursor.
    const int frame = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e);
    e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(widest) + 2 * frame + 2 * 2 + 2);
    return e;
}

void setTextColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Text, color);
        p.setColor(group, QPalette::WindowText, color);
    }
    w->setPalette(p);
}

// The statistics fields sit in disabled panels so they can be read but not edited; they keep the
// look of enabled fields, which reads better than greyed-out figures.
void disableKeepingTheLook(QWidget* panel) {
    QPalette p = panel->palette();
    for (auto role :
         {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::Base, QPalette::Button})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    panel->setPalette(p);
    panel->setEnabled(false);
}

QWidget* fieldPanel(QWidget* parent, std::initializer_list<QWidget*> fields) {
    auto* panel = new QWidget(parent);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    for (QWidget* f : fields) {
        f->setParent(panel);
        row->addWidget(f);
    }
    disableKeepingTheLook(panel);
    return panel;
}

// What the data-set list needs to show all its columns, the last one ("LEVEL") included, beside the
// vertical scroll bar that a long list brings.
int dataSetColumnsWidth(const QTableWidget& grid) {
    return grid.horizontalHeader()->length() + 2 * grid.frameWidth() +
           grid.verticalScrollBar()->sizeHint().width();
}

// The data-set list opens as wide as its columns when a role shows it; the splitter then sizes it.
class TDataSetPanel : public QFrame {
public:
    using QFrame::QFrame;
    void setList(const QTableWidget* grid) { grid_ = grid; }
    QSize sizeHint() const override {
        return {grid_ ? dataSetColumnsWidth(*grid_) : 305, QFrame::sizeHint().height()};
    }

private:
    const QTableWidget* grid_ = nullptr;
};

// A block of fields at its natural width, cut off at the right edge when the window is narrower (as
// fields at fixed places would be) instead of squeezing the fields or widening the window.
class TClipPanel : public QWidget {
public:
    TClipPanel(QWidget* parent, QWidget* content) : QWidget(parent), content_(content) {
        content->setParent(this);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return content_->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent*) override {
        content_->setGeometry(0, 0, std::max(width(), content_->sizeHint().width()), height());
    }

private:
    QWidget* content_;
};

QLabel* at(QWidget* parent) {
    return new QLabel(QStringLiteral("@"), parent);
}

// A pane whose smallest size the window works out: the splitters hold it there, and the scroll area
// scrolls it rather than squeeze it further.
class TReadablePane : public QWidget {
public:
    TReadablePane(QWidget* parent, std::function<QSize()> readable)
        : QWidget(parent), readable_(std::move(readable)) {}
    QSize minimumSizeHint() const override { return readable_(); }

private:
    std::function<QSize()> readable_;
};

// A chart is readable while its level labels stand apart: a little over a quarter of the screen's
// height, never less than 150 pixels, and 250 are enough on any screen.
int readableChartHeight(const QScreen* screen) {
    const int screenHeight = screen ? screen->availableGeometry().height() : 0;
    return std::clamp(screenHeight * 28 / 100, 150, 250);
}

}  // namespace

TfrmGraph::TfrmGraph(TChildHost& host, QWidget* owner)
    : QWidget(nullptr), host_(host), state_(host.programState()), statisticHeight_(kStatisticHeight) {
    setObjectName("frmGraph");
    setWindowTitle("Graph");
    setWindowIcon(app::programIcon());

    // Everything sits on a page that keeps its readable size: a window made smaller than that (by Tile,
    // Cascade, the user or a small screen) scrolls the page instead of collapsing the chart or cutting
    // off the statistics.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("pnlScroll");
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // Not a stop of its own for Tab: the page scrolls to whichever control takes the focus.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
    page_ = new TReadablePane(nullptr, [this] { return readableSize(); });
    page_->setObjectName("pnlPage");
    auto* pageLayout = new QHBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = new QSplitter(Qt::Horizontal, page_);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setHandleWidth(1);
    Splitter2->setChildrenCollapsible(false);
    pageLayout->addWidget(Splitter2);

    buildDataSets();

    // The data-set list keeps the width it asked for (its columns', or the user's) while the window has
    // room; when it has not, the chart's side keeps its readable width and the list gives way (the
    // splitter shrinks a pane that does not stretch once the one that does stands at its least), and
    // it has that width back when the room comes back.
    pnlRight = new TReadablePane(Splitter2, [this] {
        return QSize(std::max(0, readableSize().width() - dataSetsShare().width()), 0);
    });
    pnlRight->setObjectName("pnlRight");
    auto* right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Vertical, pnlRight);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);
    right->addWidget(Splitter1);
    Splitter2->addWidget(pnlRight);
    Splitter2->setStretchFactor(1, 1);

    pnlGraph = new QWidget(Splitter1);
    pnlGraph->setObjectName("pnlGraph");
    auto* graph = new QVBoxLayout(pnlGraph);
    graph->setContentsMargins(0, 0, 0, 0);
    graph->setSpacing(0);
    buildToolBar();
    graph->addWidget(ToolBar1);
    buildGraphStatistic();
    graph->addWidget(pnlGraphStatistic);
    PESGraph1 = new PESGraph(pnlGraph);
    PESGraph1->setObjectName("PESGraph1");
    PESGraph1->setYAxisLabel("Y Axis #1");
    PESGraph1->setViewingStyle(qm764::chart::sgColor);
    PESGraph1->setAllowCustomization(true);
    PESGraph1->setAllowDataHotSpots(false);
    PESGraph1->setMinimumHeight(readableChartHeight(host_.clientArea()->screen()));
    graph->addWidget(PESGraph1, 1);
    Panel12 = new QLabel(pnlGraph);
    Panel12->setObjectName("Panel12");
    Panel12->resize(135, 17);
    Panel12->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Panel12->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel12->raise();
    pnlGraph->installEventFilter(this);
    Splitter1->addWidget(pnlGraph);

    buildStatistic();
    Splitter1->addWidget(pnlStatistic);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // The cursor panel opens 113 pixels high; the splitter above it lets the user change that, and the
    // page keeps room for what the user chose.
    Splitter1->setSizes(
        {kClientSize.height() - kStatisticHeight - Splitter1->handleWidth(), kStatisticHeight});
    // The user's width for the list is the one it asks for from then on.
    connect(Splitter2, &QSplitter::splitterMoved, this, [this] { dataSetsWidth_ = pnlDataSets->width(); });
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
        statisticHeight_ = pnlStatistic->height();
        page_->updateGeometry();
    });
    laidOut_ = true;
    scroll_->setWidget(page_);

    connectHandlers();
    resize(kClientSize);
    FormCreate();

    // A multiple-document child, centred in the client area.
    frame_ = host_.clientArea()->addSubWindow(this);
    frame_->setAttribute(Qt::WA_DeleteOnClose);
    frame_->setWindowIcon(app::programIcon());
    // Sized before it shows, so the chart never draws into an empty picture; then exact.
    frame_->resize(kClientSize + QSize(8, 30));
    frame_->show();
    qm764::app::centreInside(*frame_, frame_->size() - size() + kClientSize);
    connect(host_.clientArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (frame && frame->widget() == this) FormActivate();
    });
    if (frame_ == host_.clientArea()->activeSubWindow()) FormActivate();
    // A window owned by another goes with it, without a question and without its close handler.
    if (owner && owner != host_.clientArea()->window())
        connect(owner, &QObject::destroyed, frame_, [frame = frame_] { delete frame.data(); });
    FormShow();
}

TfrmGraph::~TfrmGraph() = default;

void TfrmGraph::buildDataSets() {
    auto* pane = new TDataSetPanel(Splitter2);
    pnlDataSets = pane;
    pnlDataSets->setObjectName("pnlDataSets");
    auto* column = new QVBoxLayout(pnlDataSets);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    StaticText1 = label(pnlDataSets, "StaticText1", "Data Sets");
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont big = StaticText1->font();
    big.setPointSizeF(9);
    StaticText1->setFont(big);
    setTextColor(StaticText1, Qt::black);
    column->addWidget(StaticText1);

    Grid2 = new QTableWidget(1, 8, pnlDataSets);
    Grid2->setObjectName("Grid2");
    Grid2->setAccessibleName("Data Sets");
    Grid2->setFont(big);
    Grid2->viewport()->setCursor(Qt::PointingHandCursor);
    Grid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid2->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys choose a set; Tab goes on to the window's buttons instead of round the cells.
    Grid2->setTabKeyNavigation(false);
    Grid2->verticalHeader()->hide();
    Grid2->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid2->horizontalHeader()->setHighlightSections(false);
    Grid2->verticalHeader()->setDefaultSectionSize(20);
    Grid2->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(Grid2, 1);
    pane->setList(Grid2);

    PopupMenu1 = new QMenu(Grid2);
    PopupMenu1->setObjectName("PopupMenu1");
    // A lone & would mark the Alt key and leave "Change Date _Time" on screen.
    ChangeDateTime1 = PopupMenu1->addAction("Change Date && Time");
    ChangeDateTime1->setObjectName("ChangeDateTime1");

    Splitter2->addWidget(pnlDataSets);
    Splitter2->setStretchFactor(0, 0);
    pnlDataSets->hide();
}

void TfrmGraph::buildToolBar() {
    ToolBar1 = new QToolBar(pnlGraph);
    qm764::app::nameToolBarOverflow(*ToolBar1);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setIconSize({16, 16});
    ToolBar1->setFixedHeight(25 + 2 * 1 + 4);
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);

    auto button = [this](const char* name, const char* icon, const QString& hint, bool checkable) {
        QAction* a = ToolBar1->addAction(app::toolIcon(icon), hint);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setCheckable(checkable);
        if (QWidget* b = ToolBar1->widgetForAction(a)) {
            // The bar shows the icon alone; its button speaks the hint.
            b->setAccessibleName(hint);
            // A tool bar's buttons take no focus of their own: without it a keyboard never gets there.
            b->setFocusPolicy(Qt::TabFocus);
        }
        return a;
    };
    auto divider = [this](const char* name) {
        QAction* a = ToolBar1->addSeparator();
        a->setObjectName(name);
        return a;
    };
    auto push = [this](const char* name, const QString& caption, int width, const QString& hint) {
        auto* b = new QPushButton(caption, ToolBar1);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setFixedSize(width, 22);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::TabFocus);
        ToolBar1->addWidget(b)->setObjectName(QByteArray(name) + "Action");
        return b;
    };

    ToolButton1 = button("ToolButton1", "graphstatistic", "Toggle Graph Statistic", true);
    ToolButton2 = button("ToolButton2", "cursorstatistic", "Toggle Line Cursor Statistic", true);
    ToolButton1->setChecked(true);
    ToolButton2->setChecked(true);
    ToolButton3 = divider("ToolButton3");
    ToolButton4 = button("ToolButton4", "normalcursor", "Normal Cursor", true);
    ToolButton5 = button("ToolButton5", "crosstool", "Draw A Cross On Graph", true);
    ToolButton9 = button("ToolButton9", "texttool", "Text", true);
    ToolButton13 = button("ToolButton13", "eraseannotation", QString(), false);
    ToolButton13->setText("Erase Annotation");
    ToolBar1->widgetForAction(ToolButton13)->setAccessibleName(ToolButton13->text());
    ToolButton8 = divider("ToolButton8");
    ToolButton6 = button("ToolButton6", "color", "Color", true);
    ToolButton7 = button("ToolButton7", "monochrome", "Monochrome", true);
    tbntSep3 = divider("tbntSep3");
    tbntClr = button("tbntClr", "clear", "Clear", false);
    ToolButton10 = divider("ToolButton10");
    UndoZoom = push("UndoZoom", "Undo Zoom", 82, "Undo Zoom");
    UndoZoom->setEnabled(false);
    ToolButton11 = divider("ToolButton11");
    Button1 = push("Button1", "Graph Option", 90, "Graph Customization");
    ToolButton12 = divider("ToolButton12");
    Button2 = push("Button2", "Export Statistic", 98, QString());
    bunCalLEQ = push("bunCalLEQ", "CAL Leq", 75, QString());

    ToolGroup = new QActionGroup(this);
    for (QAction* a : {ToolButton4, ToolButton5, ToolButton9}) ToolGroup->addAction(a);
    ToolButton4->setChecked(true);
    ColorGroup = new QActionGroup(this);
    for (QAction* a : {ToolButton6, ToolButton7}) ColorGroup->addAction(a);
    // Nothing in the program offers colour and monochrome; the Real-Time Graph shows Clear.
    for (QAction* a : {ToolButton6, ToolButton7, tbntSep3, tbntClr}) a->setVisible(false);
}

namespace {

void nameReadouts(std::initializer_list<std::pair<QLineEdit*, const char*>> readouts) {
    for (const auto& [field, name] : readouts) field->setAccessibleName(name);
}

}  // namespace

void TfrmGraph::buildGraphStatistic() {
    pnlGraphStatistic = new QFrame(pnlGraph);
    pnlGraphStatistic->setObjectName("pnlGraphStatistic");
    pnlGraphStatistic->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    pnlGraphStatistic->setFixedHeight(61);
    auto* holder = new QVBoxLayout(pnlGraphStatistic);
    holder->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setFont(statisticsFont(font()));
    fieldBlocks_[0] = new TClipPanel(pnlGraphStatistic, content);
    holder->addWidget(fieldBlocks_[0]);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    QWidget* p = content;
    const QString dateTime = widestDateTime();
    Label1 = label(p, "Label1", "Start Time");
    txtStartTime = field(p, "txtStartTime", dateTime);
    Label5 = label(p, "Label5", "Sampling Rate");
    pnlSamplingRate = new QWidget(p);
    pnlSamplingRate->setObjectName("pnlSamplingRate");
    {
        auto* row = new QHBoxLayout(pnlSamplingRate);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        txtSamplingRate = new QComboBox(pnlSamplingRate);
        txtSamplingRate->setObjectName("txtSamplingRate");
        txtSamplingRate->setEditable(true);
        qm764::app::nameComboBox(*txtSamplingRate, Label5->text());
        txtSamplingRate->setInsertPolicy(QComboBox::NoInsert);
        txtSamplingRate->addItems({"0.5", "1.0", "2.0", "5.0", "10.0", "20.0", "30.0"});
        // No item is current, so rewriting the items in the user's number format leaves the text.
        txtSamplingRate->setCurrentIndex(-1);
        txtSamplingRate->setEditText("1");
        txtSamplingRate->setFixedWidth(72);
        row->addWidget(txtSamplingRate);
        Label12 = label(pnlSamplingRate, "Label12", "Sec");
        row->addWidget(Label12);
        row->addStretch(1);
        disableKeepingTheLook(pnlSamplingRate);
    }
    Label4 = label(p, "Label4", "Data No.");
    txtDataNo = field(p, "txtDataNo", kWidestCount, "0");
    Label9 = label(p, "Label9", "Avg");
    txtAvgAll = field(p, "txtAvgAll", QStringLiteral("***.* dB "), "***.* dB ");
    Label2 = label(p, "Label2", "Maximum ");
    txtMax = field(p, "txtMax", kWidestLevel);
    txtMaxTime = field(p, "txtMaxTime", dateTime);
    Label3 = label(p, "Label3", "Minimum");
    txtMin = field(p, "txtMin", kWidestLevel);
    txtMinTime = field(p, "txtMinTime", dateTime);

    // Three blocks of two rows: when and how often, the extremes, how many and their mean. Side by
    // side they fit the pane beside the data-set list in a maximised window on a 1024-pixel screen.
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(fieldPanel(p, {txtStartTime}), 0, 1);
    grid->addWidget(Label5, 1, 0);
    grid->addWidget(pnlSamplingRate, 1, 1);
    grid->addWidget(Label2, 0, 3);
    grid->addWidget(fieldPanel(p, {txtMax, at(p), txtMaxTime}), 0, 4);
    grid->addWidget(Label3, 1, 3);
    grid->addWidget(fieldPanel(p, {txtMin, at(p), txtMinTime}), 1, 4);
    grid->addWidget(Label4, 0, 6, Qt::AlignRight);
    grid->addWidget(fieldPanel(p, {txtDataNo}), 0, 7, Qt::AlignLeft);
    grid->addWidget(Label9, 1, 6, Qt::AlignRight);
    grid->addWidget(fieldPanel(p, {txtAvgAll}), 1, 7, Qt::AlignLeft);
    grid->setColumnStretch(8, 1);
    // The read-outs stand beside their captions; a screen reader hears the caption as their name.
    nameReadouts({{txtStartTime, "Start Time"},
                  {txtDataNo, "Data No."},
                  {txtAvgAll, "Avg"},
                  {txtMax, "Maximum"},
                  {txtMaxTime, "Maximum time"},
                  {txtMin, "Minimum"},
                  {txtMinTime, "Minimum time"}});
}

void TfrmGraph::buildStatistic() {
    pnlStatistic = new QFrame(Splitter1);
    pnlStatistic->setObjectName("pnlStatistic");
    pnlStatistic->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    pnlStatistic->setMinimumHeight(22);
    auto* column = new QVBoxLayout(pnlStatistic);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(4);

    pnlSlider = new QFrame(pnlStatistic);
    pnlSlider->setObjectName("pnlSlider");
    pnlSlider->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlSlider->setFixedHeight(20);
    column->addWidget(pnlSlider);
    Slider1 = new Tslider2(pnlSlider);
    Slider1->setObjectName("Slider1");
    Slider1->setGeometry(40, 1, 505, 18);
    Slider1->SetOrientation(slHoriz);
    Slider1->SetTrackWidth(5);
    Slider1->SetTrackColor(Qt::yellow);
    Slider1->SetThumbHeight(10);
    Slider1->SetThumbWidth(4);
    Slider1->SetThumbColor(Qt::green);  // lime
    Slider1->SetMin(0);
    Slider1->SetMax(100);
    Slider1->SetValue1(0);
    Slider1->SetValue2(100);
    Slider1->setAccessibleName("Cursors A and B");
    Slider1->SetThumbNames("Cursor A", "Cursor B");

    auto* fields = new QWidget;
    fields->setFont(statisticsFont(font()));
    fieldBlocks_[1] = new TClipPanel(pnlStatistic, fields);
    column->addWidget(fieldBlocks_[1], 1);
    auto* grid = new QGridLayout(fields);
    grid->setContentsMargins(6, 0, 6, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    QWidget* p = fields;
    const QString dateTime = widestDateTime();
    Label6 = label(p, "Label6", "Cursor A");
    txtCursorA = field(p, "txtCursorA", kWidestLevel);
    txtCursorATime = field(p, "txtCursorATime", dateTime);
    Label7 = label(p, "Label7", "Cursor B");
    txtCursorB = field(p, "txtCursorB", kWidestLevel);
    txtCursorBTime = field(p, "txtCursorBTime", dateTime);
    Label11 = label(p, "Label11", "Max.Between A and B");
    txtMaxAB = field(p, "txtMaxAB", kWidestLevel);
    txtMaxABTime = field(p, "txtMaxABTime", dateTime);
    Label8 = label(p, "Label8", "Min.Between A and B");
    txtMinAB = field(p, "txtMinAB", kWidestLevel);
    txtMinABTime = field(p, "txtMinABTime", dateTime);
    Label10 = label(p, "Label10", "Avg Between A and B");
    txtAvgAB = field(p, "txtAvgAB", kWidestLevel);
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, txtCursorA}) setTextColor(w, Qt::blue);
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, txtCursorB}) setTextColor(w, Qt::red);

    grid->addWidget(Label6, 0, 0);
    grid->addWidget(fieldPanel(p, {txtCursorA, at(p), txtCursorATime}), 0, 1);
    grid->addWidget(Label7, 1, 0);
    grid->addWidget(fieldPanel(p, {txtCursorB, at(p), txtCursorBTime}), 1, 1);
    grid->addWidget(Label11, 0, 3);
    grid->addWidget(fieldPanel(p, {txtMaxAB, at(p), txtMaxABTime}), 0, 4);
    grid->addWidget(Label8, 1, 3);
    grid->addWidget(fieldPanel(p, {txtMinAB, at(p), txtMinABTime}), 1, 4);
    grid->addWidget(Label10, 2, 3);
    grid->addWidget(fieldPanel(p, {txtAvgAB}), 2, 4, Qt::AlignLeft);
    grid->setColumnMinimumWidth(2, 12);
    grid->setColumnStretch(5, 1);
    nameReadouts({{txtCursorA, "Cursor A"},
                  {txtCursorATime, "Cursor A time"},
                  {txtCursorB, "Cursor B"},
                  {txtCursorBTime, "Cursor B time"},
                  {txtMaxAB, "Max.Between A and B"},
                  {txtMaxABTime, "Max.Between A and B time"},
                  {txtMinAB, "Min.Between A and B"},
                  {txtMinABTime, "Min.Between A and B time"},
                  {txtAvgAB, "Avg Between A and B"}});
}

void TfrmGraph::connectHandlers() {
    // The selection, not the click: keys, a right-click and a screen reader move it as well. A click
    // on the row already selected changes nothing, and its set is the one shown.
    connect(Grid2->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfrmGraph::Grid2Click);
    connect(Grid2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Grid2->viewport()->mapToGlobal(pos)); });
    qm764::app::openMenuFromKeyboard(*Grid2, *PopupMenu1);
    connect(ChangeDateTime1, &QAction::triggered, this, &TfrmGraph::ChangeDateTime1Click);
    // Columns widen to the texts of the sets listed, and the list with them.
    connect(Grid2->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TfrmGraph::showEveryDataSetColumn);

    // A checkable button acts on its toggle, which a click, the keyboard and a screen reader's toggle
    // all give; a click alone would leave a button toggled another way looking checked and idle.
    connect(ToolButton1, &QAction::toggled, this, &TfrmGraph::ToolButton1Click);
    connect(ToolButton2, &QAction::toggled, this, &TfrmGraph::ToolButton2Click);
    const std::pair<QAction*, void (TfrmGraph::*)()> tools[] = {
        {ToolButton4, &TfrmGraph::ToolButton4Click},
        {ToolButton5, &TfrmGraph::ToolButton5Click},
        {ToolButton9, &TfrmGraph::ToolButton9Click},
    };
    for (const auto& [action, handler] : tools) {
        connect(action, &QAction::toggled, this, [this, act = handler](bool on) {
            if (on) (this->*act)();
        });
        // The tool is one for all graph windows: clicking this window's checked tool makes it the
        // tool again after another window chose another.
        connect(action, &QAction::triggered, this, handler);
    }
    for (QAction* colour : {ToolButton6, ToolButton7})
        connect(colour, &QAction::toggled, this, [this](bool on) {
            if (on && !showingColor_) ToolButton7Click();
        });
    connect(ToolButton13, &QAction::triggered, this, &TfrmGraph::ToolButton13Click);
    connect(tbntClr, &QAction::triggered, this, &TfrmGraph::tbntClrClick);
    connect(UndoZoom, &QPushButton::clicked, this, &TfrmGraph::UndoZoomClick);
    connect(Button1, &QPushButton::clicked, this, &TfrmGraph::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmGraph::Button2Click);
    connect(bunCalLEQ, &QPushButton::clicked, this, &TfrmGraph::bunCalLEQClick);
    // Only the user's choices count, not the program's own selections and texts.
    connect(txtSamplingRate, &QComboBox::activated, this, &TfrmGraph::txtSamplingRateChange);
    connect(txtSamplingRate->lineEdit(), &QLineEdit::textEdited, this, &TfrmGraph::txtSamplingRateChange);

    connect(PESGraph1, &PESGraph::OnClick, this, &TfrmGraph::PESGraph1Click);
    connect(PESGraph1, &PESGraph::OnMouseMove, this, &TfrmGraph::PESGraph1MouseMove);
    connect(PESGraph1, &PESGraph::OnZoomIn, this, &TfrmGraph::PESGraph1ZoomIn);
    connect(PESGraph1, &PESGraph::OnDataHotSpot, this, &TfrmGraph::PESGraph1DataHotSpot);
    connect(PESGraph1, &PESGraph::OnCustomizeDlg, this, &TfrmGraph::PESGraph1CustomizeDlg);
    // A resize of the window comes before the chart's own layout for the new size: the slider follows
    // the chart, not the window.
    connect(PESGraph1, &PESGraph::laidOut, this, &TfrmGraph::FormResize);

    connect(Slider1, &Tslider2::OnValueChange1, this, &TfrmGraph::Slider1ValueChange1);
    connect(Slider1, &Tslider2::OnValueChange2, this, &TfrmGraph::Slider1ValueChange1);
}

void TfrmGraph::showEveryDataSetColumn() {
    if (!pnlDataSets->isVisibleTo(this)) return;
    const QList<int> sizes = Splitter2->sizes();
    const int need = dataSetColumnsWidth(*Grid2);
    if (sizes.size() != 2 || need <= dataSetsWidth_) return;
    // The width asked for, not the width had: the splitter holds it for the list, gives it wherever the
    // chart's side keeps its readable width beside it, and gives it back after a narrower window.
    dataSetsWidth_ = need;
    Splitter2->setSizes({need, std::max(1, sizes[1])});
}

QWidget* TfrmGraph::frameWindow() {
    return frame_ ? static_cast<QWidget*>(frame_.data()) : this;
}

QSize TfrmGraph::sizeHint() const {
    // Window > Cascade gives each window its size hint: the window's own client size.
    return kClientSize;
}

QSize TfrmGraph::dataSetsShare() const {
    if (pnlDataSets->isHidden()) return {};
    return {pnlDataSets->minimumSizeHint().width() + Splitter2->handleWidth(),
            pnlDataSets->minimumSizeHint().height()};
}

QSize TfrmGraph::readableSize() const {
    if (!laidOut_) return {};
    // Every statistics field and tool at its natural width; below the tool bar and the statistics the
    // chart at its readable height, and the cursor panel at the height it was given.
    int width = ToolBar1->sizeHint().width();
    for (const QWidget* block : fieldBlocks_) {
        // The block's own width, and the frame and margins of the panel around it.
        const QWidget* panel = block->parentWidget();
        if (panel->isHidden()) continue;
        const QMargins frame = panel->contentsMargins(), inner = panel->layout()->contentsMargins();
        width = std::max(
            width, block->sizeHint().width() + frame.left() + frame.right() + inner.left() + inner.right());
    }
    int height = pnlGraph->minimumSizeHint().height();
    if (!pnlStatistic->isHidden()) height += Splitter1->handleWidth() + statisticHeight_;
    const QSize list = dataSetsShare();
    return {width + list.width(), std::max(height, list.height())};
}
