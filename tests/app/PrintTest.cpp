// File > Print and Printer Setup: what each kind of active child prints, the chart's dialogs in turn,
// and real printouts to PDF read back with pdftotext.
#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include "AnswerModal.h"
#include "MainFixture.h"
#include "PdfText.h"
#include "app/GridPrintout.h"
#include "app/GridWindow.h"
#include "app/ULEQ.h"
#include "app/UList.h"
#include "app/chartsetup/ChartSetup.h"
#include "app/files/GridPrintLine.h"
#include "app/files/StringGridModel.h"
#include "app/graph/UGraph.h"
#include "meter/LeqMeasurement.h"
#include "platform/chart/PECustomizeDialog.h"
#include "platform/chart/PESGraph.h"

namespace qm764::app::testing {
namespace {

using files::StringGridModel;
using qm764::testing::PdfPage;
using qm764::testing::pdfText;
using qm764::testing::PdfWord;
using qm764::testing::pdfWords;

// A child window holding a grid, as the table window and the LEQ window do.
class TestGridWindow : public QWidget, public TGridWindow {
public:
    // The grid starts with only the given header; gridWindow appends the rows afterwards through
    // model().
    explicit TestGridWindow(const QStringList& header) : grid_(header) {}
    // The print path reads the rows from here, and the grid tests build their expected lines from
    // this same model, so the two cannot drift apart.
    const StringGridModel& grid() const override { return grid_; }
    StringGridModel& model() { return grid_; }

private:
    StringGridModel grid_;
};

// Seven columns, three of them unnamed. gridWindow tells the two headers apart by size alone: only
// a five-column header gets a fourth field.
const QStringList kTableHeader = {"No", "Date", "Time", "Value", "", "", ""};
// Five columns. The Leq field that gridWindow fills holds 90.0 to 98.9, which no other column
// reaches, so any Leq that gets printed shows up as "90." in the text.
const QStringList kLeqHeader = {"No", "Date", "TIME", "SPL", "Leq"};
// As wide as A4 and a third as high, so a few hundred rows fill several pages.
const QPageSize kShortPage(QSizeF(210, 97), QPageSize::Millimeter, "short");

// The pages of pdftotext -layout output, each as its non-blank lines with runs of spaces made one.
std::vector<QStringList> pagesOf(const QString& text) {
    // Each entry is one page's lines, in order. A page whose lines are all blank is still pushed
    // as an empty list, so the page count stays true.
    std::vector<QStringList> pages;
    // The pages are split at form feeds. For example, "a\fb\f" splits into "a", "b" and "".
    QStringList chunks = text.split(u'\f');
    // A trailing form feed leaves a blank last chunk, which would otherwise count as an extra,
    // empty page.
    if (!chunks.isEmpty() && chunks.back().trimmed().isEmpty()) chunks.removeLast();
    for (const QString& chunk : chunks) {
        QStringList lines;
        // Blank lines are dropped, and simplified() trims each line and collapses every run of
        // whitespace into one space. For example, "1    05/03/2009   50.0" becomes "1 05/03/2009
        // 50.0".
        for (const QString& line : chunk.split(u'\n'))
            if (!line.trimmed().isEmpty()) lines << line.simplified();
        pages.push_back(lines);
    }
    return pages;
}

// Builds a main window whose print dialog and printer setup are lambdas of this fixture. Tests can
// then count the dialogs, choose the answer and send each printout to one PDF file.
class Printing : public MainFixture {
protected:
    // Owned here and reset in TearDown before MainFixture::TearDown runs.
    std::unique_ptr<TfrmMain> main;
    // Each counter goes up once per call of the matching environment hook. A count of 0 shows that
    // the dialog never appeared.
    int printDialogs = 0, printerSetups = 0;
    bool printAnswer = true;                                   // what the user answers the print dialog
    QPageLayout::Orientation offered = QPageLayout::Portrait;  // what the print dialog started from
    std::vector<QString> chartDialogs;  // the chart's dialogs in turn, with what they offered

