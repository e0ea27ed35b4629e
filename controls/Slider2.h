// A slider with two thumbs on one track. Each thumb carries an integer between Minimum and Maximum;
// the thumbs are not ordered and may stand on the same value. Every change of a value, whether it
// came from a drag or from a program, is reported through that value's own signal.
//
// The signals are ordinary Qt signals. Connected directly (the default on the GUI thread) they run
// synchronously inside the setter, after the value is stored and before the thumbs move on screen,
// and a range change emits OnValueChange1 before OnValueChange2; a queued connection would lose
// that order, so do not use one.
//
// From the keyboard one thumb at a time has the keys: arrows move it by one, Page Up and Page Down by
// a tenth of the range, Home and End to the ends, and Space gives the keys to the other thumb. A
// thumb grabbed with the mouse takes the keys too. Screen readers see a slider whose value is the
// value of the thumb that has the keys, with increase, decrease and "Switch thumb" actions.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

class QPainter;

enum TSliderOrientation : quint8 {
    slHoriz = 0,     // Minimum at the left, Maximum at the right
    slVertical = 1,  // Minimum at the bottom, Maximum at the top
};

// A thumb's place on the control, right and bottom exclusive. Left == -1: not drawn since the
// last full paint, so there is nothing to clear.
struct TThumbRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool contains(int x, int y) const { return Left <= x && x < Right && Top <= y && y < Bottom; }
    QRect toQRect() const { return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1)); }
    friend bool operator==(const TThumbRect&, const TThumbRect&) = default;
};

class Tslider2 : public QWidget {
    Q_OBJECT

public:
    explicit Tslider2(QWidget* parent = nullptr);

    int TrackWidth() const { return FTrackWidth; }
    void SetTrackWidth(int value);
    QColor TrackColor() const { return FTrackColor; }
    void SetTrackColor(const QColor& value);
    int ThumbHeight() const { return FThumbHeight; }  // the thumb's extent along the track
    void SetThumbHeight(int value);
    int ThumbWidth() const { return FThumbWidth; }  // kept for layouts; the drawing ignores it
    void SetThumbWidth(int value);
    QColor ThumbColor() const { return FThumbColor; }
    void SetThumbColor(const QColor& value);
    TSliderOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TSliderOrientation value);

    // The range is not kept ordered. A value is clamped only when it is set, so set the range first.
    int Minimum() const { return FMin; }
    void SetMin(int value);
    int Maximum() const { return FMax; }
    void SetMax(int value);
    int Value1() const { return FValue1; }
    void SetValue1(int value);
    int Value2() const { return FValue2; }
    void SetValue2(int value);

    // Where the thumbs were last drawn: also where a press grabs them.
    TThumbRect ThumbRect1() const { return FThumbRect1; }
    TThumbRect ThumbRect2() const { return FThumbRect2; }
    bool Dragging1() const { return FDragging1; }
    bool Dragging2() const { return FDragging2; }

    // Moves both thumbs to the places of the current values without redrawing the rest.
    virtual void DrawThumb();

    // The thumb that the keys move: 1 or 2.
    int KeyThumb() const { return FKeyThumb; }
    void SetKeyThumb(int thumb);
    // What a screen reader calls each thumb ("Thumb 1", "Thumb 2" unless named).
    QString ThumbName(int thumb) const { return thumb == 2 ? FThumbName2 : FThumbName1; }
    void SetThumbNames(const QString& first, const QString& second);
    // The value of the thumb that has the keys, and the way a key, a screen reader or the mouse sets it.
    int KeyValue() const { return FKeyThumb == 2 ? FValue2 : FValue1; }
    void SetKeyValue(int value);
    // What Page Up and Page Down move: a tenth of the range, at least one.
    int PageStep() const;
    // Moves the thumb that has the keys by that many steps, as a drag to there would.
    void StepKeyThumb(std::int64_t steps);
    // Says which thumb has the keys and how to switch, for the accessible description.
    QString KeyHelp() const;

signals:
    void OnValueChange1(Tslider2* sender);
    void OnValueChange2(Tslider2* sender);
    // Passed on only where the control does not keep the mouse for itself: a press that grabs a
    // thumb and a move that drags thumb 2 are not reported.
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    // Draws the track and both thumbs; the background has been cleared in the palette's window colour.
    virtual void Paint(QPainter& painter);
    // Asks for a repaint of the whole control, later, from the event loop.
    virtual void RequestRepaint();

    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int clamped(int value) const;
    std::int64_t trackLength() const;
    int thumbPos(int value) const;
    TThumbRect thumbRect(int value) const;
    std::int64_t dragPixels(QPoint start, int x, int y) const;
    // The value a drag by `pixels` from a press at `startValue` asks for, before the setter clamps it.
    int draggedValue(int startValue, std::int64_t pixels) const;
    void drawThumbShape(QPainter& painter, const TThumbRect& r, bool first) const;
    // Tells a screen reader that the value it reads changed, when the thumb that changed has the keys.
    void announceValue(int thumb) const;
    bool focusShown() const { return FShowFocus && hasFocus(); }

    TThumbRect FThumbRect1{-1, 0, 0, 0};
    TThumbRect FThumbRect2;
    bool FPainted = false;  // thumbs are moved on screen only once the control has been drawn
    QPoint FDragStart1;
    QPoint FDragStart2;
    int FTrackWidth = 5;
    QColor FTrackColor;
    TSliderOrientation FOrientation = slHoriz;
    int FThumbWidth = 8;
    int FThumbHeight = 20;
    QColor FThumbColor;
    int FMin = 0;
    int FMax = 100;
    int FValue1 = 0;
    int FValue2 = 100;
    bool FDragging1 = false;
    bool FDragging2 = false;
    int FDragValue1 = 0;
    int FDragValue2 = 0;
    int FKeyThumb = 1;
    // The focus is shown once the keyboard is in use: focus from Tab, or a key pressed.
    bool FShowFocus = false;
    QString FThumbName1 = QStringLiteral("Thumb 1");
    QString FThumbName2 = QStringLiteral("Thumb 2");
};
