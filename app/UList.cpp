#include "app/UList.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Artwork.h"
#include "app/ChildPlacement.h"
#include "app/files/StringGridModel.h"

using qm764::files::StringGridModel;

namespace {

constexpr int kColumns = 7;
constexpr int kRowHeight = 18;
constexpr int kColumnWidth = 64;

}  // namespace

TfrmList::TfrmList(TChildHost& host) : QWidget(nullptr), host_(host) {
    setObjectName("frmList");
    setWindowIcon(qm764::app::programIcon());

    model_ = new StringGridModel(QStringList(kColumns, QString()), 2, this);
    Grid1 = new QTableView(this);
    Grid1->setObjectName("Grid1");
    Grid1->setAccessibleName("Table");
    Grid1->setModel(model_);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid1->setShowGrid(true);
    Grid1->setWordWrap(false);
    // Row numbers stand in column 0: the view's own row header would only repeat them. Fixed row
    // heights keep a table of a million rows from being measured row by row.
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->verticalHeader()->setMinimumSectionSize(1);
    Grid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid1->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    Grid1->horizontalHeader()->setHighlightSections(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid1);

    frame_ = host_.clientArea()->addSubWindow(this);
    frame_->setAttribute(Qt::WA_DeleteOnClose);
    frame_->setWindowIcon(qm764::app::programIcon());
    frame_->resize(kFrameSize);
    connect(host_.clientArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (frame && frame == frame_) FormActivate();
    });
    frame_->show();
    // The client area's own placement can put a window past its edges when many are open.
    qm764::app::keepInside(*frame_);
    if (frame_ == host_.clientArea()->activeSubWindow()) FormActivate();
    FormShow();
}

TfrmList::~TfrmList() = default;

void TfrmList::FormShow() {
    const char* header[] = {"No", "Date", "Time", "Value"};
    for (int c = 0; c < 4; ++c) model_->setHeader(c, header[c]);
}

void TfrmList::fitColumns() {
    // The columns after the last that holds a text, in the header or in any row, are blank all the way
    // down: they keep only a sliver, so the table fits its window without a scroll bar to reach them.
    int lastFilled = model_->lastFilledColumn();
    for (int c = 0; c < model_->ColCount(); ++c)
        if (!model_->Cells(c, 0).isEmpty()) lastFilled = std::max(lastFilled, c);
    for (int c = 0; c < model_->ColCount(); ++c) {
        if (c > lastFilled) {
            Grid1->setColumnWidth(c, Grid1->horizontalHeader()->minimumSectionSize());
            continue;
        }
        Grid1->resizeColumnToContents(c);
        if (Grid1->columnWidth(c) < kColumnWidth) Grid1->setColumnWidth(c, kColumnWidth);
    }
}

QSize TfrmList::sizeHint() const {
    // Less the frame's caption bar and edges, as they stand round a window neither maximised nor
    // minimised (Cascade restores the windows it arranges).
    const bool framed = frame_ && !frame_->isMaximized() && !frame_->isMinimized();
    return kFrameSize - (framed ? frame_->size() - size() : QSize());
}

void TfrmList::FormActivate() {
    host_.tableActivated();
}

void TfrmList::FormClose() {
    // The frame frees itself and this window with it: nothing refers to a table window once its
    // open has returned.
}

void TfrmList::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}
