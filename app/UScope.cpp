#include "app/UScope.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace qm764::app;

namespace {

// The layout was drawn for an outer size of 337 x 134 on a frame of 8 pixels a side under a 23-pixel
// title: the progress bar spans the client width exactly.
constexpr QSize kClientSize(321, 95);

QLabel* fixedLabel(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

// A label that takes the size of its text, placed by its top-left corner.
QLabel* autoLabel(QWidget* parent, const QString& text, QPoint at, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    label->move(at);
    label->adjustSize();
    return label;
}

QLineEdit* edit(QWidget* parent, QRect place, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(place);
    e->setAccessibleName(name);
    return e;
}

void showParts(std::initializer_list<QWidget*> parts) {
    for (QWidget* part : parts) part->setVisible(true);
}

// An empty span shows an empty bar, not the busy indicator a zero-width range would give.
void setBarRange(QProgressBar& bar, int maximum) {
    bar.setRange(0, maximum > 0 ? maximum : 1);
    bar.setValue(0);
}

}  // namespace

TfrmScope::TfrmScope(QWidget* owner) : TSmallDialog(owner) {
    setObjectName("frmScope");
    setFont(pixelFont("MS Sans Serif", 11));
    setFixedSize(kClientSize);

    lblBytesReceived = fixedLabel(this, QString(), {113, 14, 88, 19});
    lblBytesReceived->setAccessibleName("bytes received");
    lblTotalBytes = fixedLabel(this, QString(), {114, 43, 88, 19});
    lblTotalBytes->setAccessibleName("total bytes");

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(4, 10, 238, 62);
    GroupBox1->setAccessibleName("Range");
    radAll = new QRadioButton("&All", GroupBox1);
    radAll->setGeometry(13, 8, 129, 25);
    radAll->setChecked(true);
    radNo = new QRadioButton("&Select", GroupBox1);
    radNo->setGeometry(13, 32, 65, 25);
    // The edits are named by their labels ("from", "to"), which also give them their Alt keys.
    edtSelFrom = edit(GroupBox1, {105, 30, 49, 21}, "from");
    Label1 = autoLabel(GroupBox1, "&from", {78, 35}, edtSelFrom);
    edtSelTo = edit(GroupBox1, {174, 30, 56, 21}, "to");
    Label2 = autoLabel(GroupBox1, "&to", {158, 36}, edtSelTo);
    setTabOrder(radAll, radNo);
    setTabOrder(radNo, edtSelFrom);
    setTabOrder(edtSelFrom, edtSelTo);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setGeometry(248, 16, 73, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmScope::okClicked);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    BitBtn2->setGeometry(248, 48, 73, 25);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmScope::cancelClicked);

    Progress1 = new QProgressBar(this);
    Progress1->setGeometry(0, 77, 321, 17);
    Progress1->setRange(0, 100);
    Progress1->setValue(0);
    Progress1->setTextVisible(false);
    Progress1->setAccessibleName("Progress");

    SText1 = fixedLabel(this, "bytes received", {17, 16, 73, 17});
    SText2 = fixedLabel(this, "total bytes", {16, 43, 52, 17});
    widenToText(*SText1);
    widenToText(*SText2);

    for (QWidget* part : std::initializer_list<QWidget*>{lblBytesReceived, lblTotalBytes, GroupBox1, BitBtn1,
                                                         BitBtn2, Progress1, SText1, SText2})
        part->setVisible(false);
}

void TfrmScope::ShowBytesReceived(int received) {
    lblBytesReceived->setText(QString::number(received));
    Progress1->setValue(received);
}

void TfrmScope::ShowLinesRead(int lines) {
    SText1->setText(QString::number(lines));
    widenToText(*SText1);
}

void TfrmScope::okClicked() {
    done(mrOk);
}

void TfrmScope::cancelClicked() {
    // A window shown without being modal is not closed by its result: the running loop sees it.
    if (isModal())
        done(mrCancel);
    else
        setResult(mrCancel);
}

