/*
 * Builds the customisation dialog from a copy of the chart's settings, with one tab per allowed
 * page, and writes the user's choices back through applyTo. Each page creates its widgets and
 * keeps pointers to them in public members. A page left out leaves its pointers null and its lists
 * empty; applyTo checks for this, so settings belonging to hidden pages keep the chart's current
 * values. Colour buttons carry their packed colour in a property, which both the picker and
 * applyTo read. Subset rows are read from the chart and written back to it by index.
 */
#include "platform/chart/PECustomizeDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/chart/PEColors.h"
#include "platform/chart/PESGraph.h"

namespace qm764::chart {

namespace {

// Only this many subsets get a row; later subsets keep their styles.
constexpr int kMaxSubsetRows = 32;
// The sample size in device-independent pixels, also used as the icon size of every colour button.
constexpr QSize kSwatchSize(28, 14);

// The colour's sample, for the button's icon: a style draws a button's face with shades of its own
// (a red face came out pink), but an icon as it is.
QIcon swatch(const QColor& color) {
    // The pixmap is made at the application's pixel ratio so the sample stays sharp: at ratio 2 it
    // is 56 by 28 device pixels.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap sample(kSwatchSize * ratio);
    sample.setDevicePixelRatio(ratio);
    sample.fill(color);
    // A frame, so that a sample as pale as the button still shows its edge.
    QPainter frame(&sample);
    // Width 0 is a cosmetic pen, one device pixel wide at any ratio.
    frame.setPen(QPen(QColor(0x80, 0x80, 0x80), 0));
    // Shrinking by one device pixel keeps the right and bottom edges inside the pixmap: at ratio 2
    // the frame ends at 27.5 by 13.5.
    frame.drawRect(QRectF(QPointF(0, 0), QSizeF(kSwatchSize)).adjusted(0, 0, -1.0 / ratio, -1.0 / ratio));
    // Painting has to end before the pixmap is turned into an icon.
    frame.end();
    return QIcon(sample);
}

void showColor(QPushButton* b, std::uint32_t c) {
    // The property is the stored value that colorOf and the picker read back; the text and icon
    // only display it.
    b->setProperty(kColorProperty, QVariant::fromValue(uint(c)));
    // Alpha 0 shows "Automatic" with no sample; any other colour shows its #rrggbb name and a
    // sample.
    const bool automatic = PEalpha(c) == 0;
    b->setText(automatic ? QStringLiteral("Automatic") : toQColor(c).name());
    b->setIcon(automatic ? QIcon() : swatch(toQColor(c)));
    b->setIconSize(kSwatchSize);
}

QPushButton* colorButton(QWidget* parent, std::uint32_t c) {
    auto* b = new QPushButton(parent);
    showColor(b, c);
    // The button is the connection's context object, so the connection ends when the button is
    // destroyed.
    QObject::connect(b, &QPushButton::clicked, b, [b] {
        QColorDialog dlg(toQColor(std::uint32_t(b->property(kColorProperty).toUInt())), b);
        // When the picker is accepted, alpha is forced to 255, so a colour the user picks is never
        // read as "automatic".
        if (PESGraph::runDialog(dlg) == QDialog::Accepted)
            showColor(b, fromQColor(dlg.currentColor()) | 0xFF000000u);
    });
    return b;
}

std::uint32_t colorOf(const QPushButton* b) {
    return std::uint32_t(b->property(kColorProperty).toUInt());
}

// AT-SPI names a combo box by its text; the list it pops up, which takes the focus, carries `name`.
QComboBox* combo(QWidget* parent, const QString& name, const QStringList& items, int current) {
    auto* c = new QComboBox(parent);
    c->view()->setAccessibleName(name);
    c->addItems(items);
    // A stored value out of range selects the nearest end: a gridStyle of 7 with five items
    // selects "None", index 4.
    c->setCurrentIndex(std::clamp(current, 0, int(items.size()) - 1));
    return c;
}

// The position in this list is used as the line-type value both when reading the chart and when
// writing back.
const QStringList kLineTypes = {"Thin solid",   "Dash",         "Dot",        "Dash dot",
                                "Dash dot dot", "Medium solid", "Thick solid"};

}  // namespace

PECustomizeDialog::PECustomizeDialog(const PESGraph& chart, QWidget* parent)
    : QDialog(parent), settings_(chart.state().settings) {
    setWindowTitle(tr("Customization"));
    auto* layout = new QVBoxLayout(this);
    tabs = new QTabWidget(this);
    layout->addWidget(tabs);
    // A page not added builds no widgets, so its pointers stay null and applyTo leaves its
    // settings alone.
    if (settings_.allowPage1) tabs->addTab(generalPage(), tr("General"));
    if (settings_.allowPage2) tabs->addTab(colorsPage(), tr("Colors"));
    if (settings_.allowSubsetsPage) tabs->addTab(subsetsPage(chart), tr("Subsets"));
    if (settings_.allowFontPage) tabs->addTab(fontPage(), tr("Font"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QWidget* PECustomizeDialog::generalPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    mainTitle = new QLineEdit(settings_.mainTitle, page);
    subTitle = new QLineEdit(settings_.subTitle, page);
    xAxisLabel = new QLineEdit(settings_.xAxisLabel, page);
    yAxisLabel = new QLineEdit(settings_.yAxisLabel, page);
    // The combo's index is written back as the setting value: grid style 0 to 4, viewing style 0
    // or 1.
    gridStyle = combo(page, tr("Grid"), {tr("Thin"), tr("Thick"), tr("Dot"), tr("Dash"), tr("None")},
                      settings_.gridStyle);
    viewingStyle = combo(page, tr("Viewing style"), {tr("Color"), tr("Monochrome")}, settings_.viewingStyle);
    showLegend = new QCheckBox(tr("Show legend"), page);
    showLegend->setChecked(settings_.showLegend);
    showGraphAnnotations = new QCheckBox(tr("Show annotations"), page);
    showGraphAnnotations->setChecked(settings_.showGraphAnnotations);
    form->addRow(tr("Main title"), mainTitle);
    form->addRow(tr("Subtitle"), subTitle);
    form->addRow(tr("X axis label"), xAxisLabel);
    form->addRow(tr("Y axis label"), yAxisLabel);
    form->addRow(tr("Grid"), gridStyle);
    form->addRow(tr("Viewing style"), viewingStyle);
    form->addRow(showLegend);
    form->addRow(showGraphAnnotations);
    return page;
}

QWidget* PECustomizeDialog::colorsPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // Pointers to members let one loop build every colour button, and let applyTo write each one
    // back without code per colour.
    const std::pair<QString, std::uint32_t ChartSettings::*> entries[] = {
        {tr("Desk"), &ChartSettings::deskColor},
        {tr("Graph background"), &ChartSettings::graphBackColor},
        {tr("Text"), &ChartSettings::textColor},
        {tr("X axis"), &ChartSettings::xAxisColor},
        {tr("Y axis"), &ChartSettings::yAxisColor},
        {tr("Grid"), &ChartSettings::gridColor},
        {tr("Annotations"), &ChartSettings::annotationColor},
    };
    for (const auto& [name, member] : entries) {
        QPushButton* b = colorButton(page, settings_.*member);
        // Each button is kept with the setting it edits; applyTo walks this list.
        colorButtons.emplace_back(b, member);
        form->addRow(name, b);
    }
    return page;
}

QWidget* PECustomizeDialog::subsetsPage(const PESGraph& chart) {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    // With 40 subsets, only subsets 0 to 31 get a row.
    const int rows = std::min(chart.Subsets(), kMaxSubsetRows);
    for (int i = 0; i < rows; ++i) {
        auto* row = new QWidget(page);
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // Each row starts from the chart's current subset style, not from the settings copy.
        SubsetRow r{new QLineEdit(chart.SubsetLabels(i), row), colorButton(row, chart.SubsetColors(i)),
                    combo(row, tr("Subset %1 line").arg(i + 1), kLineTypes, chart.SubsetLineTypes(i))};
        // The row's caption names the row, not the fields in it: the label field takes the focus first.
        r.label->setAccessibleName(tr("Subset %1").arg(i + 1));
        h->addWidget(r.label);
        h->addWidget(r.color);
        h->addWidget(r.lineType);
        subsetRows.push_back(r);
        form->addRow(tr("Subset %1").arg(i + 1), row);
    }
    return page;
}

QWidget* PECustomizeDialog::fontPage() {
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    fontFamily = new QFontComboBox(page);
    // With an empty family the combo keeps its own default font, which does not count as a choice.
    if (!settings_.fontFamily.isEmpty()) fontFamily->setCurrentFont(QFont(settings_.fontFamily));
    // AT-SPI names a combo box by its text; the edit field and the list, which take the focus, carry the
    // name.
    fontFamily->lineEdit()->setAccessibleName(tr("Font"));
    fontFamily->view()->setAccessibleName(tr("Font"));
    // Connected after the preset above, so the preset is not taken as the user's choice. Any later
    // change marks one.
    connect(fontFamily, &QFontComboBox::currentFontChanged, this, [this] { fontChosen = true; });
    fontSize = new QSpinBox(page);
    // A stored percent outside 10 to 1000 is clamped by the spin box: 5 shows as 10 and is written
    // back as 10.
    fontSize->setRange(10, 1000);
    fontSize->setSuffix(QStringLiteral(" %"));
    fontSize->setValue(settings_.fontSizePercent);
    form->addRow(tr("Font"), fontFamily);
    form->addRow(tr("Size"), fontSize);
    return page;
}

void PECustomizeDialog::applyTo(PESGraph& chart) const {
    // Starting from the chart's current settings lets every field the dialog has no widget for
    // pass through unchanged.
    ChartSettings s = chart.state().settings;
    // The General page's widgets are created together, so mainTitle stands for all of them.
    if (mainTitle) {
        s.mainTitle = mainTitle->text();
        s.subTitle = subTitle->text();
        s.xAxisLabel = xAxisLabel->text();
        s.yAxisLabel = yAxisLabel->text();
        s.gridStyle = gridStyle->currentIndex();
        s.viewingStyle = viewingStyle->currentIndex();
        s.showLegend = showLegend->isChecked();
        s.showGraphAnnotations = showGraphAnnotations->isChecked();
    }
    // This list is empty when the Colors page was left out.
    for (const auto& [button, member] : colorButtons) s.*member = colorOf(button);
    if (fontFamily) {
        // An untouched font box keeps "the application's font".
        if (fontChosen) s.fontFamily = fontFamily->currentFont().family();
        s.fontSizePercent = fontSize->value();
    }
    // Settings go in before the subset styles, one setter call per field of each row.
    chart.setSettings(s);
    for (std::size_t i = 0; i < subsetRows.size(); ++i) {
        chart.setSubsetLabels(int(i), subsetRows[i].label->text());
        chart.setSubsetColors(int(i), colorOf(subsetRows[i].color));
        chart.setSubsetLineTypes(int(i), subsetRows[i].lineType->currentIndex());
    }
}

}  // namespace qm764::chart
