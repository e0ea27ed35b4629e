// PESGraph: the chart widget every graph window stands on. It keeps the whole chart in a ChartState and
// draws it with QCustomPlot. Property writes only change the state; the drawn image follows on the
// actions: sgResetImage rebuilds the image from the state, sgInvalidateImage only repaints it.
//
// Indexed writes take the subset index first and the point index second. An index of -1 clears in bulk:
// subset -1 fills the whole array (every subset and point) with the value, point -1 fills every point
// of that subset. Writes outside the layout are dropped; reads outside it give 0.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "platform/chart/ChartState.h"
#include "platform/chart/PEVocabulary.h"

class QCustomPlot;
class QCPAbstractPlottable;
class QCPRange;
class QCPTextElement;
class QDialog;
class QPrinter;
class QRubberBand;
class QScrollBar;

namespace qm764::chart {
class Overlay;
}

#define PE_PROPERTY(Type, Name, field)                \
    Type Name() const {                               \
        return state_.settings.field;                 \
    }                                                 \
    void set##Name(Type v) {                          \
        state_.settings.field = fitted(std::move(v)); \
    }

class PESGraph : public QWidget {
    Q_OBJECT

public:
    explicit PESGraph(QWidget* parent = nullptr);
    ~PESGraph() override;

    // Data layout and values.
    int Subsets() const { return state_.data.subsets; }
    void setSubsets(int n);
    int Points() const { return state_.data.points; }
    void setPoints(int n);
    double XDataII(int s, int p) const;
    void setXDataII(int s, int p, double v);
    float YData(int s, int p) const;
    void setYData(int s, int p, float v);
    double YDataII(int s, int p) const { return double(YData(s, p)); }
    void setYDataII(int s, int p, double v) { setYData(s, p, float(v)); }
    // Bulk writes and reads in array order (subset by subset); `count` values at most.
    void setXDataBulk(const double* values, qsizetype count);
    void setYDataBulk(const float* values, qsizetype count);
    void xDataBulk(double* out, qsizetype count) const;
    void yDataBulk(float* out, qsizetype count) const;

    PE_PROPERTY(bool, PrepareImages, prepareImages)
    PE_PROPERTY(bool, SubsetByPoint, subsetByPoint)
    PE_PROPERTY(bool, UsingXDataII, usingXDataII)
    PE_PROPERTY(double, NullDataValueY, nullDataValueY)
    PE_PROPERTY(int, ManualScaleControlX, manualScaleControlX)
    PE_PROPERTY(int, ManualScaleControlY, manualScaleControlY)
    PE_PROPERTY(double, ManualMinX, manualMinX)
    PE_PROPERTY(double, ManualMaxX, manualMaxX)
    PE_PROPERTY(double, ManualMinY, manualMinY)
    PE_PROPERTY(double, ManualMaxY, manualMaxY)
    PE_PROPERTY(int, DateTimeMode, dateTimeMode)
    PE_PROPERTY(bool, DateTimeShowSeconds, dateTimeShowSeconds)
    PE_PROPERTY(bool, DateTimeMilliSeconds, dateTimeMilliSeconds)
    PE_PROPERTY(QString, MainTitle, mainTitle)
    PE_PROPERTY(QString, SubTitle, subTitle)
    PE_PROPERTY(QString, XAxisLabel, xAxisLabel)
    PE_PROPERTY(QString, YAxisLabel, yAxisLabel)
    PE_PROPERTY(std::uint32_t, DeskColor, deskColor)
    PE_PROPERTY(std::uint32_t, GraphBackColor, graphBackColor)
    PE_PROPERTY(std::uint32_t, TextColor, textColor)
    PE_PROPERTY(std::uint32_t, XAxisColor, xAxisColor)
    PE_PROPERTY(std::uint32_t, YAxisColor, yAxisColor)
    PE_PROPERTY(std::uint32_t, GridColor, gridColor)
    PE_PROPERTY(std::uint32_t, AnnotationColor, annotationColor)
    PE_PROPERTY(int, GridStyle, gridStyle)
    PE_PROPERTY(int, ViewingStyle, viewingStyle)
    PE_PROPERTY(bool, ShowLegend, showLegend)
    PE_PROPERTY(QString, FontFamily, fontFamily)
    PE_PROPERTY(int, FontSizePercent, fontSizePercent)
    PE_PROPERTY(int, WorkingAxis, workingAxis)
    PE_PROPERTY(bool, AllowPopup, allowPopup)
    PE_PROPERTY(bool, NoHelp, noHelp)
    PE_PROPERTY(int, AllowZooming, allowZooming)
    PE_PROPERTY(bool, ScrollingHorzZoom, scrollingHorzZoom)
    PE_PROPERTY(bool, ScrollingVertZoom, scrollingVertZoom)
    PE_PROPERTY(int, AllowDataLabels, allowDataLabels)
    PE_PROPERTY(bool, AllowCustomization, allowCustomization)
    PE_PROPERTY(bool, AllowPage1, allowPage1)
    PE_PROPERTY(bool, AllowPage2, allowPage2)
    PE_PROPERTY(bool, AllowSubsetsPage, allowSubsetsPage)
    PE_PROPERTY(bool, AllowFontPage, allowFontPage)
    PE_PROPERTY(bool, ShowVertLineAnnotations, showVertLineAnnotations)
    PE_PROPERTY(bool, AllowVertLineAnnotHotSpots, allowVertLineAnnotHotSpots)
    PE_PROPERTY(int, LineAnnotationTextSize, lineAnnotationTextSize)
    PE_PROPERTY(bool, ShowGraphAnnotations, showGraphAnnotations)
    PE_PROPERTY(bool, AllowGraphAnnotHotSpots, allowGraphAnnotHotSpots)
    PE_PROPERTY(int, GraphAnnotationTextSize, graphAnnotationTextSize)
    PE_PROPERTY(bool, AllowDataHotSpots, allowDataHotSpots)

