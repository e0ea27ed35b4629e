/*
 * Tests the two-thumb slider by driving it through its setters, the mouse, the keyboard and the
 * accessibility interface, then checking its values, thumb rectangles, painted pixels and the
 * order of its events. LoggingSlider turns signals and the DrawThumb, RequestRepaint and
 * paintEvent overrides into entries in one string list, so a whole sequence can be compared at
 * once. makeWide gives a known geometry: 505 pixels wide, range 0 to 99, thumb 1 at 50. paintNow
 * lays the slider out by painting it once and then clears what was recorded, so each test sees
 * only its own effects.
 */
#include "controls/Slider2.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

// Lets gtest print QString values in failure messages as quoted text. It sits at global scope,
// where argument-dependent lookup for QString can find it.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Records, in one list, the events the slider fires and the drawing it asks for, so a test can see
// their order.
class LoggingSlider : public Tslider2 {
public:
    // Each entry is one of "change1 N", "change2 N", "down", "move", "up", "draw" or "repaint".
    // Tests compare the whole list, so order and repeats count.
    QStringList log;
    // Union of every region Qt asked the slider to paint. Tests use it to prove that a value
    // change repaints only the thumb areas.
    QRegion painted;

    // The change handlers read the value when the signal fires, so each entry shows the value
    // after the change.
    LoggingSlider() {
        connect(this, &Tslider2::OnValueChange1, this,
                [this](Tslider2* s) { log << QString("change1 %1").arg(s->Value1()); });
        connect(this, &Tslider2::OnValueChange2, this,
                [this](Tslider2* s) { log << QString("change2 %1").arg(s->Value2()); });
        connect(this, &Tslider2::OnMouseDown, this, [this] { log << "down"; });
        connect(this, &Tslider2::OnMouseMove, this, [this] { log << "move"; });
        connect(this, &Tslider2::OnMouseUp, this, [this] { log << "up"; });
    }
    // "draw" is logged before the base call. The tests show it appears only once the slider has
    // painted at least once.
    void DrawThumb() override {
        log << "draw";
        Tslider2::DrawThumb();
    }

protected:
    // Range changes log "repaint" after their value changes, as LoweringMaximum checks.
    void RequestRepaint() override {
        log << "repaint";
        Tslider2::RequestRepaint();
    }
    // The region is recorded before the base paints, so it is captured even if the base paint
    // requests more.
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        Tslider2::paintEvent(event);
    }
};

// Shows the slider and lets it paint once, then forgets what that did.
void paintNow(LoggingSlider& s) {
    s.show();
    // An ASSERT failure here returns only from this helper, not from the calling test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // The synchronous repaint computes the thumb rectangles, which read {-1,0,0,0} until the first
    // paint. processEvents then flushes any queued update before the log is cleared.
    s.repaint();
    QCoreApplication::processEvents();
    s.log.clear();
    s.painted = QRegion();
}

// The graph window's slider, stretched over 505 pixels and a 100-point series.
void makeWide(LoggingSlider& s) {
    // With 10-pixel thumbs, 495 pixels of travel cover 99 steps, which is 5 pixels per step. Thumb
    // 1 at 50 lands at 495*50/99 = 250.
    s.resize(505, 18);
    s.SetThumbHeight(10);
    // This also pulls Value2 down from its default of 100 to 99, and makes that change fire. The
    // log.clear below hides it.
    s.SetMax(99);
    s.SetValue1(50);
    s.log.clear();
}

// Thin QTest wrappers so a case reads as a press, move or release at widget coordinates, with no
// modifiers.
void press(QWidget& w, Qt::MouseButton b, int x, int y) {
    QTest::mousePress(&w, b, {}, QPoint(x, y));
}
void moveTo(QWidget& w, int x, int y) {
    QTest::mouseMove(&w, QPoint(x, y));
}
void release(QWidget& w, Qt::MouseButton b, int x, int y) {
    QTest::mouseRelease(&w, b, {}, QPoint(x, y));
}

