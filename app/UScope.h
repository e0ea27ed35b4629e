// One small window with two faces. The range face asks a text export for the points or rows to write;
// the progress face shows how far a download, a save, a text open or a table-to-graph run has come,
// with a Cancel button that the running loop reads between its steps.
#pragma once

#include <QDialog>
#include <QString>

#include "app/DialogKit.h"
#include "app/ScopedWindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfrmScope : public TSmallDialog {
    Q_OBJECT

public:
    // Every part that sits on the window itself starts hidden: each use shows the ones it needs.
    explicit TfrmScope(QWidget* owner = nullptr);

    QLabel* lblBytesReceived;
    QLabel* lblTotalBytes;
    QGroupBox* GroupBox1;
    QRadioButton* radAll;  // in GroupBox1, like the four below
    QRadioButton* radNo;
    QLabel* Label1;
    QLineEdit* edtSelFrom;
    QLabel* Label2;
    QLineEdit* edtSelTo;
    QPushButton* BitBtn1;  // OK: mrOk, Enter
    QPushButton* BitBtn2;  // Cancel: mrCancel, Esc
    QProgressBar* Progress1;
    QLabel* SText1;
    QLabel* SText2;

    // Shown without being modal, the window keeps its result for the running loop to read: Cancel
    // (the button or Esc) sets mrCancel and leaves the window up.
    int ModalResult() const { return result(); }
    void SetModalResult(int value) { setResult(value); }
    bool cancelled() const { return result() == qm764::app::mrCancel; }

    // Progress of the download after each block.
    void ShowBytesReceived(int received);
    // Progress of a text open after each line.
    void ShowLinesRead(int lines);

    // Esc, and the close box of the modal range face.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void okClicked();
    void cancelClicked();
};

namespace qm764::app {

// Range face, modal, for the text exports.
struct RangeAnswer {
    int result = mrCancel;  // mrOk: write what the rest says; anything else: write nothing
    bool all = true;        // "&All" was checked: the edits are not to be read
    QString from;           // the edits as they stand, unchecked
    QString to;
};
void configureRangeFace(TfrmScope& scope, int count);
RangeAnswer readRangeFace(const TfrmScope& scope, int result);
// Makes the range face over count points or rows, shows it modally, reads and frees it.
RangeAnswer askRange(QWidget* owner, int count);

// Progress faces, shown without being modal. The download's cannot be cancelled; the other three
// watch their Cancel button through TfrmScope::cancelled().
void configureDownloadProgress(TfrmScope& scope, int totalBytes);
void configureSavingProgress(TfrmScope& scope, int lines);
void configureOpenProgress(TfrmScope& scope);
void configureGraphingProgress(TfrmScope& scope, int rows);

ScopedWindow<TfrmScope> showDownloadProgress(QWidget* owner, int totalBytes);
ScopedWindow<TfrmScope> showSavingProgress(QWidget* owner, int lines);
ScopedWindow<TfrmScope> showOpenProgress(QWidget* owner);
ScopedWindow<TfrmScope> showGraphingProgress(QWidget* owner, int rows);

}  // namespace qm764::app
