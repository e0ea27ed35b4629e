/*
 * Builds and runs the Erase Annotation dialog. setRows fills a three-column read-only grid with
 * one row per AnnotationRow and keeps each row's slot in rowSlots_, in the same order. After
 * Delete, selectedSlots maps the selected rows back to slots. askAnnotationsToErase creates the
 * dialog, lists the rows, runs it modally and returns the slots, or nothing when the dialog is
 * cancelled or gone.
 */
#include "app/graph/UDelAnno.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "app/Artwork.h"
#include "app/DialogKit.h"
#include "app/ScopedWindow.h"

using namespace qm764::app;

namespace {

// Pixel widths of the "NO", "Time" and "Contents" columns, in that order.
constexpr int kColumnWidths[] = {50, 120, 200};
constexpr int kRowHeight = 24;

// Names the button so it can be found by its object name, like the dialog's other widgets.
QPushButton* button(TfrmDelAnno* parent, const char* name, const QString& caption, QRect place, int result) {
    QPushButton* b = resultButton(*parent, caption, place, result);
    b->setObjectName(name);
    return b;
}

}  // namespace

TfrmDelAnno::TfrmDelAnno(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmDelAnno");
    setWindowTitle("Erase Annotation");
    setWindowIcon(programIcon());
    setFont(pixelFont("MS Sans Serif", 10));
    setFixedSize(375, 314);

    StringGrid1 = new QTableWidget(1, 3, this);
    StringGrid1->setObjectName("StringGrid1");
    StringGrid1->setAccessibleName("Erase Annotation");
    StringGrid1->setGeometry(0, 0, width(), 241);
    StringGrid1->setHorizontalHeaderLabels({"NO", "Time", "Contents"});
    for (int c = 0; c < 3; ++c) StringGrid1->setColumnWidth(c, kColumnWidths[c]);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    StringGrid1->horizontalHeader()->setHighlightSections(false);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys choose the marks; Tab goes on to Delete and Cancel.
    StringGrid1->setTabKeyNavigation(false);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Selecting row 0 at once means a keyboard user starts on the first row.
    StringGrid1->selectRow(0);

    BitBtn1 = button(this, "BitBtn1", "Delete", {91, 267, 61, 20}, mrOk);
    // Disabled until setRows lists at least one row, so the placeholder row cannot be "deleted".
    BitBtn1->setEnabled(false);
    BitBtn2 = button(this, "BitBtn2", "Cancel", {241, 267, 60, 20}, mrCancel);
}

void TfrmDelAnno::setRows(const std::vector<qm764::graph::AnnotationRow>& rows) {
    rowSlots_.clear();
    StringGrid1->clearContents();
    // The grid always keeps at least one row. With no rows it shows a single empty row that has no
    // slot behind it.
    StringGrid1->setRowCount(std::max<int>(1, int(rows.size())));
    for (const auto& row : rows) {
        // r equals the number of slots stored so far, which is the grid row being filled.
        const int r = int(rowSlots_.size());
        StringGrid1->setItem(r, 0, new QTableWidgetItem(row.no));
        StringGrid1->setItem(r, 1, new QTableWidgetItem(row.time));
        StringGrid1->setItem(r, 2, new QTableWidgetItem(row.contents));
        rowSlots_.push_back(row.slot);
    }
    BitBtn1->setEnabled(!rowSlots_.empty());
    StringGrid1->selectRow(0);
}

std::vector<int> TfrmDelAnno::selectedSlots() const {
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    if (ranges.isEmpty()) return {};
    // Several selection ranges are merged into their overall top and bottom. For example, rows 1
    // to 2 and 3 to 4 become rows 1 to 4.
    int top = ranges.front().topRow(), bottom = ranges.front().bottomRow();
    for (const auto& r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
    }
    std::vector<int> erased;
    // Stopping at the size of rowSlots_ drops the empty placeholder row, so an empty list returns
    // no slots.
    for (int r = std::max(top, 0); r <= bottom && r < int(rowSlots_.size()); ++r)
        erased.push_back(rowSlots_[std::size_t(r)]);
    return erased;
}

namespace qm764::app {

std::vector<int> askAnnotationsToErase(QWidget* owner, const std::vector<qm764::graph::AnnotationRow>& rows) {
    ScopedWindow<TfrmDelAnno> dialog(new TfrmDelAnno(owner));
    // The rows are set before exec, so the list and the Delete button's state are ready when the
    // dialog appears.
    dialog->setRows(rows);
    const int result = dialog->exec();
    // Freed with its owner while it was up: nothing is erased.
    if (!dialog || result != mrOk) return {};
    return dialog->selectedSlots();
}

}  // namespace qm764::app