void TfrmScope::reject() {
    if (isModal())
        done(mrCancel);
    else if (BitBtn2->isVisible())  // Esc is the Cancel button's key, and only while it is shown
        cancelClicked();
}

void TfrmScope::closeEvent(QCloseEvent* event) {
    if (isModal()) {
        QDialog::closeEvent(event);  // the range face: the close box cancels
        return;
    }
    // A progress window's close box only hides it; the operation runs on to its end.
    event->accept();
}

namespace qm764::app {

void configureRangeFace(TfrmScope& scope, int count) {
    scope.setWindowTitle("Save File");
    showParts({scope.GroupBox1, scope.BitBtn1, scope.BitBtn2});
    scope.edtSelFrom->setText("1");
    scope.edtSelTo->setText(QString::number(count));
}

RangeAnswer readRangeFace(const TfrmScope& scope, int result) {
    return {result, scope.radAll->isChecked(), scope.edtSelFrom->text(), scope.edtSelTo->text()};
}

RangeAnswer askRange(QWidget* owner, int count) {
    ScopedWindow<TfrmScope> scope(new TfrmScope(owner));
    configureRangeFace(*scope, count);
    const int result = scope->exec();
    if (!scope) return {};  // freed with its owner while it was up: nothing was chosen
    return readRangeFace(*scope, result);
}

void configureDownloadProgress(TfrmScope& scope, int totalBytes) {
    scope.setWindowTitle("Data Retriving Progress");
    showParts({scope.Progress1, scope.lblTotalBytes, scope.lblBytesReceived, scope.SText1, scope.SText2});
    setBarRange(*scope.Progress1, totalBytes);
    scope.lblTotalBytes->setText(QString::number(totalBytes));
    scope.lblBytesReceived->setText("0");
}

void configureSavingProgress(TfrmScope& scope, int lines) {
    scope.setWindowTitle("Saving Progress");
    showParts({scope.Progress1, scope.SText1, scope.BitBtn2});
    scope.SText1->setText("saving.....");
    widenToText(*scope.SText1);
    setBarRange(*scope.Progress1, lines);
}

void configureOpenProgress(TfrmScope& scope) {
    scope.setWindowTitle("Open Progress");
    showParts({scope.SText1, scope.BitBtn2});
    scope.SText1->setText("0");
    widenToText(*scope.SText1);
}

void configureGraphingProgress(TfrmScope& scope, int rows) {
    scope.setWindowTitle("Graphing Progress");
    showParts({scope.SText1, scope.Progress1, scope.BitBtn2});
    scope.SText1->setText("graphing.....");
    widenToText(*scope.SText1);
    setBarRange(*scope.Progress1, rows);
}

namespace {

template <class Configure>
ScopedWindow<TfrmScope> showProgress(QWidget* owner, int firstResult, Configure configure) {
    ScopedWindow<TfrmScope> scope(new TfrmScope(owner));
    configure(*scope);
    scope->show();
    scope->SetModalResult(firstResult);
    return scope;
}

}  // namespace

ScopedWindow<TfrmScope> showDownloadProgress(QWidget* owner, int totalBytes) {
    return showProgress(owner, mrNone, [&](TfrmScope& s) { configureDownloadProgress(s, totalBytes); });
}

ScopedWindow<TfrmScope> showSavingProgress(QWidget* owner, int lines) {
    return showProgress(owner, mrNone, [&](TfrmScope& s) { configureSavingProgress(s, lines); });
}

ScopedWindow<TfrmScope> showOpenProgress(QWidget* owner) {
    return showProgress(owner, -1, [](TfrmScope& s) { configureOpenProgress(s); });
}

ScopedWindow<TfrmScope> showGraphingProgress(QWidget* owner, int rows) {
    return showProgress(owner, mrNone, [&](TfrmScope& s) { configureGraphingProgress(s, rows); });
}

}  // namespace qm764::app
