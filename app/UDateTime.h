// The date and time a data set is to start at, asked when the user corrects a set's start.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QTime>

#include "app/DialogKit.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

class TfrmDateTime : public TSmallDialog {
    Q_OBJECT

public:
    explicit TfrmDateTime(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QDateEdit* DatePicker;
    QTimeEdit* TimePicker;
    QPushButton* BitBtn1;  // OK: mrOk, Enter
    QPushButton* BitBtn2;  // Cancel: mrCancel, Esc
};

namespace qm764::app {

struct DateTimeAnswer {
    int result = mrCancel;  // mrOk: the pickers' date and time are the new start
    QDate date;
    QTime time;  // whole seconds, as the picker shows it
};

// Both pickers start at now, to the second.
void configureDateTime(TfrmDateTime& dialog, const QDateTime& now);
DateTimeAnswer readDateTime(const TfrmDateTime& dialog, int result);
// Makes the dialog, shows it modally, reads and frees it.
DateTimeAnswer askDateTime(QWidget* owner, const QDateTime& now);

// The user's long time form without its time-zone part: the picker shows seconds, as the grid does.
QString pickerTimeFormat(const QLocale& locale);

}  // namespace qm764::app