    // 1 arrow, 2 text beam, 0 cross hair; any other value keeps the cursor given by the QCursor overload.
    int ArrowCursor() const { return state_.settings.arrowCursor; }
    void setArrowCursor(int v);
    void setArrowCursor(const QCursor& cursor);

    // Per-subset look.
    QString SubsetLabels(int i) const;
    void setSubsetLabels(int i, const QString& v);
    std::uint32_t SubsetColors(int i) const;
    void setSubsetColors(int i, std::uint32_t v);
    int SubsetLineTypes(int i) const;
    void setSubsetLineTypes(int i, int v);

    // Vertical-line annotations.
    double VertLineAnnotation(int i) const;
    void setVertLineAnnotation(int i, double x);
    QString VertLineAnnotationText(int i) const;
    void setVertLineAnnotationText(int i, const QString& v);
    int VertLineAnnotationType(int i) const;
    void setVertLineAnnotationType(int i, int v);
    std::uint32_t VertLineAnnotationColor(int i) const;
    void setVertLineAnnotationColor(int i, std::uint32_t v);

    // Graph annotations.
    double GraphAnnotationX(int i) const;
    void setGraphAnnotationX(int i, double v);
    double GraphAnnotationY(int i) const;
    void setGraphAnnotationY(int i, double v);
    int GraphAnnotationType(int i) const;
    void setGraphAnnotationType(int i, int v);
    QString GraphAnnotationText(int i) const;
    void setGraphAnnotationText(int i, const QString& v);
    std::uint32_t GraphAnnotationColor(int i) const;
    void setGraphAnnotationColor(int i, std::uint32_t v);

    // Actions.
    int PEnarg1() const { return narg1_; }
    void setPEnarg1(int v) { narg1_ = v; }
    int PEnarg2() const { return narg2_; }
    void setPEnarg2(int v) { narg2_ = v; }
    int PEactions() const { return lastAction_; }
    void setPEactions(int action);

    int DialogResult() const { return dialogResult_; }
    QPoint PropLastMousePoint() const { return lastMouse_; }
    // The plotting rectangle in chart pixels, edges included (right and bottom are the last columns).
    QRect PropPlotRect() const;
    // direction 0: pixel (x, y) to graph values (xValue, yValue); 1: graph values to pixel.
    void convertPoint(int direction, int& x, int& y, double& xValue, double& yValue) const;
    bool isZoomed() const { return zoomX_.has_value() || zoomY_.has_value(); }

    // Whole state, for the state block, the customisation dialog and tests.
    const qm764::chart::ChartState& state() const { return state_; }
    void setSettings(const qm764::chart::ChartSettings& s) {
        state_.settings = s;
        state_.settings.fitTexts();
    }
    void setSubsetStyles(std::vector<qm764::chart::SubsetStyle> styles);
    QByteArray storeState() const;
    // Replaces the state with a block's; a block that is not understood leaves the chart as it was.
    bool loadState(QByteArrayView block);
    // Replaces the state with one already decoded from a block (decodeChartState).
    void adoptState(qm764::chart::ChartState state);

