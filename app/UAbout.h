// The About box. It doubles as the start-up splash (without its OK button) and frees itself
// whenever it is closed.
#pragma once

#include <QDialog>
#include <QPointer>
#include <chrono>

class QLabel;
class QPushButton;
class TVersionInfo;

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    // holder, when given, is the pointer through which the program reaches this box; closing
    // the box clears it. programFile names the file whose version is shown (empty: this program).
    explicit TfrmAbout(QWidget* owner, QPointer<TfrmAbout>* holder = nullptr,
                       const QString& programFile = {});

    // The start-up splash: owned by the application, without its OK button, and on the screen with
    // its contents before this returns (the start-up work that follows lets no events through).
    static TfrmAbout* CreateSplash(const QString& programFile = {});

    // Lets events through until the window system has exposed the box and it has been painted into
    // it, or until limit has passed. True once painted on the screen.
    bool WaitUntilPainted(std::chrono::milliseconds limit);
    bool PaintedOnScreen() const { return paintedOnScreen_; }

    QLabel* Label3;
    QLabel* Label4;  // a status line of the splash
    QLabel* Label1;
    QLabel* Label2;  // the version text
    QPushButton* BitBtn1;
    TVersionInfo* VersionInfo1;

    void BitBtn1Click();
    void FormClose();

    // Every way the box ends (OK, the close box, Escape, close()) passes here.
    void done(int result) override;

signals:
    void paintedOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TfrmAbout>* holder_;
    bool paintedOnScreen_ = false;
};