    // Every printout goes to this one path, so a later print overwrites an earlier one.
    // QFile::exists tells whether anything was printed at all.
    QString pdfFile() const { return dir.filePath("printout.pdf"); }

    // The hooks must be in the environment before TfrmMain is constructed, because the window is
    // given the environment when it is built.
    void SetUp() override {
        MainFixture::SetUp();
        TMainEnvironment env = environment();
        // Counts the call, records the orientation the printer arrives with, and redirects output
        // to the PDF. Returning printAnswer as false stands for the user cancelling.
        env.printDialog = [this](QPrinter& printer) {
            ++printDialogs;
            offered = printer.pageLayout().orientation();
            toPdf(printer);
            return printAnswer;
        };
        // Sets landscape every time, so a later print dialog that starts in landscape shows that
        // printer setup and printing share one printer.
        env.printerSetup = [this](QPrinter& printer) {
            ++printerSetups;
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        main = std::make_unique<TfrmMain>(env);
        main->resize(900, 600);
        main->show();
    }
    // The dialog runner and confirm sink are set through static calls. Clearing them stops later
    // tests from calling lambdas that captured this fixture.
    void TearDown() override {
        PESGraph::setDialogRunner({});
        setConfirmSink({});
        main.reset();
        MainFixture::TearDown();
    }

    // Only the output format and file name change; page size and orientation stay whatever the
    // printer already holds.
    void toPdf(QPrinter& printer) const {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile());
    }

    // Fails unless the child has a frame in the client area and that frame becomes the current
    // subwindow.
    void activate(QWidget* child) {
        QMdiSubWindow* frame = main->frameOf(child);
        ASSERT_TRUE(frame);
        main->ClientArea->setActiveSubWindow(frame);
        ASSERT_EQ(main->ClientArea->currentSubWindow(), frame);
    }

