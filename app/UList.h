// The table window: a text table opened from a file, one row per line read, in a grid of seven
// columns (the row number, then up to six fields). "Output Tabular to graph" turns it into a graph,
// File > Save writes it back as text and File > Print prints it.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "app/ChildHost.h"
#include "app/GridWindow.h"

class QMdiSubWindow;
class QTableView;

namespace qm764::files {
class StringGridModel;
}

class TfrmList : public QWidget, public TGridWindow {
    Q_OBJECT

public:
    // Builds the window in a frame of the main window's client area and shows it: FormShow has
    // written the header when this returns. The window frees itself when it is closed.
    explicit TfrmList(TChildHost& host);
    ~TfrmList() override;

    // The window's outer size as it was laid out; where it goes is the client area's choice.
    static constexpr QSize kFrameSize{405, 460};

    QTableView* Grid1;

    // The grid's texts; rows appended to it reach the view when they are published.
    qm764::files::StringGridModel& model() { return *model_; }
    const qm764::files::StringGridModel& grid() const override { return *model_; }

    void FormShow();
    void FormActivate();
    void FormClose();
    // Columns as wide as the texts of the rows in view need, never narrower than laid out: a font
    // wider than the one the layout was made for would otherwise cut dates short. Columns blank all the
    // way down take a sliver only.
    void fitColumns();

    // The frame in the main window's client area.
    QMdiSubWindow* frameWindow() const { return frame_; }

    // What is left of the laid-out outer size inside the frame, which Window > Cascade gives the window.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TChildHost& host_;
    qm764::files::StringGridModel* model_;
    QPointer<QMdiSubWindow> frame_;
};
