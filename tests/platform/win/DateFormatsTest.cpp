#include <gtest/gtest.h>

#include <QDate>

#include "platform/win/DateFormats.h"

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

}  // namespace