    // Adds a window of the given number of generated rows to the client area and makes it the
    // active child.
    TestGridWindow* gridWindow(const QStringList& header, int rows) {
        auto* w = new TestGridWindow(header);
        for (int i = 0; i < rows; ++i) {
            // The seconds cycle 0 to 59 and the minutes come from i / 60. For example, i = 125
            // gives 14:02:05, a value of 40.0 + 125 / 10.0 = 52.5, and, with the Leq header, 90.0
            // + 35 / 10.0 = 93.5.
            const int s = i % 60;
            QStringList fields{
                "05/03/2009",
                QString("14:%1:%2").arg(i / 60 % 60, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0')),
                QString::number(40.0 + (i % 500) / 10.0, 'f', 1)};
            // The values never go past 89.9, because i % 500 tops out at 499.
            if (header.size() == 5) fields << QString::number(90.0 + (i % 90) / 10.0, 'f', 1);  // the Leq
            w->model().appendRow(fields);
        }
        // addSubWindow wraps the widget in a frame that the area then holds. Showing it lets
        // activate make it current.
        main->ClientArea->addSubWindow(w)->show();
        activate(w);
        return w;
    }

    // Builds a graph window titled "Night" with three points. The graph print tests look for its
    // main title in the PDF.
    TfrmGraph* graphWindow() {
        auto* w = new TfrmGraph(*main);
        w->setWindowTitle("Night");
        PESGraph& chart = *w->PESGraph1;
        InitChart(chart, 1, 3, 46369.5, 46369.6, 30.0f, 130.0f, dir.filePath("data"));
        for (int i = 0; i < 3; ++i) {
            // The x values are 46369.5, 46369.55 and 46369.6, and the y values are 50, 60 and 70.
            chart.setXDataII(0, i, 46369.5 + i * 0.05);
            chart.setYData(0, i, 50.0f + 10.0f * float(i));
        }
        chart.setMainTitle("Night noise by the road");
        // Redraws the chart after its data and title are set.
        RedrawChart(chart);
        activate(w);
        return w;
    }

    // Records each chart dialog with the pages the chart allowed at that moment, then answers it.
    void answerChartDialogs(PESGraph& chart, int customizeAnswer) {
        // Writes the chart's four Allow flags as digits in the order font, Page1, Page2, subsets.
        // For example, "0000" means all four were off when the dialog opened.
        PESGraph::setDialogRunner([this, &chart, customizeAnswer](QDialog& d) {
            const QString allowed = QString("%1%2%3%4")
                                        .arg(chart.AllowFontPage())
                                        .arg(chart.AllowPage1())
                                        .arg(chart.AllowPage2())
                                        .arg(chart.AllowSubsetsPage());
            // The customize dialog is logged with its tab count and answered with customizeAnswer.
            if (auto* customize = dynamic_cast<chart::PECustomizeDialog*>(&d)) {
                chartDialogs.push_back(
                    QString("customize %1 pages, allowed %2").arg(customize->tabs->count()).arg(allowed));
                return customizeAnswer;
            }
            // A print dialog is logged with whether it works on the main window's printer. It is
            // then redirected to the PDF and accepted.
            if (auto* print = dynamic_cast<QPrintDialog*>(&d)) {
                chartDialogs.push_back(
                    QString("print on %1, allowed %2")
                        .arg(print->printer() == &main->Printer() ? "main printer" : "another")
                        .arg(allowed));
                toPdf(*print->printer());
                return int(QDialog::Accepted);
            }
            // Any other dialog is logged and rejected, which makes the expected list of dialogs
            // differ.
            chartDialogs.push_back("unexpected dialog");
            return int(QDialog::Rejected);
        });
    }
};

// ---- What prints ----

struct NothingCase {
    const char* what;
    // Makes the child that should print nothing the active one, or leaves no child at all.
    std::function<void(TfrmMain&)> arrange;
};

class NothingToPrint : public Printing, public ::testing::WithParamInterface<NothingCase> {};

// Tries both the toolbar button and the menu action. Neither may open the injected dialog, a chart
// dialog or a file.
TEST_P(NothingToPrint, NoDialogAndNoPrintout) {
    GetParam().arrange(*main);
    PESGraph::setDialogRunner([this](QDialog&) {
        chartDialogs.push_back("chart dialog");
        return int(QDialog::Rejected);
    });
    main->btnPrint->click();
    main->Print1->trigger();
    EXPECT_EQ(printDialogs, 0);
    EXPECT_TRUE(chartDialogs.empty());
    EXPECT_FALSE(QFile::exists(pdfFile()));
}

INSTANTIATE_TEST_SUITE_P(Children, NothingToPrint,
                         ::testing::Values(NothingCase{"control panel",
                                                       [](TfrmMain& main) {
                                                           // Makes the control panel's frame the active
                                                           // subwindow.
                                                           main.ClientArea->setActiveSubWindow(
                                                               main.frameOf(main.State.PanelWindow));
                                                       }},
                                           NothingCase{"service window",
                                                       [](TfrmMain& main) { main.Setup1Click(); }},
                                           NothingCase{"no child window",
                                                       [](TfrmMain& main) {
                                                           // Closing queues the windows for deferred deletion.
                                                           // Sending the DeferredDelete events runs it now, so
                                                           // that no child is left at the time of printing.
                                                           main.ClientArea->closeAllSubWindows();
                                                           QCoreApplication::sendPostedEvents(
                                                               nullptr, QEvent::DeferredDelete);
                                                       }}),
                         [](const ::testing::TestParamInfo<NothingCase>& info) {
                             // Test names may not contain spaces. For example, "no child window"
                             // becomes "nochildwindow".
                             QString name = info.param.what;
                             return name.remove(' ').toStdString();
                         });

// The dialog appears once, but a false answer must leave no file behind.
TEST_F(Printing, CancelledPrintDialogPrintsNothing) {
    printAnswer = false;
    gridWindow(kTableHeader, 3);
    main->Print1->trigger();
    EXPECT_EQ(printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdfFile()));
}

// The setup hook turns the printer to landscape. The print dialog then starts from landscape,
// which means the same printer reaches it.
TEST_F(Printing, PrinterSetupChoicesServeTheNextPrintout) {
    main->PrinterSetup1->trigger();
    EXPECT_EQ(printerSetups, 1);
    gridWindow(kTableHeader, 3);
    main->btnPrint->click();
    EXPECT_EQ(offered, QPageLayout::Landscape);
    EXPECT_TRUE(QFile::exists(pdfFile()));
}

using PrinterDialogs = MainFixture;

// Uses the real Qt dialogs, answered through answerNextModal rather than through the environment
// hooks.
TEST_F(PrinterDialogs, BothWorkOnTheMainWindowsPrinter) {
    auto main = shownMain();  // the real dialogs, answered as a user would
    QPrinter* shown = nullptr;
    answerNextModal<QPageSetupDialog>([&](QPageSetupDialog& d) {
        shown = d.printer();
        d.reject();
    });
    // The page setup dialog must be showing the main window's own printer.
    main->PrinterSetup1Click();
    EXPECT_EQ(shown, &main->Printer());

    // An empty grid window is enough to reach the print dialog.
    auto* w = new TestGridWindow(kTableHeader);
    main->ClientArea->addSubWindow(w)->show();
    main->ClientArea->setActiveSubWindow(main->frameOf(w));
    shown = nullptr;
    // Starts true, so only a dialog that really turns the option off can pass the second check.
    bool pageRanges = true;
    answerNextModal<QPrintDialog>([&](QPrintDialog& d) {
        shown = d.printer();
        pageRanges = d.testOption(QAbstractPrintDialog::PrintPageRange);
        d.reject();
    });
    main->btnPrintClick();
    EXPECT_EQ(shown, &main->Printer());
    EXPECT_FALSE(pageRanges) << "the printout has no page ranges to honour";
}

// ---- The grid printout on paper ----

struct PageCase {
    // Heights are in device units. rows is how many grid rows one page should take.
    int pageHeight, lineHeight, textHeight, rows;
};

TEST(GridPage, TakesEveryRowThatEndsWithinThePage) {
    // Row n's top lies at (n + 1) * pitch and its text ends textHeight lower.
    const PageCase cases[] = {
        {1000, 24, 20, 40},  // 40 rows end at 980; a 41st would end at 1004
        {980, 24, 20, 40},   // the last row ends exactly at the foot
        {979, 24, 20, 39},
        {1004, 24, 20, 41},  // as many rows as whole pitches fit, when the last one's text still does
        {30, 24, 20, 1},     // too short for any row: one a page all the same, so the printout moves on
    };
    // With a 30 high page, the first row would end at 24 + 20 = 44, yet one row is still expected.
    for (const PageCase& c : cases) {
        EXPECT_EQ(gridRowsPerPage(c.pageHeight, c.lineHeight, c.textHeight), c.rows)
            << "page " << c.pageHeight;
    }
}

struct GridCase {
    const char* what;
    // gridWindow picks its fields from this header's size.
    QStringList header;
};

class GridPrintout : public Printing, public ::testing::WithParamInterface<GridCase> {};

// The short page makes 300 rows run over at least three pages.
TEST_P(GridPrintout, RowsInOrderHeaderFirstOverWholePages) {
    SKIP_WITHOUT_PDFTOTEXT();
    main->Printer().setPageSize(kShortPage);
    TestGridWindow* w = gridWindow(GetParam().header, 300);
    main->Print1->trigger();
    ASSERT_EQ(printDialogs, 1);

    const StringGridModel& grid = w->grid();
    QStringList expected;
    // Blank lines are dropped here just as pagesOf drops them, and simplified() matches its
    // collapsing of spaces.
    for (int row = 0; row < grid.RowCount(); ++row) {
        const QString line = files::gridPrintLine(grid, row).simplified();
        if (!line.isEmpty()) expected << line;
    }
    // Taken from the same printer the printout used, so rowsPerPage matches what was printed.
    const GridPrintLayout layout = gridPrintLayout(main->Printer());
    const auto text = pdfText(pdfFile(), {"-layout"});
    ASSERT_TRUE(text && !text->isEmpty());
    const std::vector<QStringList> pages = pagesOf(*text);
    ASSERT_GE(pages.size(), 3u);
    QStringList printed;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // Only the last page may fall short of rowsPerPage.
        if (p + 1 < pages.size()) {
            EXPECT_EQ(pages[p].size(), layout.rowsPerPage) << "page " << p + 1;
        }
        printed += pages[p];
    }
    // Comparing joined strings makes a failure show the whole text side by side.
    EXPECT_EQ(printed.join('\n').toStdString(), expected.join('\n').toStdString());
    // Only the Leq grid has a fifth field, and only it produces numbers from 90.0 up.
    if (GetParam().header.size() == 5) {
        EXPECT_FALSE(text->contains("90.")) << "a Leq was printed";
    }
}

// Reads word boxes in points with pdftotext -bbox and checks each one against the printable area.
TEST_P(GridPrintout, EveryRowLiesWhollyInsideThePrintableArea) {
    SKIP_WITHOUT_PDFTOTEXT();
    main->Printer().setPageSize(kShortPage);
    gridWindow(GetParam().header, 300);
    main->btnPrint->click();
    // In points, the unit that pdftotext uses for its boxes.
    const QRectF area = main->Printer().pageLayout().paintRect(QPageLayout::Point);
    const GridPrintLayout layout = gridPrintLayout(main->Printer());
    // Turns the line height from device units into points. For example, 200 units at 1200 dpi make
    // 12 pt.
    const double pitch = layout.lineHeight * 72.0 / main->Printer().resolution();

    const auto html = pdfText(pdfFile(), {"-bbox"});
    ASSERT_TRUE(html && !html->isEmpty());
    // The page tags split the output, so part 0 is the text that comes before the first page.
    static const QRegularExpression page("<page width=\"[\\d.]+\" height=\"[\\d.]+\">");
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">");
    const QStringList pages = html->split(page);
    ASSERT_GE(pages.size(), 4);  // what precedes the first page, then three pages or more
    for (qsizetype p = 1; p < pages.size(); ++p) {
        double firstTop = -1;
        // Captures 1 to 4 are xMin, yMin, xMax and yMax.
        for (const auto& m : word.globalMatch(pages[p])) {
            const double top = m.captured(2).toDouble(), bottom = m.captured(4).toDouble();
            // The first word found on a page is taken as that page's first row.
            if (firstTop < 0) firstTop = top;
            EXPECT_GE(top, area.top()) << "page " << p;
            // Half a point of slack for rounding.
            EXPECT_LE(bottom, area.bottom() + 0.5) << "a row cut at the foot of page " << p;
            EXPECT_GE(m.captured(1).toDouble(), area.left());
            EXPECT_LE(m.captured(3).toDouble(), area.right());
        }
        // The first row of every page lies one line pitch below the top of the printable area.
        EXPECT_NEAR(firstTop, area.top() + pitch, pitch / 2) << "page " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, GridPrintout,
                         ::testing::Values(GridCase{"Table", kTableHeader}, GridCase{"Leq", kLeqHeader}),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.what; });

