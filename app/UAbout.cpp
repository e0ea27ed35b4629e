#include "app/UAbout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "app/Artwork.h"
#include "app/LayoutFont.h"
#include "controls/VersionInfo.h"

using qm764::app::layoutFont;

namespace {

// How long the splash waits for the window system; a desktop that never shows it costs no more.
constexpr std::chrono::milliseconds kSplashPaintLimit{2000};

QLabel* label(QWidget* parent, const QString& text, int x, int y, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->move(x, y);
    l->adjustSize();
    return l;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner, QPointer<TfrmAbout>* holder, const QString& programFile)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      holder_(holder) {
    setObjectName("frmAbout");
    setWindowTitle("About Vemolant For Sound Level Meter");
    setWindowIcon(qm764::app::programIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(311, 95);
    setFont(layoutFont("MS Sans Serif", 8));

    Label3 = label(this, "Sound Level Meter Software", 16, 8, layoutFont("Arial", 12, true, true));
    Label3->setStyleSheet("color: blue");
    Label4 = new QLabel(this);
    Label4->setGeometry(19, 40, 181, 13);
    Label1 = label(this, "Version:", 8, 59, layoutFont("MS Sans Serif", 10, true));
    Label2 = label(this, QString(), 72, 59, Label1->font());
    Label2->setMinimumWidth(120);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn1->setGeometry(216, 64, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmAbout::BitBtn1Click);

    VersionInfo1 = new TVersionInfo(this, programFile);
    VersionInfo1->SetFileVersionLabel(Label2);
    VersionInfo1->Loaded();
}

TfrmAbout* TfrmAbout::CreateSplash(const QString& programFile) {
    auto* splash = new TfrmAbout(nullptr, nullptr, programFile);
    splash->BitBtn1->hide();
    splash->show();
    // A window manager maps and exposes the box some time after show(); painting before that
    // leaves nothing on the screen, and the start-up work after us blocks all painting.
    splash->WaitUntilPainted(kSplashPaintLimit);
    return splash;
}

bool TfrmAbout::WaitUntilPainted(std::chrono::milliseconds limit) {
    if (paintedOnScreen_) return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &TfrmAbout::paintedOnScreen, &loop, &QEventLoop::quit);
    deadline.start(limit);
    if (!paintedOnScreen_) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Hands what was painted to the display server now, not when the next events are processed.
    if (paintedOnScreen_) QGuiApplication::sync();
    return paintedOnScreen_;
}

void TfrmAbout::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    // A paint only counts once the window system shows the window; the flush follows this call.
    if (paintedOnScreen_ || !windowHandle() || !windowHandle()->isExposed()) return;
    paintedOnScreen_ = true;
    emit paintedOnScreen();
}

void TfrmAbout::BitBtn1Click() {
    accept();
}

void TfrmAbout::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfrmAbout::FormClose() {
    // Freed by the close itself (WA_DeleteOnClose); the holder must not keep pointing at it.
    if (holder_ && *holder_ == this) *holder_ = nullptr;
}

void TfrmAbout::closeEvent(QCloseEvent* event) {
    FormClose();
    QDialog::closeEvent(event);
}

void TfrmAbout::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}