    // Paints the chart onto a printer, fitted to the page.
    void printTo(QPrinter& printer);
    // The printer the print dialog (sgPrintDialog) starts from and prints on, so a printer the program
    // has set up serves charts too; none: a fresh one each time. The caller keeps it alive while set.
    void setPrinter(QPrinter* printer) { printer_ = printer; }
    QPrinter* printer() const { return printer_; }
    // The image as it stands (what the last sgResetImage built), at the widget's size.
    QImage currentImage() const;
    // True when subset s is drawn in point order through the slower path (its x is not increasing).
    bool drawsInIndexOrder(int s) const;
    QCustomPlot* plot() const { return plot_; }

    // Modal dialogs run through this; tests put in a runner that answers without a screen.
    using DialogRunner = std::function<int(QDialog&)>;
    static void setDialogRunner(DialogRunner runner);
    static int runDialog(QDialog& dialog);

signals:
    void OnClick();
    void OnMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnZoomIn();
    void OnDataHotSpot(bool dblClick, int subsetIndex, int pointIndex);
    void OnGraphAnnotHotSpot(int index);
    void OnVertLineAnnotHotSpot(int index);
    void OnCustomizeDlg();
    // The chart has been laid out for its size on screen: the plot rectangle (PropPlotRect) and the
    // pixel-to-value conversion now hold for what it shows next. A resize of the window that holds the
    // chart comes before this, so what follows the plot area waits for it.
    void laidOut();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What a property setter stores: texts held to what a state block carries, the rest as given.
    template <class T>
    static T fitted(T v) {
        return v;
    }
    static QString fitted(QString v) {
        return qm764::chart::fittedText(std::move(v), qm764::chart::kMaxTextLength);
    }

    void reinit();
    void resetImage();
    void dropLegend();
    void removePlottable(QCPAbstractPlottable* p);
    void syncLook();
    void syncData();
    void syncRanges();
    void rebuildSubset(int s);
    bool isNullPoint(std::size_t k) const;
    void computeAutoRanges();
    void applyRange(bool horizontal, const QCPRange& r);
    void updateScrollBars();
    void scrollBarMoved(bool horizontal, int value);
    void undoZoom();
    void customize();
    void printDialog();

    // Mouse.
    void mousePressed(QMouseEvent* e);
    void mouseMoved(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e);
    void mouseDoubleClicked(QMouseEvent* e);
    bool takeHotSpot(QPoint pos, bool dblClick);
    void showPopup(QPoint globalPos);
    void zoomTo(QRect pixels);

    qm764::chart::SubsetStyle& subsetStyle(int i);
    qm764::chart::VertLineAnnotation* vertLine(int i, bool create);
    qm764::chart::GraphAnnotation* graphAnnotation(int i, bool create);
    const qm764::chart::VertLineAnnotation* vertLine(int i) const;
    const qm764::chart::GraphAnnotation* graphAnnotation(int i) const;

    qm764::chart::ChartState state_;
    QCustomPlot* plot_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    QRubberBand* band_ = nullptr;
    qm764::chart::Overlay* overlay_ = nullptr;
    QCPTextElement* title_ = nullptr;
    QCPTextElement* subTitle_ = nullptr;
    std::vector<QCPAbstractPlottable*> plottables_;
    std::vector<bool> indexOrder_;

    bool dataDirty_ = true;
    // What syncLook last applied; the look is applied again only when it changed.
    bool lookDirty_ = true;
    qm764::chart::ChartSettings appliedSettings_;
    std::vector<qm764::chart::SubsetStyle> appliedStyles_;
    double autoMinX_ = 0, autoMaxX_ = 1, autoMinY_ = 0, autoMaxY_ = 1;
    bool haveAuto_ = false;
    bool autoDirty_ = true;
    double baseMinX_ = 0, baseMaxX_ = 1, baseMinY_ = 0, baseMaxY_ = 1;
    std::optional<std::pair<double, double>> zoomX_, zoomY_;
    bool scrolling_ = false;

    int narg1_ = 0, narg2_ = 0, lastAction_ = -1, dialogResult_ = 0;
    QPoint lastMouse_;
    QPoint pressPos_;
    bool pressed_ = false, dragging_ = false;
    QCursor customCursor_;
    QPrinter* printer_ = nullptr;
};

#undef PE_PROPERTY