// ---- The program's own table and LEQ windows ----

// The printed pages of the active child, each as its lines with runs of spaces made one.
std::vector<QStringList> printActiveChild(TfrmMain& main, const QString& pdf) {
    // Returns no pages if pdftotext gives no text, so the page assertions that follow fail.
    main.Print1->trigger();
    const auto text = pdfText(pdf, {"-layout"});
    if (!text) return {};
    return pagesOf(*text);
}

TEST_F(Printing, TableWindowOpenedFromATextFilePrintsItsRowsOverWholePages) {
    SKIP_WITHOUT_PDFTOTEXT();
    main->Printer().setPageSize(kShortPage);
    // A graph's export: date, time and level. A 10-character date fills its field and runs into the
    // time; the row number and the level are followed by two spaces for each character they lack.
    QByteArray file;
    // The header as it reads once runs of spaces are collapsed.
    QStringList expected{"No Date Time Value"};
    for (int i = 1; i <= 120; ++i) {
        const QString time = QString("14:03:%1").arg(i % 60, 2, 10, QChar('0'));
        const QString level = QString::number(50.0 + i / 10.0, 'f', 1);
        file += ("05/03/2009\t" + time + "\t" + level + "\r\n").toLatin1();
        // For example, i = 1 gives "1 05/03/200914:03:01 50.1", and i = 60 has the time 14:03:00.
        expected << QString("%1 05/03/2009%2 %3").arg(i).arg(time, level);
    }
    QFile out(dir.filePath("night.txt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    main->OpenFile(out.fileName());
    QPointer<TfrmList> table;
    // Takes the table window from among the subwindows; if there are several, the last one is
    // kept.
    for (QMdiSubWindow* frame : main->ClientArea->subWindowList())
        if (auto* w = qobject_cast<TfrmList*>(frame->widget())) table = w;
    ASSERT_TRUE(table);
    activate(table);

    const std::vector<QStringList> pages = printActiveChild(*main, pdfFile());
    ASSERT_EQ(printDialogs, 1);
    ASSERT_GE(pages.size(), 2u);
    // The count comes from the main printer after the printout.
    const int rowsPerPage = gridPrintLayout(main->Printer()).rowsPerPage;
    QStringList printed;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p + 1 < pages.size()) {
            EXPECT_EQ(pages[p].size(), rowsPerPage) << "page " << p + 1;
        }
        printed += pages[p];
    }
    EXPECT_EQ(printed.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST_F(Printing, LeqWindowPrintsFourFieldsAndNoLeq) {
    SKIP_WITHOUT_PDFTOTEXT();
    // Opens the LEQ window, which must then exist in LEQWindow.
    main->LEQ1Click();
    ASSERT_TRUE(main->LEQWindow);
    TfrmLEQ& leq = *main->LEQWindow;
    // The Leq column holds values found nowhere else, so one printed would show.
    const struct {
        const char *time, *spl, *leq;
    } seconds[] = {{"14:15:10", "60.0", "91.1"}, {"14:15:11", "", ""}, {"14:15:12", "70.0", "92.2"}};
    // Row numbers run 1 to 3. The second second has no SPL and no Leq, so its printed line ends at
    // the time.
    int row = 0;
    for (const auto& s : seconds) {
        meter::LeqSecond second;
        second.row = ++row;
        second.dateText = "27 Mar 2026";
        second.timeText = s.time;
        second.splText = s.spl;
        second.leqText = s.leq;
        // The Leq is set as a number only when its text is not empty.
        if (!second.leqText.isEmpty()) second.leq = second.leqText.toFloat();
        leq.AddSecond(second);
    }
    activate(&leq);

    // The whole printout is expected on a single page.
    const std::vector<QStringList> pages = printActiveChild(*main, pdfFile());
    ASSERT_EQ(printDialogs, 1);
    // An 11-character date runs straight into the time.
    EXPECT_EQ(pages, (std::vector<QStringList>{{"No Date TIME SPL", "1 27 Mar 202614:15:10 60.0",
                                                "2 27 Mar 202614:15:11", "3 27 Mar 202614:15:12 70.0"}}));
}

// ---- The chart print ----

class ChartPrint : public Printing, public ::testing::WithParamInterface<int> {};

TEST_P(ChartPrint, CustomizeWithPagesHiddenThenPrintDialogThenPagesBack) {
    // Answers No to every confirmation while the chart prints.
    setConfirmSink([](const QString&, TButtons) { return TAnswer::No; });  // keep the template as it is
    TfrmGraph* w = graphWindow();
    PESGraph& chart = *w->PESGraph1;
    answerChartDialogs(chart, GetParam());
    main->Print1->trigger();
    // The customize dialog comes first with no tabs and all four pages off. The print dialog
    // follows with all four pages back on.
    EXPECT_EQ(chartDialogs, (std::vector<QString>{"customize 0 pages, allowed 0000",
                                                  "print on main printer, allowed 1111"}));
    // The Allow flags end up on again whichever answer the customize dialog got.
    EXPECT_TRUE(chart.AllowFontPage() && chart.AllowPage1() && chart.AllowPage2() &&
                chart.AllowSubsetsPage());
    // The chart no longer holds a printer after printing.
    EXPECT_EQ(chart.printer(), nullptr);
    // The chart's own print dialog runs through the dialog runner, not through the environment
    // hook.
    EXPECT_EQ(printDialogs, 0);

    // Graph Option shows every page again.
    chartDialogs.clear();
    // Graph Option then opens the customize dialog with all four tabs.
    w->Button1Click();
    EXPECT_EQ(chartDialogs, std::vector<QString>{"customize 4 pages, allowed 1111"});
}

// The same sequence of dialogs is expected whether customize is accepted or cancelled.
INSTANTIATE_TEST_SUITE_P(Answers, ChartPrint,
                         ::testing::Values(int(QDialog::Accepted), int(QDialog::Rejected)),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == QDialog::Accepted ? "Accepted" : "Cancelled";
                         });

// The chart's title must come out on one page of the PDF.
TEST_F(Printing, GraphWindowPrintsItsChart) {
    SKIP_WITHOUT_PDFTOTEXT();
    TfrmGraph* w = graphWindow();
    answerChartDialogs(*w->PESGraph1, QDialog::Rejected);
    main->btnPrint->click();
    const auto text = pdfText(pdfFile(), {"-layout"});
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains("Night noise by the road")) << text->toStdString();
    EXPECT_EQ(pagesOf(*text).size(), 1u);
}

