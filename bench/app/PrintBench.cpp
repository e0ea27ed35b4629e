// What File > Print costs for a full day of LEQ seconds: 86,400 rows of the LEQ table printed to a
// PDF file at the printer's high resolution. Aim: under 10 s.
// Run with QT_QPA_PLATFORM=offscreen on a machine without a display.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTime>

#include "app/GridPrintout.h"
#include "app/files/StringGridModel.h"

using namespace qm764;

namespace {

constexpr int kDaySeconds = 86400;

std::unique_ptr<files::StringGridModel> leqDay() {
    auto grid = std::make_unique<files::StringGridModel>(QStringList{"No", "Date", "TIME", "SPL", "Leq"});
    for (int s = 0; s < kDaySeconds; ++s) {
        const QString spl = QString::number(45.0 + (s % 400) / 10.0, 'f', 1);
        const QString leq = QString::number(60.0 + (s % 90) / 10.0, 'f', 1);
        grid->appendRow(QStringList{"13/12/2026", QTime(0, 0).addSecs(s).toString("HH:mm:ss"), spl, leq});
    }
    return grid;
}

void BM_PrintLeqDayToPdf(benchmark::State& state) {
    const auto grid = leqDay();
    QTemporaryDir dir;
    const QString file = dir.filePath("leq.pdf");
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageSize(QPageSize(QPageSize::A4));
        if (!app::printGrid(printer, *grid)) state.SkipWithError("the print job did not begin");
        const int perPage = app::gridPrintLayout(printer).rowsPerPage;
        pages = (grid->RowCount() + perPage - 1) / perPage;
    }
    state.counters["rows"] = grid->RowCount();
    state.counters["pages"] = pages;
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_PrintLeqDayToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
