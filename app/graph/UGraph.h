// The graph window: one series of levels over time in a chart, the statistics of the whole series
// above it, two cursors A and B set with a two-thumb slider below it with the statistics between
// them, a read-out under the mouse, zoom, the drawing tools and, in the data logger's window, the
// list of data sets. Six kinds of window are made from it; they are told apart by the caption alone
// ("Real-Time Graph", "DataLogger", "Leq", "LEQ", a chart file's path, a table's caption).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>

#include "app/ChildHost.h"
#include "app/graph/SeriesStatistics.h"

class PESGraph;
class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableWidget;
class QToolBar;
class Tslider2;

inline const QString RealTimeGraphCaption = QStringLiteral("Real-Time Graph");
inline const QString DataLoggerCaption = QStringLiteral("DataLogger");

class TfrmGraph : public QWidget, public TChildCloseQuery {
    Q_OBJECT

public:
    // Builds the window in a frame of the main window's client area and shows it: FormCreate and
    // FormShow have run when this returns; the creator then sets the caption, the role's controls and
    // the chart. A window given another window as owner goes away with it, without a question.
    explicit TfrmGraph(TChildHost& host, QWidget* owner = nullptr);
    ~TfrmGraph() override;

    // Opens a chart file in a new window captioned with the file's full path, with its statistics.
    // A file that cannot be read, or is no chart file, throws qm764::app::ChartFileError and leaves
    // no window.
    static TfrmGraph* OpenChartFile(TChildHost& host, const QString& fileName);

    // Data-set list (shown in the data logger's window only)
    QFrame* pnlDataSets;
    QLabel* StaticText1;
    QTableWidget* Grid2;
    QMenu* PopupMenu1;
    QAction* ChangeDateTime1;
    QSplitter* Splitter2;

    QWidget* pnlRight;
    QSplitter* Splitter1;
    QWidget* pnlGraph;

    // Tool bar
    QToolBar* ToolBar1;
    QAction *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton9, *ToolButton13,
        *ToolButton8, *ToolButton6, *ToolButton7, *tbntSep3, *tbntClr, *ToolButton10, *ToolButton11,
        *ToolButton12;
    QActionGroup* ToolGroup;   // ToolButton4, ToolButton5, ToolButton9
    QActionGroup* ColorGroup;  // ToolButton6, ToolButton7
    QPushButton *UndoZoom, *Button1, *Button2, *bunCalLEQ;

    // Statistics of the whole series
    QFrame* pnlGraphStatistic;
    QLabel *Label1, *Label5, *Label12, *Label4, *Label9, *Label2, *Label3;
    QLineEdit *txtStartTime, *txtDataNo, *txtAvgAll, *txtMax, *txtMaxTime, *txtMin, *txtMinTime;
    QWidget* pnlSamplingRate;
    QComboBox* txtSamplingRate;

    QLabel* Panel12;  // the mouse read-out at the chart's top-left corner
    PESGraph* PESGraph1;

    // Cursors and the statistics between them
    QFrame* pnlStatistic;
    QFrame* pnlSlider;
    Tslider2* Slider1;
    QLabel *Label6, *Label7, *Label11, *Label8, *Label10;
    QLineEdit *txtCursorA, *txtCursorATime, *txtCursorB, *txtCursorBTime, *txtMaxAB, *txtMaxABTime, *txtMinAB,
        *txtMinABTime, *txtAvgAB;

    // Form events
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    // Runs whenever the chart has been laid out for a new size (a resize of the window, Tile, Cascade,
    // maximise, a splitter, the data-set list shown) or a new scale: only then does the plot area
    // stand where the next picture shows it.
    void FormResize();
    bool ChildCloseQuery() override { return FormCloseQuery(); }

    // Data-set list. Every change of its selection (a click, a key, a right-click, a screen reader)
    // shows the set of its top row.
    void Grid2Click();
    void ChangeDateTime1Click();
    // Highlights the row of the set the window now shows, without asking to show it again, so that
    // the highlight, the chart and what File > Save takes as the selected set agree.
    void markShownDataSet(int index);
    // Asks for a data-set list as wide as all its columns (never narrower than the user made it); the
    // window gives it that width wherever the chart's side keeps its readable width beside it.
    void showEveryDataSetColumn();

    // Tool bar
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton9Click();
    void ToolButton7Click();
    void ToolButton13Click();
    void tbntClrClick();
    void UndoZoomClick();
    void Button1Click();
    void Button2Click();
    void bunCalLEQClick();
    void txtSamplingRateChange();

    // Chart
    void PESGraph1Click();
    void PESGraph1MouseMove();
    void PESGraph1ZoomIn();
    void PESGraph1DataHotSpot(bool dblClick, int subsetIndex, int pointIndex);
    void PESGraph1CustomizeDlg();
    void pnlGraphResize();

    // Statistics and cursors
    void UpdateGraphStatistics();
    void UpdateCursorStatistics();
    void Slider1ValueChange1();
    // The slider over a series of that many points (range first, then the thumbs at a third and two
    // thirds), without moving the cursors: the caller runs Slider1ValueChange1 once when it wants them.
    void scaleSliderQuietly(int points);
    // Both cursors on the only point of a one-point series, where the slider's range 0 to 0 moves
    // none: its fields, lines and the fields between the cursors show that point.
    void showSinglePointCursors();

    // The series of subset 0 as the statistics read it, straight from the chart.
    qm764::graph::GraphSeries Series() const;
    // The frame in the main window's client area, or the window itself before it has one.
    QWidget* frameWindow();

    // The window's own client size, which Window > Cascade gives it.
    QSize sizeHint() const override;

signals:
    // A new selection in the data-set list and "Change Date & Time" name the zero-based data set; the
    // data logger's window shows it or corrects its start.
    void ShowDataSet(int index);
    void ChangeSetStart(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDataSets();
    void buildToolBar();
    void buildGraphStatistic();
    void buildStatistic();
    void connectHandlers();
    void redraw();
    void placeReadout();
    void placeSlider();
    // Range first, then the thumbs, so no thumb ever names a point the chart does not hold.
    void scaleSlider(int points);
    void setSamplingRateText(const QString& text);
    void showCursors(const qm764::graph::CursorUpdate& cursors);
    int selectedDataSet() const;
    // The least size at which the chart stays readable and every field and tool stands whole; a smaller
    // window scrolls.
    QSize readableSize() const;
    // What the data-set list needs at the least, its splitter's handle included; nothing while hidden.
    QSize dataSetsShare() const;

    TChildHost& host_;
    TProgramState& state_;
    QPointer<QMdiSubWindow> frame_;
    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr;
    // The blocks of statistics fields of pnlGraphStatistic and pnlStatistic, each at its natural width.
    std::array<QWidget*, 2> fieldBlocks_{};
    bool laidOut_ = false;   // every panel exists: the readable size can be worked out
    int statisticHeight_;    // of the cursor panel, as the user last left it
    int dataSetsWidth_ = 0;  // the data-set list's, as its columns or the user last asked (0: its hint)
    // FormShow checks Color to show it, without recolouring a chart that a file drew monochrome.
    bool showingColor_ = false;
    bool markingShownSet_ = false;
};