// ---- The chart laid out for the page ----

// The box that holds every word matching the pattern.
QRectF spanOf(const PdfPage& page, const QRegularExpression& pattern) {
    // Starts null, is seeded by the first matching word and widened by each later one. If nothing
    // matches, it stays null.
    QRectF span;
    for (const PdfWord& word : page.words)
        if (pattern.match(word.text).hasMatch()) span = span.isNull() ? word.box : span.united(word.box);
    return span;
}

struct ChartPageCase {
    const char* what;
    std::function<void(QMdiSubWindow&)> arrange;
    QPageLayout::Orientation orientation;
};

void PrintTo(const ChartPageCase& c, std::ostream* os) {
    *os << c.what;
}

class ChartOnThePage : public Printing, public ::testing::WithParamInterface<ChartPageCase> {};

// Whatever the frame's size or state, the printed chart fills the page and keeps readable labels.
TEST_P(ChartOnThePage, FillsThePrintableAreaWhateverTheWindow) {
    SKIP_WITHOUT_PDFTOTEXT();
    TfrmGraph* w = graphWindow();
    // Sets the frame's size or state before printing.
    GetParam().arrange(*main->frameOf(w));
    main->Printer().setPageOrientation(GetParam().orientation);
    answerChartDialogs(*w->PESGraph1, QDialog::Rejected);
    main->Print1->trigger();

    const std::vector<PdfPage> pages = pdfWords(pdfFile());
    ASSERT_EQ(pages.size(), 1u);
    const PdfPage& page = pages.front();
    const QRectF area = main->Printer().pageLayout().paintRect(QPageLayout::Point);
    // The PDF page width must equal the full page width in points, which shows that the chosen
    // orientation was applied.
    EXPECT_NEAR(page.size.width(), main->Printer().pageLayout().fullRect(QPageLayout::Point).width(), 1);
    // The time axis's labels spread over the page's width, the level axis's over its height.
    const QRectF times = spanOf(page, QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$"));
    const QRectF levels = spanOf(page, QRegularExpression("^\\d+$"));
    EXPECT_GT(times.width(), 0.6 * area.width()) << "time labels " << times.width() << " of " << area.width();
    EXPECT_GT(levels.height(), 0.6 * area.height())
        << "level labels " << levels.height() << " of " << area.height();
    // Laid out as on a screen of the page's size, not blown up from a small window: the labels keep
    // a reading size (across the line, for the level axis's title too, which runs upwards).
    for (const PdfWord& word : page.words) {
        // The smaller side of a box is a word's height for horizontal and upward-running text
        // alike.
        const double size = std::min(word.box.width(), word.box.height());
        EXPECT_LT(size, 16) << word.text.toStdString() << " is " << size << " pt high";
    }
    // "." matches every word, so this is the box around all the ink.
    const QRectF all = spanOf(page, QRegularExpression("."));
    // One point of slack for rounding.
    EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(all)) << "ink outside the printable area";
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ChartOnThePage,
    ::testing::Values(
        ChartPageCase{"Large", [](QMdiSubWindow& f) { f.resize(860, 520); }, QPageLayout::Portrait},
        ChartPageCase{"Tiled", [](QMdiSubWindow& f) { f.resize(220, 150); }, QPageLayout::Portrait},
        ChartPageCase{"TiledLandscape", [](QMdiSubWindow& f) { f.resize(220, 150); }, QPageLayout::Landscape},
        ChartPageCase{"Minimised", [](QMdiSubWindow& f) { f.showMinimized(); }, QPageLayout::Portrait},
        ChartPageCase{"Maximised", [](QMdiSubWindow& f) { f.showMaximized(); }, QPageLayout::Landscape}),
    [](const ::testing::TestParamInfo<ChartPageCase>& info) { return info.param.what; });

