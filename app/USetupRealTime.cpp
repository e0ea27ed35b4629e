#include "app/USetupRealTime.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include "app/AccessibleNames.h"
#include "app/Messages.h"
#include "app/ScopedWindow.h"
#include "app/graph/SamplingRateItems.h"
#include "meter/RealTimeRules.h"
#include "platform/win/StrToFloat.h"

using namespace qm764::app;

namespace {

constexpr QSize kClientSize{328, 180};

QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(at);
    l->adjustSize();
    return l;
}

QPushButton* button(TfrmSetupRealTime* parent, const char* name, const QString& caption, QRect place,
                    int result) {
    QPushButton* b = resultButton(*parent, caption, place, result);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

}  // namespace

TfrmSetupRealTime::TfrmSetupRealTime(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmSetupRealTime");
    setWindowTitle("Real-Time Setup");
    setFont(pixelFont("MS Sans Serif", 11));
    setFixedSize(kClientSize);

    Label1 = label(this, "Label1", "Real-Time data no to be recorded", {17, 11});
    Label2 = label(this, "Label2", "(Adjust the number to meet your need)", {17, 27});
    Label3 = label(this, "Label3", "Real -Time Sampling Rate", {19, 52});
    Label6 = label(this, "Label6", "second", {212, 56});
    Label4 = label(this, "Label4", "Recording Period", {21, 87});
    Label5 = label(this, "Label5", "HH:MM:SS", {200, 88});

    // Five places, each a digit or a blank; a count with blanks between its digits is refused later.
    edtRealTimeNo = new QLineEdit(QStringLiteral(" 2000"), this);
    edtRealTimeNo->setObjectName("edtRealTimeNo");
    edtRealTimeNo->setAccessibleName(Label1->text());
    edtRealTimeNo->setGeometry(185, 3, 49, 21);
    edtRealTimeNo->setMaxLength(5);
    edtRealTimeNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,5}")), edtRealTimeNo));

    txtRate = new QComboBox(this);
    txtRate->setObjectName("txtRate");
    txtRate->setEditable(true);
    nameComboBox(*txtRate, Label3->text());
    txtRate->setInsertPolicy(QComboBox::NoInsert);
    txtRate->setGeometry(155, 50, 54, 21);
    txtRate->addItems({"0.5", "1.0", "2.0", "5.0", "10.0", "20.0", "30.0"});
    // No item is current, so rewriting the items leaves the text alone.
    txtRate->setCurrentIndex(-1);
    txtRate->setEditText(QStringLiteral("0.5"));
    // Keys reach the combo box, which hands them to its edit field past the field's filters.
    txtRate->installEventFilter(this);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(114, 80, 81, 25);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    edtPeriod = new QLineEdit(Panel1);
    edtPeriod->setObjectName("edtPeriod");
    edtPeriod->setAccessibleName(Label4->text());
    edtPeriod->setGeometry(2, 3, 75, 21);
    // The panel is disabled so the period cannot be edited; the figures keep the look of a field
    // that can be read.
    QPalette look = Panel1->palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::Base, QPalette::Window})
        look.setColor(QPalette::Disabled, role, look.color(QPalette::Active, role));
    Panel1->setPalette(look);
    Panel1->setEnabled(false);

    btnOpenSingleSet = button(this, "btnOpenSingleSet", "Start", {24, 120, 81, 27}, mrOk);
    Button1 = button(this, "Button1", "Cancel", {160, 120, 73, 27}, mrCancel);
    // Enter starts, from the count and the interval too; on Cancel, with the focus there, it cancels.
    btnOpenSingleSet->setDefault(true);

    connect(edtRealTimeNo, &QLineEdit::textChanged, this, &TfrmSetupRealTime::edtRealTimeNoChange);
    connect(txtRate, &QComboBox::editTextChanged, this, &TfrmSetupRealTime::edtRealTimeNoChange);
}

void TfrmSetupRealTime::FormShow() {
    const QSignalBlocker quiet(txtRate);
    const QString text = txtRate->currentText();
    const QStringList items = qm764::graph::samplingRateItems(QLocale());
    for (int i = 0; i < items.size() && i < txtRate->count(); ++i) txtRate->setItemText(i, items[i]);
    txtRate->setEditText(text);
}

void TfrmSetupRealTime::edtRealTimeNoChange() {
    const std::optional<QString> period =
        qm764::meter::recordingPeriodText(edtRealTimeNo->text(), txtRate->currentText(), QLocale());
    if (!period) {
        ShowError(this, qm764::meter::realTimeRateError(txtRate->currentText()));
        return;
    }
    edtPeriod->setText(*period);
}

bool TfrmSetupRealTime::eventFilter(QObject* watched, QEvent* event) {
    // What is typed in the interval is completed to an item ("2" to "2.0", the added part selected), and
    // Enter would only take the completion. It is taken as it stands, and Enter goes on to Start.
    if (watched == txtRate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && txtRate->lineEdit()->hasSelectedText())
            txtRate->lineEdit()->deselect();
    }
    return TSmallDialog::eventFilter(watched, event);
}

void TfrmSetupRealTime::showEvent(QShowEvent* event) {
    FormShow();
    TSmallDialog::showEvent(event);
}

namespace qm764::app {

void configureRealTimeSetup(TfrmSetupRealTime& dialog, const QString& rateText) {
    const QSignalBlocker quiet(dialog.txtRate);
    dialog.txtRate->setEditText(rateText);
    // Start records at the interval in the box, so the period is the one of that interval, whatever
    // the stored one; an interval that is no number has no period.
    const std::optional<double> rate = win::strToFloat(rateText);
    dialog.edtPeriod->setText(rate ? meter::openingRecordingPeriodText(*rate) : QString());
}

RealTimeSetupAnswer readRealTimeSetup(const TfrmSetupRealTime& dialog, int result) {
    return {result, dialog.txtRate->currentText(), dialog.edtRealTimeNo->text()};
}

RealTimeSetupAnswer askRealTimeSetup(QWidget* owner, const QString& rateText) {
    ScopedWindow<TfrmSetupRealTime> dialog(new TfrmSetupRealTime(owner));
    configureRealTimeSetup(*dialog, rateText);
    const int result = dialog->exec();
    // Freed with its owner while it was up: nothing was answered.
    if (!dialog) return {};
    return readRealTimeSetup(*dialog, result);
}

}  // namespace qm764::app
