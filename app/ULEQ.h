// The LEQ window: the measurement's duration, Start and Stop, the time left and the running Leq, and
// the table of completed seconds, which it saves as text and draws as a two-curve graph. The
// measurement itself runs on the main window (its LEQTimer); this window gives the commands and
// shows what each completed second brings.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/ChildHost.h"
#include "app/FileDialogs.h"
#include "app/GridWindow.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class QSplitter;
class QTableView;
class TfrmGraph;

namespace qm764::files {
class StringGridModel;
}
namespace qm764::meter {
struct LeqSecond;
}

// What the LEQ window asks of the main window beyond TChildHost.
struct TLeqHost {
    std::function<void(std::optional<int> seconds)> start;  // Start; nothing: keep the time left
    std::function<void()> stop;                             // Stop, and the window closing
    TFileDialog saveFileName;                               // the Save button's dialog
    std::function<QString()> saveFolder;                    // where that dialog opens
    std::function<void()> closed;                           // the window is going
};

namespace qm764::app {

inline constexpr char kNoDataToGraph[] = "No data to graph !";

// The chart time of a row's date and time texts, read in the formats the measurement writes them;
// a two-digit year is taken in this century. Nothing when they do not read as a date and time.
std::optional<double> leqRowDateTime(const QString& date, const QString& time, const QLocale& locale);
// What a date and time that does not convert says.
QString notADateTimeMessage(const QString& text);

}  // namespace qm764::app

class TfrmLEQ : public QWidget, public TGridWindow {
    Q_OBJECT

public:
    TfrmLEQ(TChildHost& host, TLeqHost leq, QWidget* parent = nullptr);
    ~TfrmLEQ() override;

    QTableView* LEQGrid;
    QSplitter *Splitter1, *Splitter2;
    QWidget *Panel1, *Panel2;
    QGroupBox* GroupBox1;
    QComboBox* cmbTimeSelect;
    QPushButton *btnLEQ, *Button1;
    QGroupBox* GroupBox2;
    QLineEdit *edtTimeLeft, *edtLEQValue;
    QPushButton *Button2, *Button3;

    void FormCreate();
    void FormShow();
    void btnLEQClick();
    void Button1Click();
    void Button2Click();
    // The "Leq" graph it made (owned by this window), or null when there was nothing to graph.
    TfrmGraph* Button3Click();
    void FormClose();

    const qm764::files::StringGridModel& grid() const override;

    // What the measurement does to the table: emptied at Start, one row per completed second (its
    // Leq also in the box), the last row kept in view while readings come in.
    void ClearTable();
    void AddSecond(const qm764::meter::LeqSecond& second);
    void ShowTimeLeft(const QString& text);
    void ScrollToLastRow();

    // The frame in the main window's client area.
    QMdiSubWindow* frameWindow() const;
    // Placed in the client area, centred, at its client size as far as the area holds it.
    void placeIn(QMdiSubWindow* frame);
    // Its client size, which Window > Cascade gives it.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setColumnWidths();

    TChildHost& host_;
    TLeqHost leq_;
    qm764::files::StringGridModel* model_;
    QPointer<QMdiSubWindow> frame_;
    bool shown_ = false;
};
