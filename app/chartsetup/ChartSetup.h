// Setting up charts and reading and writing chart files (.ghf): a 32-bit little-endian length N,
// then the N bytes of the chart state block; bytes after the block are ignored.
//
// The chart template is the chart file "template/graph.ghf" in the program's data folder (the user's,
// since the program writes it and an installed program's folder is read-only). A new chart takes
// the template's look; the program always imposes the subsets, points, clearing, both scales, the
// seconds and milliseconds of the time axis, no data labels, working axis 0 and clickable annotations.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

#include "platform/chart/ChartState.h"

class PESGraph;

namespace qm764::app {

// A chart file that cannot be opened, created, read or written; what() is the text shown to the user.
class ChartFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr float kLevelMin = 30.0f;
inline constexpr float kLevelMax = 130.0f;
inline constexpr double kNullLevel = 9999.0;

// The template in a data folder; an empty dataDir here and in InitChart means the program's own
// (win::programDataFolder).
QString templatePath(const QString& dataDir = QString());

// TfrmMain::InitChart: a newly created chart, with the template when there is one.
void InitChart(PESGraph& chart, int subsets, int points, double xMin, double xMax, float yMin, float yMax,
               const QString& dataDir = QString());
// TfrmMain::ResetChart: data layout and scales of a chart that already shows data; the look stays.
void ResetChart(PESGraph& chart, int subsets, int points, double xMin, double xMax, float yMin, float yMax);
// The redraw after every change of a chart.
void RedrawChart(PESGraph& chart);

// TfrmMain::StoreChartFile: writes the chart as a chart file, replacing one of that name.
void StoreChartFile(const PESGraph& chart, const QString& fileName);
// The chart template: the chart's look as a chart file, without its points and marks. Every chart set
// up later reads the template, and would otherwise read the saved chart's points only to drop them.
// The cursor lines keep their line style; where they stand and what they say stay behind.
void StoreChartTemplate(const PESGraph& chart, const QString& fileName);
// TfrmMain::LoadChartFile: replaces the chart's state with the file's. A file that cannot be read whole
// throws and changes nothing; returns whether the chart took the block.
bool LoadChartFile(PESGraph& chart, const QString& fileName);

// The reason given with the name of a file that is too short for its length field, or whose block
// the chart does not understand.
inline constexpr char16_t kNotAChartFile[] = u"It is not a chart file.";
// "Cannot read file ... It is not a chart file.", naming the file.
QString notAChartFile(const QString& fileName);

// The file layout alone.
QByteArray readGraphFile(const QString& fileName);
// A chart file read and decoded, for a chart not made yet; a block the chart would refuse throws.
chart::ChartState readChartFile(const QString& fileName);
void writeGraphFile(const QString& fileName, const QByteArray& block);

}  // namespace qm764::app
