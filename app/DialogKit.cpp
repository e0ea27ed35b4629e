#include "app/DialogKit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace qm764::app {

QPushButton* resultButton(QDialog& dialog, const QString& caption, QRect place, int result,
                          const QIcon& icon) {
    auto* button = new QPushButton(icon, caption, &dialog);
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, result] { dialog.done(result); });
    return button;
}

Qt::WindowFlags smallDialogFlags() {
    // Without CustomizeWindowHint the window manager is not told to leave out minimise and maximise.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint |
           Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint;
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font;
    // The layouts' fonts are Windows fonts. Where they are missing, Liberation Sans, which has Arial's
    // widths, keeps each text within the size its layout gives it; the usual default sans is wider.
    font.setFamilies({family, "Liberation Sans", "Arial"});
    font.setPixelSize(pixels);
    return font;
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) window.move(screen->availableGeometry().center() - window.rect().center());
}

void widenToText(QLabel& label) {
    label.resize(std::max(label.width(), label.sizeHint().width()), label.height());
}

}  // namespace qm764::app

TSmallDialog::TSmallDialog(QWidget* owner) : QDialog(owner, qm764::app::smallDialogFlags()) {}

void TSmallDialog::reject() {
    done(qm764::app::mrCancel);
}

void TSmallDialog::showEvent(QShowEvent* event) {
    qm764::app::centreOnScreen(*this);
    QDialog::showEvent(event);
}
