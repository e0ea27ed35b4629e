// The number of samples and the interval of a real-time recording, asked before each start, with the
// recording period they give.
#pragma once

#include <QDialog>
#include <QString>

#include "app/DialogKit.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSetupRealTime : public TSmallDialog {
    Q_OBJECT

public:
    explicit TfrmSetupRealTime(QWidget* owner = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit* edtRealTimeNo;  // up to five digits or blanks
    QComboBox* txtRate;        // the interval in seconds, picked or typed
    QFrame* Panel1;            // disabled, so the period can be read but not edited
    QLineEdit* edtPeriod;
    QPushButton* btnOpenSingleSet;  // "Start": mrOk
    QPushButton* Button1;           // "Cancel": mrCancel

    void FormShow();
    // The period follows every change of the count or the interval.
    void edtRealTimeNoChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

namespace qm764::app {

struct RealTimeSetupAnswer {
    int result = mrCancel;  // mrOk: Start
    QString rateText;       // txtRate's text
    QString countText;      // edtRealTimeNo's text, blanks and all
};

// txtRate starts with the given text (the Real-Time Graph's interval box) and the period with the
// one of 2000 samples at that interval; nothing of this fires the period's update.
void configureRealTimeSetup(TfrmSetupRealTime& dialog, const QString& rateText);
RealTimeSetupAnswer readRealTimeSetup(const TfrmSetupRealTime& dialog, int result);
// Makes the dialog, shows it modally, reads and frees it.
RealTimeSetupAnswer askRealTimeSetup(QWidget* owner, const QString& rateText);

}  // namespace qm764::app
