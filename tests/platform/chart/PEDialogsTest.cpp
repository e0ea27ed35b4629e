/*
 * Drives the chart's customization dialog, the accessible names of its widgets and the chart's
 * printing. PESGraph::setDialogRunner swaps the modal run of a dialog for a lambda. The lambda
 * gets the built dialog, may edit its fields, and returns the result code.
 * setPEactions(sgCustomize) or setPEactions(sgPrintDialog) then acts on that result. The runner is
 * set through the class, not one chart, so TearDown empties it after each test.
 */
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "ChartFixture.h"
#include "platform/chart/PEColors.h"
#include "platform/chart/PECustomizeDialog.h"
#include "platform/chart/PEEntryPoints.h"

using namespace qm764::chart;

namespace {

class Dialogs : public ChartFixture {
protected:
    // The runner outlives the test. Emptying it stops a later test from calling a lambda that
    // captures this test's finished locals.
    void TearDown() override { PESGraph::setDialogRunner({}); }
};

TEST_F(Dialogs, AcceptedCustomizationAppliesAndSetsDialogResult) {
    // Starts at -1 so a handler that never ran shows up as a failure.
    int dialogResultSeen = -1;
    // The handler reads the dialog result while OnCustomizeDlg fires. After an accepted dialog it
    // reads 1.
    QObject::connect(&chart, &PESGraph::OnCustomizeDlg,
                     [&] { dialogResultSeen = PegrpGetInt(chart, kPropDialogResult); });
    PESGraph::setDialogRunner([](QDialog& d) {
        // A dynamic_cast on a reference throws if some other dialog arrives, which fails the test.
        auto& dlg = dynamic_cast<PECustomizeDialog&>(d);
        dlg.mainTitle->setText("Night");
        dlg.subsetRows.at(0).label->setText("dB(A)");
        return int(QDialog::Accepted);
    });
    chart.setPEactions(sgCustomize);
    EXPECT_EQ(dialogResultSeen, 1);
    EXPECT_EQ(chart.MainTitle(), "Night");
    EXPECT_EQ(chart.SubsetLabels(0), "dB(A)");
}

TEST_F(Dialogs, CancelledCustomizationChangesNothing) {
    chart.setMainTitle("Day");
    // The signal still fires once for a cancelled dialog, and the result then reads 0.
    QSignalSpy spy(&chart, &PESGraph::OnCustomizeDlg);
    PESGraph::setDialogRunner([](QDialog& d) {
        dynamic_cast<PECustomizeDialog&>(d).mainTitle->setText("Night");
        return int(QDialog::Rejected);
    });
    chart.setPEactions(sgCustomize);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(chart.DialogResult(), 0);
    EXPECT_EQ(chart.MainTitle(), "Day");
}

TEST_F(Dialogs, PagesFollowTheAllowFlags) {
    chart.setAllowPage1(false);
    chart.setAllowFontPage(false);
    PECustomizeDialog dlg(chart);
    // With page 1 and the font page disallowed, two tabs remain. mainTitle stays null because its
    // page is never built.
    ASSERT_EQ(dlg.tabs->count(), 2);
    EXPECT_EQ(dlg.tabs->tabText(0), "Colors");
    EXPECT_EQ(dlg.tabs->tabText(1), "Subsets");
    EXPECT_EQ(dlg.mainTitle, nullptr);
}

// A screen reader names every field of every page; AT-SPI names a combo box by its text, so the
// edit field of one that can be typed into and the list a combo box pops up, which take the focus,
// carry the name.
TEST_F(Dialogs, EveryFieldOfTheCustomizationHasAnAccessibleName) {
    PECustomizeDialog dlg(chart);
    ASSERT_FALSE(dlg.subsetRows.empty());
    QStringList unnamed;
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        // Only fields a user edits, presses or picks from are checked, including the list a combo
        // box pops up.
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) &&
            !qobject_cast<QComboBox*>(w) && !w->inherits("QComboBoxListView"))
            continue;
        if (w->objectName().startsWith("qt_")) continue;  // the tab bar's scroll arrows are Qt's
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString("%1 in %2")
                           .arg(w->metaObject()->className(), w->parentWidget()->metaObject()->className());
    }
    // The unnamed widgets are joined into one string, so a failure lists every one of them.
    EXPECT_EQ(unnamed.join(", ").toStdString(), "");
}