// Prints a table, then a small chart, then the table again, and compares every word of the two
// table printouts.
TEST_F(Printing, TableAfterAChartPrintsAsBefore) {
    SKIP_WITHOUT_PDFTOTEXT();
    TestGridWindow* table = gridWindow(kTableHeader, 3);
    main->Print1->trigger();
    const std::vector<PdfPage> before = pdfWords(pdfFile());
    ASSERT_EQ(before.size(), 1u);
    ASSERT_FALSE(before.front().words.empty());
    // A 10-point line is as high as the font's ascent and descent at 10 points.
    const QFontMetricsF tenPoints(gridPrintFont(), &main->Printer());
    const double lineHeight =
        (tenPoints.ascent() + tenPoints.descent()) * 72.0 / main->Printer().resolution();
    EXPECT_NEAR(before.front().words.front().box.height(), lineHeight, 0.3);

    TfrmGraph* graph = graphWindow();
    // A small frame for the chart print that comes in between.
    main->frameOf(graph)->resize(220, 150);
    answerChartDialogs(*graph->PESGraph1, QDialog::Rejected);
    main->Print1->trigger();
    // Customize and then print.
    ASSERT_EQ(chartDialogs.size(), 2u);

    // Makes the table the active child again before the second table print.
    activate(table);
    main->Print1->trigger();
    const std::vector<PdfPage> after = pdfWords(pdfFile());
    ASSERT_EQ(after.size(), 1u);
    // Same word count, then the same text, height and position for each word.
    ASSERT_EQ(after.front().words.size(), before.front().words.size());
    for (std::size_t i = 0; i < before.front().words.size(); ++i) {
        const PdfWord &a = after.front().words[i], &b = before.front().words[i];
        EXPECT_EQ(a.text, b.text);
        // The same 10-point lines in the same places.
        EXPECT_NEAR(a.box.height(), b.box.height(), 0.05) << a.text.toStdString();
        EXPECT_NEAR(a.box.left(), b.box.left(), 0.05) << a.text.toStdString();
        EXPECT_NEAR(a.box.top(), b.box.top(), 0.05) << a.text.toStdString();
    }
}

}  // namespace
}  // namespace qm764::app::testing
