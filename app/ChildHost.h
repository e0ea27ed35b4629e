// What the control panel and the graph windows may ask of the main window, and no more: they hold
// this instead of the main window itself. The main window implements it.
#pragma once

#include <QString>
#include <cstdint>

class QMdiArea;
class QWidget;
class TfrmGraph;
struct TProgramState;

// Child windows that may refuse the main window's close (unsaved data) implement this.
class TChildCloseQuery {
public:
    virtual ~TChildCloseQuery() = default;
    virtual bool ChildCloseQuery() = 0;
};

class TChildHost {
public:
    virtual ~TChildHost() = default;

    virtual TProgramState& programState() = 0;
    // The client area the child windows live in.
    virtual QMdiArea* clientArea() const = 0;
    // Now as a chart time, from the main window's clock.
    virtual double currentDateTime() const = 0;
    // Where the help page lies, ending in '/'.
    virtual QString programFolder() const = 0;
    // Where the chart template is kept (written), ending in '/'.
    virtual QString programDataFolder() const = 0;
    // One key transaction; false when the meter could not be opened.
    virtual bool sendKey(std::uint8_t code) = 0;
    // File > Save, for the active child window.
    virtual void saveActiveChild() = 0;
    // A child other than a table window became active: Output Tabular to graph is for tables only.
    virtual void nonTableActivated() = 0;
    // A table window became active: it can be turned into a graph.
    virtual void tableActivated() = 0;
    // The control panel is closing.
    virtual void panelClosed(QWidget* panel) = 0;
    // The Real-Time Graph is closing: a running recording ends and the commands go back to idle.
    virtual void realTimeGraphClosed() = 0;
    // Clear made the Real-Time Graph a fresh one again.
    virtual void realTimeGraphCleared() = 0;
};
