// Any text as a table's date and time cell and as a level cell, read in the short date, long time and
// number formats of several locales (Latin and other digits, AM/PM texts, month names). A date and
// time read is a chart time that decodes back to a day and a time; a number read is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/files/TextValues.h"
#include "platform/win/DateTimeValue.h"

namespace {

using namespace qm764::files;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

struct Readers {
    DateTimeReader dates;
    NumberReader numbers;
};

const std::vector<Readers>& readers() {
    static const std::vector<Readers> all = [] {
        std::vector<Readers> r;
        for (const QLocale& l :
             {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
              QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Arabic, QLocale::Egypt),
              QLocale(QLocale::Korean, QLocale::SouthKorea), QLocale(QLocale::Russian, QLocale::Russia)})
            r.push_back({DateTimeReader(l, 2026), NumberReader(l)});
        return r;
    }();
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A TAB, as between a table's date and time columns, splits the text into the two cells.
    const qsizetype tab = text.indexOf(u'\t');
    for (const Readers& r : readers()) {
        const std::optional<double> time =
            tab < 0 ? r.dates.read(text)
                    : r.dates.read(QStringView(text).left(tab), QStringView(text).mid(tab + 1));
        if (time) check(qm764::win::decodeDateTime(*time).has_value());
        if (const auto level = r.numbers.read(text)) check(std::isfinite(*level));
    }
    return 0;
}