// The chart's plot, which a click gives the focus, and its scroll bars, which a screen reader can move
// even while hidden, say what they are.
TEST_F(Dialogs, TheChartsPlotAndScrollBarsHaveAccessibleNames) {
    QStringList unnamed;
    for (QWidget* w : chart.findChildren<QWidget*>()) {
        // Focusable widgets are checked, and scroll bars are checked even when they take no focus.
        if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QScrollBar*>(w)) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        if (!face || face->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << w->metaObject()->className();
    }
    EXPECT_EQ(unnamed.join(", ").toStdString(), "");
}

// How many pixels of the picture have exactly that colour.
int pixelsOf(const QImage& picture, const QColor& colour) {
    // Pixels are compared by exact rgba, so shaded or blended pixels of the colour are not
    // counted.
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == colour.rgba() ? 1 : 0;
    return count;
}

// A colour button's sample is the colour its name gives, not a shade of it drawn as a button's face.
TEST_F(Dialogs, ColourSamplesShowTheColourTheyName) {
    for (const QColor& colour :
         {QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x00, 0x80), QColor(0x20, 0xC0, 0x40)}) {
        SCOPED_TRACE(colour.name().toStdString());
        chart.setYAxisColor(fromQColor(colour));
        chart.setSubsetColors(0, fromQColor(colour));
        PECustomizeDialog dlg(chart);
        dlg.show();
        // colorButtons pairs each button with the ChartSettings member it edits. This finds the
        // button bound to yAxisColor.
        const auto yAxis =
            std::find_if(dlg.colorButtons.begin(), dlg.colorButtons.end(),
                         [](const auto& entry) { return entry.second == &ChartSettings::yAxisColor; });
        ASSERT_NE(yAxis, dlg.colorButtons.end());
        for (QPushButton* button : {yAxis->first, dlg.subsetRows.at(0).color}) {
            // Each button is brought onto the current tab before it is grabbed.
            for (int page = 0; page < dlg.tabs->count(); ++page)
                if (dlg.tabs->widget(page)->isAncestorOf(button)) dlg.tabs->setCurrentIndex(page);
            // The button's text is the colour's name, for example "#ff0000" for the first case.
            EXPECT_EQ(button->text(), colour.name());
            // At least 100 pixels must carry exactly the named colour, not a shade of it.
            EXPECT_GE(pixelsOf(button->grab().toImage(), colour), 100);
        }
    }
}

TEST_F(Dialogs, ChartPrintsOntoAPdfPrinter) {
    setSeries({{0, 20}, {10, 80}});
    redraw();
    QTemporaryDir dir;
    // A high-resolution printer gives a page whose layout differs from the chart's window.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    chart.printTo(printer);
    QFile pdf(dir.filePath("chart.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file must start with the PDF header and exceed 1000 bytes, so a near-empty file fails.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST_F(Dialogs, PrintingLeavesTheChartLaidOutForItsWindow) {
    // The printout is laid out for the page; the mouse and the cursors still map pixels on the screen.
    setSeries({{0, 20}, {10, 80}});
    redraw();
    // The plot rectangle and the pixel of (5, 50) are taken before printing and must be the same
    // after it.
    const QRect plot = chart.PropPlotRect();
    const QPoint middle = pixelOf(5, 50);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("chart.pdf"));
    chart.printTo(printer);
    EXPECT_EQ(chart.PropPlotRect(), plot);
    EXPECT_EQ(pixelOf(5, 50), middle);
}

TEST_F(Dialogs, PrintDialogCancelledPrintsNothing) {
    bool shown = false;
    PESGraph::setDialogRunner([&](QDialog& d) {
        // shown is set only when the dialog handed to the runner is a QPrintDialog. Rejecting it
        // ends the action.
        shown = dynamic_cast<QPrintDialog*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    chart.setPEactions(sgPrintDialog);
    EXPECT_TRUE(shown);
}

TEST_F(Dialogs, PrintDialogSetsUpAndPrintsOnTheGivenPrinter) {
    setSeries({{0, 20}, {10, 80}});
    redraw();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("given.pdf"));
    // The printer set here must be the one the print dialog offers and the one the accepted dialog
    // prints on.
    chart.setPrinter(&printer);
    QPrinter* offered = nullptr;
    PESGraph::setDialogRunner([&](QDialog& d) {
        offered = dynamic_cast<QPrintDialog&>(d).printer();
        return int(QDialog::Accepted);
    });
    chart.setPEactions(sgPrintDialog);
    // Cleared before the local printer is destroyed at the end of the test, so the chart is left
    // without a pointer to it.
    chart.setPrinter(nullptr);
    EXPECT_EQ(offered, &printer);
    EXPECT_GT(QFile(dir.filePath("given.pdf")).size(), 1000);
}

}  // namespace
