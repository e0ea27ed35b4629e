// The About box. It doubles as the start-up splash (without its OK button) and frees itself
// whenever it is closed.
#pragma once

#include <QDialog>
#include <QPointer>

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

    // The start-up splash: owned by the application, without its OK button, painted at once.
    static TfrmAbout* CreateSplash(const QString& programFile = {});

    QLabel* Label3;
    QLabel* Label4;  // a status line of the splash
    QLabel* Label1;
    QLabel* Label2;  // the version text
    QPushButton* BitBtn1;
    TVersionInfo* VersionInfo1;

    void BitBtn1Click();
    void FormClose();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<TfrmAbout>* holder_;
};