// One setter call on a slider whose values were 40 and 60 before the range was set. log lists
// exactly the events that call should fire.
struct SetCase {
    const char* name;
    int min, max;  // set in this order, after the values were put at 40 and 60
    int which;     // 1: SetValue1, 2: SetValue2
    int argument;
    // The value read back after the call, from whichever setter which chose.
    int expected;
    QStringList log;
};

void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

class Slider2Setters : public ::testing::TestWithParam<SetCase> {};

TEST_P(Slider2Setters, ClampsAndFiresOnlyOnRealChange) {
    const SetCase& c = GetParam();
    LoggingSlider s;
    s.SetValue1(40);
    s.SetValue2(60);
    s.SetMin(c.min);
    s.SetMax(c.max);
    s.log.clear();
    if (c.which == 1)
        s.SetValue1(c.argument);
    else
        s.SetValue2(c.argument);
    // which picks the getter that matches the setter that was called.
    EXPECT_EQ(c.which == 1 ? s.Value1() : s.Value2(), c.expected);
    EXPECT_EQ(s.log, c.log);
}

// Traced for the inverted range min 10 and max 5: the empty logs for SetValue1(3) and SetValue1(7)
// show Value1 already held 10. SetValue2(20) passes the lower test and is clamped to 5, which
// fires.
INSTANTIATE_TEST_SUITE_P(Values, Slider2Setters,
                         ::testing::Values(SetCase{"BelowMinimum", 0, 100, 1, -5, 0, {"change1 0"}},
                                           SetCase{"AboveMaximum", 0, 100, 2, 250, 100, {"change2 100"}},
                                           SetCase{"OnMaximum", 0, 100, 1, 100, 100, {"change1 100"}},
                                           SetCase{"EqualValue", 0, 100, 1, 40, 40, {}},
                                           SetCase{"EqualAfterClamp", 0, 50, 2, 70, 50, {}},
                                           // Minimum above Maximum: the lower bound is tested first.
                                           SetCase{"InvertedRangeLow", 10, 5, 1, 3, 10, {}},
                                           SetCase{"InvertedRangeBetween", 10, 5, 1, 7, 10, {}},
                                           SetCase{"InvertedRangeHigh", 10, 5, 2, 20, 5, {"change2 5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Slider2Range, LoweringMaximumMovesValue1ThenValue2BeforeTheRepaint) {
    LoggingSlider s;
    s.SetValue1(60);
    s.SetValue2(80);
    s.log.clear();
    // Value1 moves first, then Value2, each with its own change event. The single repaint comes
    // last.
    s.SetMax(50);
    EXPECT_EQ(s.log, (QStringList{"change1 50", "change2 50", "repaint"}));

    // A second slider that has painted once. It shows each value change followed by its own thumb
    // draw, before the repaint.
    LoggingSlider painted;
    painted.SetValue1(60);
    painted.SetValue2(80);
    paintNow(painted);
    painted.SetMax(50);
    EXPECT_EQ(painted.log, (QStringList{"change1 50", "draw", "change2 50", "draw", "repaint"}));
}

// Value2 can sit below Value1: the thumbs are not kept in order. SetMin therefore clamps each
// value on its own.
TEST(Slider2Range, RaisingMinimumMovesOnlyTheValuesBelowIt) {
    LoggingSlider s;
    s.SetValue1(60);
    s.SetValue2(10);
    s.log.clear();
    s.SetMin(30);
    EXPECT_EQ(s.log, (QStringList{"change2 30", "repaint"}));
    EXPECT_EQ(s.Value1(), 60);
}

// How the graph window scales a new slider to 10 points, and then does the same again.
TEST(Slider2Range, ScalingANewSliderToTenPointsFiresThreeChanges) {
    LoggingSlider s;
    const auto scale = [&s] {
        s.SetMin(0);
        s.SetMax(9);
        // Integer division gives 3 and 6. The first call's log has "change2 9" from SetMax,
        // because Value2 starts at 100.
        s.SetValue1(10 / 3);
        s.SetValue2(2 * 10 / 3);
    };
    scale();
    EXPECT_EQ(s.log, (QStringList{"change2 9", "repaint", "change1 3", "change2 6"}));
    s.log.clear();
    scale();
    // On the second call every bound and value is already equal, so nothing fires.
    EXPECT_TRUE(s.log.isEmpty());
}

TEST(Slider2Range, SettingTheCurrentBoundDoesNothing) {
    LoggingSlider s;
    paintNow(s);
    s.SetMin(0);
    s.SetMax(100);
    s.SetValue1(0);
    s.SetValue2(100);
    // Lets any queued update arrive. An empty painted region then means no repaint was requested
    // at all.
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.log.isEmpty());
    EXPECT_TRUE(s.painted.isEmpty());
}

TEST(Slider2Paint, ValuesSetBeforeTheFirstPaintFireAndAreDrawnThere) {
    LoggingSlider s;
    s.SetThumbColor(Qt::green);
    makeWide(s);
    s.SetValue1(60);
    // Before the first paint the thumb is not laid out. So the change fires, but no "draw" is
    // logged.
    EXPECT_EQ(s.log, QStringList{"change1 60"});  // no drawing yet
    EXPECT_EQ(s.ThumbRect1(), (TThumbRect{-1, 0, 0, 0}));

    paintNow(s);
    // 495*60/99 = 300, so thumb 1 covers x 300 to 310, across the full 18-pixel height.
    EXPECT_EQ(s.ThumbRect1(), (TThumbRect{300, 0, 310, 18}));
    const QImage image = s.grab().toImage();
    // x 305 lies inside thumb 1 and x 295 just left of it, so the green fill must stop at the
    // thumb's edge.
    EXPECT_EQ(image.pixelColor(305, 3), QColor(Qt::green));
    EXPECT_NE(image.pixelColor(295, 3), QColor(Qt::green));
}

TEST(Slider2Paint, ValueChangeRedrawsOnlyTheThumbPlaces) {
    LoggingSlider s;
    makeWide(s);
    paintNow(s);
    const QRect old1 = s.ThumbRect1().toQRect();
    s.SetValue1(70);  // 495 * 70 / 99 = 350
    EXPECT_EQ(s.log, (QStringList{"change1 70", "draw"}));
    EXPECT_EQ(s.ThumbRect1(), (TThumbRect{350, 0, 360, 18}));
    QCoreApplication::processEvents();
    // The repainted area may cover the old and new places of thumb 1 and the place of thumb 2, but
    // nothing else.
    const QRegion allowed = QRegion(old1) + s.ThumbRect1().toQRect() + s.ThumbRect2().toQRect();
    EXPECT_FALSE(s.painted.isEmpty());
    EXPECT_TRUE(s.painted.subtracted(allowed).isEmpty()) << "painted outside the thumbs";

    s.painted = QRegion();
    s.SetTrackColor(Qt::yellow);  // a look change redraws everything
    QCoreApplication::processEvents();
    EXPECT_EQ(s.painted, QRegion(s.rect()));
}

struct DragCase {
    // Horizontal distance of the mouse move from the press point, negative for leftward.
    int pixels;
    int expected;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.pixels << " px -> " << c.expected;
}

class Slider2Drag : public ::testing::TestWithParam<DragCase> {};

// 505 pixels, thumbs 10 wide, 0 to 99: one step per 5 pixels, truncated toward the press value.
TEST_P(Slider2Drag, MeasuresFromThePressPoint) {
    LoggingSlider s;
    makeWide(s);
    paintNow(s);
    ASSERT_EQ(s.ThumbRect1().Left, 250);
    press(s, Qt::LeftButton, 255, 9);
    moveTo(s, 255 + GetParam().pixels, 9);
    // Traced: +249 px is 49 steps after truncating 249/5, so 50+49 = 99. -300 px would be -60
    // steps, clamped to 0.
    EXPECT_EQ(s.Value1(), GetParam().expected);
    // Dragging thumb 1 must leave thumb 2 at 99.
    EXPECT_EQ(s.Value2(), 99);
    release(s, Qt::LeftButton, 255 + GetParam().pixels, 9);
    EXPECT_FALSE(s.Dragging1());
}

INSTANTIATE_TEST_SUITE_P(Width505, Slider2Drag,
                         ::testing::Values(DragCase{4, 50}, DragCase{5, 51}, DragCase{-4, 50},
                                           DragCase{-5, 49}, DragCase{10, 52}, DragCase{249, 99},
                                           DragCase{-300, 0}),
                         [](const auto& info) {
                             // gtest test names allow only letters, digits and underscores. The
                             // sign therefore becomes "Left" or "Right" with the magnitude after
                             // it.
                             const int p = info.param.pixels;
                             return (p < 0 ? "Left" : "Right") + std::to_string(p < 0 ? -p : p);
                         });

TEST(Slider2Drag, ReturningToThePressPointRestoresTheValueAfterClamping) {
    LoggingSlider s;
    makeWide(s);
    paintNow(s);
    press(s, Qt::LeftButton, 255, 9);
    moveTo(s, 0, 9);
    // Held at 0, this move fires no change, only "move".
    moveTo(s, -200, 9);  // outside the control: the drag goes on
    EXPECT_EQ(s.Value1(), 0);
    moveTo(s, 255, 9);
    // The value is recomputed from the press point, not from the last position. So clamping at 0
    // loses nothing on the way back.
    EXPECT_EQ(s.Value1(), 50);
    // Each change and its "draw" come before the "move" event of the same mouse move.
    EXPECT_EQ(s.log, (QStringList{"change1 0", "draw", "move", "move", "change1 50", "draw", "move"}));
}

TEST(Slider2Drag, OverlappingThumbsGiveThumb1) {
    LoggingSlider s;
    makeWide(s);
    s.SetValue2(50);
    paintNow(s);
    // Both thumbs cover x 250 to 260. The press goes to thumb 1.
    press(s, Qt::LeftButton, 255, 9);
    EXPECT_TRUE(s.Dragging1());
    EXPECT_FALSE(s.Dragging2());
    moveTo(s, 260, 9);
    EXPECT_EQ(s.Value1(), 51);
    EXPECT_EQ(s.Value2(), 50);
}

TEST(Slider2Drag, Thumb2DragSwallowsMovesThumb1DragPassesThemOn) {
    LoggingSlider s;
    makeWide(s);
    paintNow(s);
    press(s, Qt::LeftButton, 500, 9);  // thumb 2 at 495
    EXPECT_TRUE(s.Dragging2());
    moveTo(s, 490, 9);
    release(s, Qt::LeftButton, 490, 9);
    // A thumb-2 drag logs no "move". Neither drag press logs "down".
    EXPECT_EQ(s.log, (QStringList{"change2 97", "draw", "up"}));

    s.log.clear();
    press(s, Qt::LeftButton, 255, 9);
    moveTo(s, 260, 9);
    release(s, Qt::LeftButton, 260, 9);
    // For thumb 1 the "move" is passed on, after the change and its draw.
    EXPECT_EQ(s.log, (QStringList{"change1 51", "draw", "move", "up"}));
}

TEST(Slider2Mouse, OnlyALeftPressOnAThumbStartsADragAndIsKept) {
    struct Case {
        Qt::MouseButton button;
        int x;
        bool drags;
    };
    // The cases are: a right press on thumb 1; a left press on the empty track at 100; and a
    // middle press on thumb 2, which sits at 495 to 505.
    for (const Case c : {Case{Qt::LeftButton, 255, true}, Case{Qt::RightButton, 255, false},
                         Case{Qt::LeftButton, 100, false}, Case{Qt::MiddleButton, 500, false}}) {
        LoggingSlider s;
        makeWide(s);
        paintNow(s);
        press(s, c.button, c.x, 9);
        EXPECT_EQ(s.Dragging1() || s.Dragging2(), c.drags) << c.button << " at " << c.x;
        // "down" is logged only for presses that start no drag.
        EXPECT_EQ(s.log.contains("down"), !c.drags) << c.button << " at " << c.x;
        moveTo(s, c.x + 50, 9);
        // Value1 leaves 50 only when the press started a drag.
        EXPECT_EQ(s.Value1() != 50, c.drags);
        EXPECT_EQ(s.Value2(), 99);
        release(s, c.button, c.x + 50, 9);
    }
}

TEST(Slider2Mouse, OnlyALeftReleaseEndsTheDrag) {
    LoggingSlider s;
    makeWide(s);
    paintNow(s);
    press(s, Qt::LeftButton, 255, 9);
    // A right press during the left drag starts nothing and logs "down". Its release logs "up"
    // without ending the drag.
    QTest::mousePress(&s, Qt::RightButton, Qt::NoModifier, QPoint(255, 9));
    QTest::mouseRelease(&s, Qt::RightButton, Qt::NoModifier, QPoint(255, 9));
    EXPECT_TRUE(s.Dragging1());
    release(s, Qt::LeftButton, 255, 9);
    EXPECT_FALSE(s.Dragging1());
    // The first "down" is the right press. The initial left press logged none, because it started
    // a drag.
    EXPECT_EQ(s.log, (QStringList{"down", "up", "up"}));
}

TEST(Slider2Vertical, MinimumAtTheBottomAndUpwardDragRaises) {
    LoggingSlider s;
    s.SetOrientation(slVertical);
    s.resize(18, 505);
    s.SetThumbHeight(10);
    s.SetMax(99);
    paintNow(s);
    // Vertical orientation puts the minimum at the bottom. Value 0 places thumb 1 at y 495 to 505,
    // and Value2 at 99 places thumb 2 at the top.
    EXPECT_EQ(s.ThumbRect1(), (TThumbRect{0, 495, 18, 505}));
    EXPECT_EQ(s.ThumbRect2(), (TThumbRect{0, 0, 18, 10}));

    press(s, Qt::LeftButton, 9, 500);
    moveTo(s, 9, 490);
    // Moving up 10 pixels is 2 steps up.
    EXPECT_EQ(s.Value1(), 2);
    moveTo(s, 9, 600);
    // Below the control the value clamps to 0.
    EXPECT_EQ(s.Value1(), 0);
    release(s, Qt::LeftButton, 9, 600);

    press(s, Qt::LeftButton, 9, 5);
    moveTo(s, 9, 10);
    // Moving thumb 2 down 5 pixels is one step down, from 99 to 98.
    EXPECT_EQ(s.Value2(), 98);
    release(s, Qt::LeftButton, 9, 10);
}

// Long series on wide tracks: track length x value and range x drag both pass 2^31, which in 32 bits
// put thumbs off the control and turned a rightward drag into a fall to 0.
struct WideCase {
    const char* name;
    int width;
    int maximum;
    int value1;
    int left;  // where thumb 1 is drawn
    int drag;  // pixels, from a press on thumb 1
    // Value1 expected after the drag.
    int dragged;
};

void PrintTo(const WideCase& c, std::ostream* os) {
    *os << c.name;
}

class Slider2Wide : public ::testing::TestWithParam<WideCase> {};

TEST_P(Slider2Wide, PlacesAndDragsWithoutWrapping) {
    const WideCase& c = GetParam();
    LoggingSlider s;
    s.resize(c.width, 18);
    s.SetThumbHeight(10);
    s.SetMax(c.maximum);
    s.SetValue1(c.value1);
    paintNow(s);
    EXPECT_EQ(s.ThumbRect1().Left, c.left);
    EXPECT_EQ(s.ThumbRect1().Right, c.left + 10);
    // The press is 5 pixels into thumb 1, its centre, so the drag is measured from there.
    press(s, Qt::LeftButton, c.left + 5, 9);
    ASSERT_TRUE(s.Dragging1());
    moveTo(s, c.left + 5 + c.drag, 9);
    // Traced for MillionAtItsEnd: 1000 pixels of 2332 travel is 999,999,000/2332 = 428,816 points
    // after truncation. So 999,999 drops to 571,183.
    EXPECT_EQ(s.Value1(), c.dragged);
    release(s, Qt::LeftButton, c.left + 5 + c.drag, 9);
}

// A default-size graph window's track is 928 pixels; 918 of them are travel. 5M points: one pixel is
// 5446.6 points, so 430 pixels are 2,342,047 points.
INSTANTIATE_TEST_SUITE_P(
    LongSeries, Slider2Wide,
    ::testing::Values(WideCase{"FiveMillionAtTwoThirds", 928, 4'999'999, 3'333'333, 612, -430, 991'286},
                      WideCase{"FiveMillionDraggedRight", 928, 4'999'999, 1'666'666, 305, 430, 4'008'713},
                      WideCase{"MillionAtItsEnd", 2342, 999'999, 999'999, 2332, -1000, 571'183}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty range or a track no longer than a thumb divides by zero in the plain formulas.
TEST(Slider2Degenerate, EmptyRangeAndThumbLongTrackNeitherFailNorMove) {
    struct Case {
        int width, min, max, value1;
    };
    // The cases are an empty range at 0, an empty range at 7, and a 10-pixel track exactly one
    // thumb wide, which leaves no travel.
    for (const Case c : {Case{505, 0, 0, 0}, Case{505, 7, 7, 7}, Case{10, 0, 100, 50}}) {
        LoggingSlider s;
        s.resize(c.width, 18);
        s.SetThumbHeight(10);
        s.SetMin(c.min);
        s.SetMax(c.max);
        s.SetValue1(c.value1);
        EXPECT_EQ(s.Value1(), c.value1);
        paintNow(s);
        // In all three cases thumb 1 is drawn at the left edge.
        EXPECT_EQ(s.ThumbRect1().Left, 0) << c.width << " " << c.max;
        press(s, Qt::LeftButton, 1, 9);
        // The press at x 1 still lands on the thumb and starts a drag.
        EXPECT_TRUE(s.Dragging1());
        moveTo(s, 40, 9);
        // A 39-pixel drag must change nothing.
        EXPECT_EQ(s.Value1(), c.value1);
        release(s, Qt::LeftButton, 40, 9);
    }
}

// ---- Keyboard and screen reader ----

struct KeyCase {
    // Only Max is set per case. Both values are then set to 50 and 150, and clamped if Max is
    // lower.
    const char* name;
    int max;
    std::vector<Qt::Key> keys;
    int value1, value2;
    // Events expected from the keys alone.
    QStringList log;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class Slider2Keys : public ::testing::TestWithParam<KeyCase> {};

// The thumb that has the keys moves through its setter, so the events are those of a drag.
TEST_P(Slider2Keys, MoveTheThumbThatHasThem) {
    const KeyCase& c = GetParam();
    LoggingSlider s;
    s.SetMax(c.max);
    s.SetValue1(50);
    s.SetValue2(150);
    s.log.clear();
    for (Qt::Key key : c.keys) QTest::keyClick(&s, key);
    EXPECT_EQ(s.Value1(), c.value1);
    EXPECT_EQ(s.Value2(), c.value2);
    EXPECT_EQ(s.log, c.log);
}

// Traced pages: a tenth of the range, truncated. 200 gives 20 and 99,999 gives 9,999, so 50
// becomes 10,049. For a range of 3 a tenth truncates to 0, and a page moves one point. With Max 3
// both values start clamped to 3, and PageDown gives 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, Slider2Keys,
    ::testing::Values(
        KeyCase{"RightAndUpRaise", 200, {Qt::Key_Right, Qt::Key_Up}, 52, 150, {"change1 51", "change1 52"}},
        KeyCase{"LeftAndDownLower", 200, {Qt::Key_Left, Qt::Key_Down}, 48, 150, {"change1 49", "change1 48"}},
        KeyCase{"PagesAreATenthOfTheRange",
                200,
                {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageDown},
                70,
                150,
                {"change1 70", "change1 90", "change1 70"}},
        KeyCase{"PageOfALongSeries", 99'999, {Qt::Key_PageUp}, 10'049, 150, {"change1 10049"}},
        KeyCase{"PageOfAShortOneIsAPoint", 3, {Qt::Key_PageDown}, 2, 3, {"change1 2"}},
        KeyCase{"HomeAndEnd", 200, {Qt::Key_Home, Qt::Key_End}, 200, 150, {"change1 0", "change1 200"}},
        KeyCase{"PastTheEndFiresNothing", 200, {Qt::Key_End, Qt::Key_Right}, 200, 150, {"change1 200"}},
        KeyCase{"SpaceGivesTheKeysToThumb2",
                200,
                {Qt::Key_Space, Qt::Key_Left, Qt::Key_End},
                50,
                200,
                {"change2 149", "change2 200"}},
        KeyCase{"SpaceAgainGivesThemBack",
                200,
                {Qt::Key_Space, Qt::Key_Space, Qt::Key_Right},
                51,
                150,
                {"change1 51"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Slider2Keys, AKeyStepIsTheSameMoveAsTheSmallestDrag) {
    LoggingSlider dragged, keyed;
    // Both sliders get the same 505-pixel layout and first paint.
    for (LoggingSlider* s : {&dragged, &keyed}) {
        makeWide(*s);
        paintNow(*s);
    }
    press(dragged, Qt::LeftButton, 255, 9);
    // A 5-pixel drag is one step, the smallest move a drag makes at this width.
    moveTo(dragged, 260, 9);
    release(dragged, Qt::LeftButton, 260, 9);
    QTest::keyClick(&keyed, Qt::Key_Right);
    // What the value and the drawing do; the mouse's own events (move, up) are the drag's alone.
    dragged.log.removeIf([](const QString& entry) { return entry == "move" || entry == "up"; });
    EXPECT_EQ(keyed.log, dragged.log);
    // The key step moves exactly as far as the drag, from 50 to 51.
    EXPECT_EQ(keyed.Value1(), 51);
}

TEST(Slider2Keys, TheGrabbedThumbTakesTheKeys) {
    LoggingSlider s;
    makeWide(s);
    s.SetValue2(80);
    paintNow(s);
    const TThumbRect thumb = s.ThumbRect2();
    // Pressing 2 pixels inside thumb 2 and releasing, without moving, is enough to give it the
    // keys.
    press(s, Qt::LeftButton, thumb.Left + 2, 9);
    release(s, Qt::LeftButton, thumb.Left + 2, 9);
    EXPECT_EQ(s.KeyThumb(), 2);
    QTest::keyClick(&s, Qt::Key_Left);
    EXPECT_EQ(s.Value2(), 79);
    // Value1 stays at 50. Only the grabbed thumb moves.
    EXPECT_EQ(s.Value1(), 50);
}

// Tab reaches the slider, and while it has the focus a frame runs round it and the thumb that the keys
// move is filled in the highlight colour.
TEST(Slider2Keys, TakesTheFocusByTabAndShowsWhichThumbHasTheKeys) {
    QWidget window;
    auto* field = new QLineEdit(&window);
    // Made without a parent, then parented to the window, which deletes it.
    auto* s = new LoggingSlider;
    s->setParent(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(s);
    // A fixed size stops the layout from changing the 505-pixel width that thumb placement depends
    // on.
    s->setFixedSize(505, 18);
    s->SetThumbHeight(10);
    s->SetMax(99);
    s->SetValue1(20);
    s->SetValue2(80);
    window.show();
    window.activateWindow();
    // The window must be active before Tab can move keyboard focus into it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), s);

    const QColor highlight = s->palette().color(QPalette::Highlight);
    // Samples a pixel 3 pixels inside a thumb's left edge, where the thumb's fill shows.
    auto fill = [&](const QImage& image, const TThumbRect& r) { return image.pixelColor(r.Left + 3, 4); };
    const QImage first = s->grab().toImage();
    EXPECT_EQ(fill(first, s->ThumbRect1()), highlight);
    EXPECT_NE(fill(first, s->ThumbRect2()), highlight);

    QTest::keyClick(s, Qt::Key_Space);
    const QImage second = s->grab().toImage();
    EXPECT_NE(fill(second, s->ThumbRect1()), highlight);
    EXPECT_EQ(fill(second, s->ThumbRect2()), highlight);

    field->setFocus();
    const QImage unfocused = s->grab().toImage();
    EXPECT_NE(fill(unfocused, s->ThumbRect2()), highlight);
    // Pixel (0,0) lies on the focus frame, so it must differ once focus has left.
    EXPECT_NE(unfocused.pixelColor(0, 0), second.pixelColor(0, 0));  // the focus frame has gone
}

// What AT-SPI sees: a slider whose value is that of the thumb with the keys, set through the same
// setters (and events) as the keys and the mouse, with the keys' moves as actions.
TEST(Slider2Accessible, ValueAndActionsMoveTheThumbThatHasTheKeys) {
    LoggingSlider s;
    s.SetMax(200);
    s.SetValue1(50);
    s.SetValue2(150);
    s.SetThumbNames("Cursor A", "Cursor B");
    s.log.clear();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&s);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::Slider);
    QAccessibleValueInterface* value = face->valueInterface();
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_TRUE(value);
    ASSERT_TRUE(actions);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 200);
    EXPECT_EQ(value->currentValue().toInt(), 50);
    EXPECT_EQ(face->text(QAccessible::Description), "Cursor A has the keys; Space switches to Cursor B");
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));

    // Each accessible call goes through the setters, so the log gains "change1 120", then "change1
    // 121" from the increase action.
    value->setCurrentValue(120);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    // After the switch, thumb 2 holds the keys. The reported value becomes its 150, and decrease
    // moves it to 149.
    actions->doAction("Switch thumb");
    EXPECT_EQ(face->text(QAccessible::Description), "Cursor B has the keys; Space switches to Cursor A");
    EXPECT_EQ(value->currentValue().toInt(), 150);
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(value->currentValue().toInt(), 149);
    EXPECT_EQ(face->text(QAccessible::Value), "149");

    EXPECT_EQ(s.Value1(), 121);
    EXPECT_EQ(s.log, QStringList({"change1 120", "change1 121", "change2 149"}));
}

// A screen reader may hand any number: one beyond what an int holds stands for the nearer end of the
// range, and one that is no number moves nothing.
TEST(Slider2Accessible, AValueBeyondAnIntGoesToTheNearerEnd) {
    // A plain slider is enough here, since no log is read.
    Tslider2 s;
    s.SetMax(200);
    s.SetValue1(50);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&s);
    ASSERT_TRUE(face && face->valueInterface());
    QAccessibleValueInterface* value = face->valueInterface();
    // 1e300 is beyond any int, so it goes to the maximum, 200.
    value->setCurrentValue(1e300);
    EXPECT_EQ(s.Value1(), 200);
    value->setCurrentValue(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(s.Value1(), 0);
    value->setCurrentValue(120);
    // NaN moves nothing: Value1 keeps the 120 set just before.
    value->setCurrentValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(s.Value1(), 120);
}

}  // namespace
