/*
 * Builds the fixed-size date and time dialog and runs it. configureDateTime fills both pickers,
 * exec shows the dialog modally, and readDateTime gathers the result code, date and time.
 * askDateTime ties these three together, and ScopedWindow frees the dialog on every return path.
 * The pickers' display forms come from the platform date and time formats for each picker's
 * locale.
 */
#include "app/UDateTime.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTimeEdit>

#include "app/ScopedWindow.h"
#include "platform/win/DateFormats.h"

using namespace qm764::app;

namespace {

QLabel* label(QWidget* parent, const QString& text, QPoint at) {
    auto* l = new QLabel(text, parent);
    l->move(at);
    l->adjustSize();
    return l;
}

QPushButton* button(TfrmDateTime* parent, QStyle::StandardPixmap glyph, const QString& caption, QRect place,
                    int result) {
    return resultButton(*parent, caption, place, result, parent->style()->standardIcon(glyph));
}

}  // namespace

TfrmDateTime::TfrmDateTime(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmDateTime");
    setWindowTitle("Date Time");
    setFont(pixelFont("Tahoma", 10));
    setFixedSize(236, 175);

    Label1 = label(this, "Label1", {24, 18});
    Label2 = label(this, "is not valid, Please correct it.", {24, 42});

    DatePicker = new QDateEdit(this);
    DatePicker->setGeometry(12, 72, 103, 20);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(qm764::win::shortDateFormat(DatePicker->locale()));
    DatePicker->setAccessibleName("Date");
    TimePicker = new QTimeEdit(this);
    TimePicker->setGeometry(132, 72, 97, 20);
    TimePicker->setDisplayFormat(pickerTimeFormat(TimePicker->locale()));
    TimePicker->setAccessibleName("Time");

    BitBtn1 = button(this, QStyle::SP_DialogOkButton, "OK", {30, 126, 56, 19}, mrOk);
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, QStyle::SP_DialogCancelButton, "Cancel", {120, 126, 56, 19}, mrCancel);
}

namespace qm764::app {

void configureDateTime(TfrmDateTime& dialog, const QDateTime& now) {
    const QTime time = now.time();
    dialog.DatePicker->setDate(now.date());
    // Rebuilt from hour, minute and second to drop the milliseconds, so the picker starts at now
    // to the second.
    dialog.TimePicker->setTime(QTime(time.hour(), time.minute(), time.second()));
}

DateTimeAnswer readDateTime(const TfrmDateTime& dialog, int result) {
    const QTime time = dialog.TimePicker->time();
    // The milliseconds are dropped again, so the answer's time is whole seconds whatever the
    // picker holds.
    return {result, dialog.DatePicker->date(), QTime(time.hour(), time.minute(), time.second())};
}

DateTimeAnswer askDateTime(QWidget* owner, const QDateTime& now) {
    // The owner may free the dialog during exec; the QPointer inside ScopedWindow then reads null
    // instead of dangling.
    ScopedWindow<TfrmDateTime> dialog(new TfrmDateTime(owner));
    configureDateTime(*dialog, now);
    const int result = dialog->exec();
    // The default answer's result is mrCancel, so the caller changes nothing.
    if (!dialog) return {};  // freed with its owner while it was up: nothing changes
    return readDateTime(*dialog, result);
}

QString pickerTimeFormat(const QLocale& locale) {
    return win::longTimeFormat(locale);
}

}  // namespace qm764::app
