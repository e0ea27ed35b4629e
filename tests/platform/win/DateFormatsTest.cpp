#include <gtest/gtest.h>

#include <QDate>
#include <QTime>
#include <utility>

#include "platform/win/DateFormats.h"

using qm764::win::longTimeFormat;
using qm764::win::shortDateFormat;
using qm764::win::shortDateText;

namespace {

TEST(ShortDateFormat, WidensATwoDigitYearOnly) {
    EXPECT_EQ(shortDateFormat(QLocale(QLocale::German, QLocale::Germany)), "dd.MM.yyyy");
    EXPECT_EQ(shortDateFormat(QLocale(QLocale::English, QLocale::UnitedStates)), "M/d/yyyy");
    const QLocale british(QLocale::English, QLocale::UnitedKingdom);
    EXPECT_EQ(shortDateFormat(british), british.dateFormat(QLocale::ShortFormat));
}

// Whatever the user's language and country, a date is written with its century, in the locale's digits.
TEST(ShortDateFormat, EveryLocaleWritesTheCentury) {
    const QDate date(1970, 1, 2);
    for (QLocale locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry)) {
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        EXPECT_TRUE(shortDateText(date, locale).contains(locale.toString(1970)))
            << locale.name().toStdString() << " " << shortDateFormat(locale).toStdString();
    }
}

// Times carry no zone: the zone goes with its brackets and with the comma or blanks that set it off,
// so no time reads "14:03:27 ()" or "14:03:27,".
TEST(LongTimeFormat, LeavesNothingOfTheZoneBehind) {
    // Qt puts a narrow no-break space before AP; compared as a blank.
    const auto blanked = [](QString s) { return s.replace(QChar(0x202F), u' '); };
    const std::pair<const char*, const char*> cases[] = {
        {"C", "HH:mm:ss"},         {"es_ES", "H:mm:ss"},          {"be_BY", "HH:mm:ss"},
        {"zh_TW", "Bh:mm:ss"},     {"my_MM", "HH:mm:ss"},         {"sq_AL", "h:mm:ss AP"},
        {"bg_BG", "H:mm:ss 'ч'."}, {"nds_DE", "'Klock' H.mm:ss"},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(blanked(longTimeFormat(QLocale(name))), QString::fromUtf8(format)) << name;
    for (const QLocale& locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyCountry)) {
        const QString time = locale.toString(QTime(14, 3, 27), longTimeFormat(locale));
        EXPECT_FALSE(time.contains("()") || time.contains("[]") || time.endsWith(u',') ||
                     time.back().isSpace() || time.front().isSpace())
            << locale.name().toStdString() << " " << time.toStdString();
    }
}

}  // namespace
