// The chart's customisation dialog. Pages: "General" (titles, axis labels, grid, viewing style,
// legend), "Colors", "Subsets" (labels, colours, line types) and "Font"; the chart's AllowPage1,
// AllowPage2, AllowSubsetsPage and AllowFontPage leave pages out.
#pragma once

#include <QDialog>
#include <vector>

#include "platform/chart/ChartState.h"

class PESGraph;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace qm764::chart {

class PECustomizeDialog : public QDialog {
    Q_OBJECT

public:
    explicit PECustomizeDialog(const PESGraph& chart, QWidget* parent = nullptr);

    // Writes what the dialog shows into the chart.
    void applyTo(PESGraph& chart) const;

    struct SubsetRow {
        QLineEdit* label;
        QPushButton* color;
        QComboBox* lineType;
    };

    QTabWidget* tabs = nullptr;
    QLineEdit* mainTitle = nullptr;
    QLineEdit* subTitle = nullptr;
    QLineEdit* xAxisLabel = nullptr;
    QLineEdit* yAxisLabel = nullptr;
    QComboBox* gridStyle = nullptr;
    QComboBox* viewingStyle = nullptr;
    QCheckBox* showLegend = nullptr;
    QCheckBox* showGraphAnnotations = nullptr;
    std::vector<std::pair<QPushButton*, std::uint32_t ChartSettings::*>> colorButtons;
    std::vector<SubsetRow> subsetRows;
    QFontComboBox* fontFamily = nullptr;
    QSpinBox* fontSize = nullptr;
    bool fontChosen = false;

private:
    QWidget* generalPage();
    QWidget* colorsPage();
    QWidget* subsetsPage(const PESGraph& chart);
    QWidget* fontPage();

    ChartSettings settings_;
};

// Colour buttons keep their colour as a property so the dialog reads back what the user picked.
inline constexpr const char* kColorProperty = "peColor";

}  // namespace qm764::chart
