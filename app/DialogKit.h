// What the small dialogs have in common: the results their buttons give, their frame (title bar with
// only the close box, on top of the other windows, centred on the screen) and their fonts.
#pragma once

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QPushButton;
class QWidget;

namespace qm764::app {

// The results a dialog closes with; a running operation also reads mrCancel from a progress window
// that is shown without being modal.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrNo = 7;

// A button at its layout place that closes the dialog with result.
QPushButton* resultButton(QDialog& dialog, const QString& caption, QRect place, int result,
                          const QIcon& icon = {});

// Title bar with the close box only, fixed size, above every other window.
Qt::WindowFlags smallDialogFlags();

// The layouts give font heights in pixels; those pixels are kept whatever the screen says, so the
// texts keep their places.
QFont pixelFont(const QString& family, int pixels);

// Places the window's client area in the middle of the screen it is on.
void centreOnScreen(QWidget& window);

// A label sized by its layout grows to its text when the font that stands in for the layout's is
// wider; it never shrinks below the layout's size.
void widenToText(QLabel& label);

}  // namespace qm764::app

// The small dialogs' base: their frame, centred on the screen each time it is shown, and Esc and the
// close box answering like Cancel (mrCancel).
class TSmallDialog : public QDialog {
    Q_OBJECT

public:
    explicit TSmallDialog(QWidget* owner);

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};
