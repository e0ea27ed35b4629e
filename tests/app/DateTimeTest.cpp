/*
 * Tests the date-and-time dialog. It checks the dialog's layout and that every visible widget has
 * an accessible name. configureDateTime must set both pickers to a given moment to the second, and
 * the date picker must show four-digit years under any default locale. askDateTime is run with a
 * callback armed beforehand through answerNextModal: OK hands back the pickers' values, and every
 * exit leaves the result code to tell how the dialog closed. pickerTimeFormat is checked across
 * several locales.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <functional>
#include <utility>

#include "AnswerModal.h"
#include "app/UDateTime.h"

using namespace qm764::app;
using qm764::app::testing::answerNextModal;

namespace {

TEST(TfrmDateTime, Layout) {
    TfrmDateTime dialog;
    EXPECT_EQ(dialog.windowTitle(), "Date Time");
    EXPECT_EQ(dialog.size(), QSize(236, 175));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.font().family(), "Tahoma");
    EXPECT_EQ(dialog.font().pixelSize(), 10);
    EXPECT_EQ(dialog.Label1->text(), "Label1");
    EXPECT_EQ(dialog.Label1->pos(), QPoint(24, 18));
    EXPECT_EQ(dialog.Label2->text(), "is not valid, Please correct it.");
    EXPECT_EQ(dialog.Label2->pos(), QPoint(24, 42));
    EXPECT_EQ(dialog.DatePicker->geometry(), QRect(12, 72, 103, 20));
    EXPECT_EQ(dialog.TimePicker->geometry(), QRect(132, 72, 97, 20));
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(30, 126, 56, 19));
    EXPECT_EQ(dialog.BitBtn1->text(), "OK");
    EXPECT_TRUE(dialog.BitBtn1->isDefault());
    EXPECT_EQ(dialog.BitBtn2->geometry(), QRect(120, 126, 56, 19));
    EXPECT_EQ(dialog.BitBtn2->text(), "Cancel");
    // The time picker shows seconds.
    EXPECT_TRUE(dialog.TimePicker->displayFormat().contains("ss"));
    // Every child widget except Qt's internal ones (names starting with "qt_") must report a
    // non-empty accessible name. The class name in the failure message shows which widget lacks
    // one.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (w->objectName().startsWith("qt_")) continue;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << w->metaObject()->className();
    }
}

TEST(TfrmDateTime, PickersStartAtNowToTheSecond) {
    TfrmDateTime dialog;
    // The 640 milliseconds do not reach the picker, so it holds exactly 21:59:07.
    configureDateTime(dialog, QDateTime(QDate(2025, 12, 13), QTime(21, 59, 7, 640)));
    EXPECT_EQ(dialog.DatePicker->date(), QDate(2025, 12, 13));
    EXPECT_EQ(dialog.TimePicker->time(), QTime(21, 59, 7));
}

// The date picker writes the year with its century, where the user's short date format has two digits.
TEST(TfrmDateTime, TheDatePickerShowsTheCentury) {
    // QLocale::setDefault changes the locale for the whole process, so the previous default is
    // saved here. It is restored after the loop, and EXPECT failures do not stop the test before
    // the restore runs.
    const QLocale before;
    for (const auto& [locale, text] :
         {std::pair{QLocale(QLocale::German, QLocale::Germany), "13.12.2025"},
          std::pair{QLocale(QLocale::English, QLocale::UnitedStates), "12/13/2025"}}) {
        QLocale::setDefault(locale);
        // The dialog is built after the default locale changes, so its date picker takes that
        // locale's format.
        TfrmDateTime dialog;
        dialog.DatePicker->setDate(QDate(2025, 12, 13));
        EXPECT_EQ(dialog.DatePicker->text(), text);
    }
    QLocale::setDefault(before);
}

TEST(TfrmDateTime, OkGivesThePickersDateAndTime) {
    // The callback runs on the dialog once it is shown modally. It checks modality, sets both
    // pickers to values unlike the moment passed in, and clicks OK.
    answerNextModal<TfrmDateTime>([](TfrmDateTime& d) {
        EXPECT_TRUE(d.isModal());
        d.DatePicker->setDate(QDate(2024, 3, 1));
        d.TimePicker->setTime(QTime(10, 0, 0));
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    });
    const DateTimeAnswer answer = askDateTime(nullptr, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(answer.result, mrOk);
    EXPECT_EQ(answer.date, QDate(2024, 3, 1));
    EXPECT_EQ(answer.time, QTime(10, 0, 0));
}

TEST(TfrmDateTime, EnterIsOkAndTheOtherWaysOutCancel) {
    const struct {
        const char* how;
        std::function<void(TfrmDateTime&)> leave;
        int result;
    } exits[] = {
        {"Enter", [](TfrmDateTime& d) { QTest::keyClick(&d, Qt::Key_Return); }, mrOk},
        {"Cancel", [](TfrmDateTime& d) { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); }, mrCancel},
        {"Esc", [](TfrmDateTime& d) { QTest::keyClick(&d, Qt::Key_Escape); }, mrCancel},
        {"close box", [](TfrmDateTime& d) { d.close(); }, mrCancel},
    };
    for (const auto& e : exits) {
        SCOPED_TRACE(e.how);
        // A fresh answer is armed for each exit, and the pickers are never touched. Whatever the
        // result code, the date and time must come back as the moment passed to askDateTime.
        answerNextModal<TfrmDateTime>([&](TfrmDateTime& d) { e.leave(d); });
        const DateTimeAnswer answer = askDateTime(nullptr, QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
        EXPECT_EQ(answer.result, e.result);
        EXPECT_EQ(answer.date, QDate(2025, 1, 2));
        EXPECT_EQ(answer.time, QTime(3, 4, 5));
    }
}

TEST(TfrmDateTime, PickerTimeFormatKeepsSecondsAndDropsTheZone) {
    for (const char* name : {"C", "en_US", "de_DE", "ja_JP"}) {
        SCOPED_TRACE(name);
        // The derived display format must contain seconds ("ss") and no time-zone letter 't'.
        // Comparing it with its trimmed form catches any space left at either end.
        const QString format = pickerTimeFormat(QLocale(name));
        EXPECT_TRUE(format.contains("ss")) << format.toStdString();
        EXPECT_FALSE(format.contains('t')) << format.toStdString();
        EXPECT_EQ(format, format.trimmed());
    }
}

}  // namespace
