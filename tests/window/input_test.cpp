// SDL events pushed through the window's input layer come out as the
// engine's touches and presses.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "sdl/sdl_input.h"

namespace {

using app::SdlInput;
using eng::TouchPhase;

// A 540 x 960 window on a 2x high-density drawable.
constexpr SdlInput::Surface kHiDpi{540, 960, 1080, 1920};

// x and y are window points with y down, as SDL reports them. A which of SDL_TOUCH_MOUSEID marks a
// mouse event SDL made from a touch; the default 0 stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1 with y down, unlike the points of
// the mouse events.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}
SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// Null when no touch has that id in the current frame. The pointer leads into the input's own
// list, so look it up again after each Frame().
const eng::Touch* TouchOf(const eng::Input& in, int id) {
    for (auto& t : in.touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

class SdlInputTest : public ::testing::Test {
protected:
    // Events are stamped with the time of the last Frame(); what they cause is checked after the
    // next one.
    void Push(const SDL_Event& e, SdlInput::Surface s = kHiDpi) { layer.Handle(e, in, s, now); }
    // The layer ticks before BeginFrame so that touches it makes by itself, such as the steps of a
    // wheel pinch, belong to the frame about to start.
    void Frame() {
        now += 1.0 / 60;
        layer.Tick(in, now);
        in.BeginFrame(now);
    }
    SdlInput layer;
    eng::Input in;
    double now = 0;
};

// Where a mouse press lands in the engine's screen (drawable pixels, y up).
struct MouseCase {
    const char* name;
    SdlInput::Surface surface;
    int x, y;
    eng::Vec2 expected;
};

// A press maps to the middle of its window point, scaled to the drawable and flipped. For (270,
// 480) at 2x: 270.5 * 2 = 541, and 1920 - 480.5 * 2 = 959.
TEST_F(SdlInputTest, MousePressLandsInDrawablePixelsWithYUp) {
    const MouseCase cases[] = {
        {"plain window, top left", {540, 960, 540, 960}, 0, 0, {0.5f, 959.5f}},
        {"plain window, bottom right", {540, 960, 540, 960}, 539, 959, {539.5f, 0.5f}},
        {"2x drawable, centre", kHiDpi, 270, 480, {541.f, 959.f}},
        {"2x drawable, near top", kHiDpi, 10, 20, {21.f, 1879.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new layer and input for each case, as the press is never released and would still be
        // held in the next one.
        SdlInput fresh;
        eng::Input input;
        fresh.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), input, c.surface, 0);
        input.BeginFrame(0.1);
        ASSERT_TRUE(input.pressedThisFrame());
        const eng::Touch* t = TouchOf(input, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->phase, TouchPhase::Began);
        EXPECT_NEAR(t->position.x, c.expected.x, 1e-3);
        EXPECT_NEAR(t->position.y, c.expected.y, 1e-3);
    }
}

TEST_F(SdlInputTest, MouseDragIsFingerZeroThroughItsPhases) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    Frame();
    EXPECT_TRUE(in.pressedThisFrame());
    Push(MouseMotion(150, 100));
    Push(MouseMotion(200, 100));  // several moves in one frame
    // Set before the frame that delivers the moves: both steps of 50 points must arrive as one
    // delta of 200 pixels, not just the last 100.
    in.coalesceMoves = true;
    Frame();
    ASSERT_NE(TouchOf(in, 0), nullptr);
    EXPECT_EQ(TouchOf(in, 0)->phase, TouchPhase::Moved);
    EXPECT_NEAR(TouchOf(in, 0)->deltaPosition.x, 200.f, 1e-3);  // 100 window points, 2x
    Push(MouseButton(SDL_MOUSEBUTTONUP, 200, 100));
    Frame();
    EXPECT_TRUE(in.releasedThisFrame());
    EXPECT_EQ(TouchOf(in, 0)->phase, TouchPhase::Ended);
    // An ended touch stays listed for the one frame that reports it and is gone in the next.
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlInputTest, HoverAndOtherButtonsMakeNoTouch) {
    Push(MouseMotion(50, 50));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 50, 50, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pressedThisFrame());
}

// Id 0 belongs to the mouse and fingers count from 1, so finding id 1 and no id 0 shows which
// event got through.
TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    Push(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(in.touchCount(), 1);  // the finger, not a second (mouse) touch
    EXPECT_EQ(TouchOf(in, 0), nullptr);
    ASSERT_NE(TouchOf(in, 1), nullptr);
    // Fingers have no half-point shift: 0.5 * 1080 is exactly 540, where a mouse press at the same
    // place gives 541.
    EXPECT_NEAR(TouchOf(in, 1)->position.x, 540.f, 1e-3);
    EXPECT_NEAR(TouchOf(in, 1)->position.y, 960.f, 1e-3);
    EXPECT_TRUE(in.pressedThisFrame());
}

// SDL's finger ids can be any number; the layer hands out small ones from 1 in order of arrival,
// so 1000 becomes 1 and 2000 becomes 2.
TEST_F(SdlInputTest, FingersKeepTheirIdsAndFreedIdsAreReused) {
    Push(Finger(SDL_FINGERDOWN, 1000, 0.25f, 0.25f));
    Push(Finger(SDL_FINGERDOWN, 2000, 0.75f, 0.75f));
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    ASSERT_NE(TouchOf(in, 1), nullptr);
    ASSERT_NE(TouchOf(in, 2), nullptr);
    EXPECT_NEAR(TouchOf(in, 1)->position.x, 270.f, 1e-3);
    EXPECT_NEAR(TouchOf(in, 1)->position.y, 1440.f, 1e-3);  // y flipped: near the top
    EXPECT_NEAR(TouchOf(in, 2)->position.y, 480.f, 1e-3);

    Push(Finger(SDL_FINGERMOTION, 2000, 0.80f, 0.75f));
    Push(Finger(SDL_FINGERUP, 1000, 0.25f, 0.25f));
    Frame();
    EXPECT_EQ(TouchOf(in, 1)->phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOf(in, 2)->phase, TouchPhase::Moved);
    // 0.05 of the width is 54 pixels. The tolerance is wider because the delta is a difference of
    // rounded fractions.
    EXPECT_NEAR(TouchOf(in, 2)->deltaPosition.x, 54.f, 1e-2);

    Push(Finger(SDL_FINGERDOWN, 3000, 0.1f, 0.1f));  // takes the freed id 1
    Frame();
    ASSERT_NE(TouchOf(in, 1), nullptr);
    EXPECT_EQ(TouchOf(in, 1)->phase, TouchPhase::Began);
    EXPECT_NEAR(TouchOf(in, 1)->position.x, 108.f, 1e-3);
    // A move or lift of a finger never seen goes nowhere.
    Push(Finger(SDL_FINGERUP, 9999, 0.5f, 0.5f));
    Frame();
    // Still down are 2000 as id 2 and 3000 as id 1; the unknown finger neither added nor ended a
    // touch.
    EXPECT_EQ(in.touchCount(), 2);
}

// Distance in drawable pixels between the two made-up pinch fingers, or -1 when either is not
// there.
float Spread(const eng::Input& in) {
    const eng::Touch* a = TouchOf(in, SdlInput::kPinchA);
    const eng::Touch* b = TouchOf(in, SdlInput::kPinchB);
    if (!a || !b) return -1;
    return (b->position - a->position).Length();
}

TEST_F(SdlInputTest, WheelIsATwoFingerPinchThatEndsWhenTheWheelStops) {
    // The wheel events made here carry no position, so the pointer has to be placed first for the
    // pinch to have its centre.
    Push(MouseMotion(270, 480));
    Push(Wheel(+2));  // away from the user: zoom in
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(TouchOf(in, SdlInput::kPinchA)->phase, TouchPhase::Began);
    float start = Spread(in);
    // The first frame shows the fingers at their starting distance; the wheel's zoom shows only
    // from the next frame, as a move.
    EXPECT_NEAR(start, SdlInput::kPinchSpread, 1e-3);
    // The pinch is centred on the pointer.
    eng::Vec2 mid = (TouchOf(in, SdlInput::kPinchA)->position + TouchOf(in, SdlInput::kPinchB)->position) * 0.5f;
    EXPECT_NEAR(mid.x, 541.f, 1e-3);
    EXPECT_NEAR(mid.y, 959.f, 1e-3);
    Frame();
    EXPECT_EQ(TouchOf(in, SdlInput::kPinchA)->phase, TouchPhase::Moved);
    float grown = Spread(in);
    EXPECT_GT(grown, start);
    Push(Wheel(-3));  // towards the user: zoom out
    Frame();
    EXPECT_LT(Spread(in), grown);
    // No more wheel events come, so only passing time can end the pinch. It gets at most 20
    // frames, a third of a second.
    for (int i = 0; i < 20 && in.touchCount() > 0; ++i) Frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(layer.pinching());
}

TEST_F(SdlInputTest, CtrlDragIsAPinchAndNoTap) {
    // Ctrl has to be down before the button for the press to start a pinch and not touch 0.
    Push(Key(SDL_KEYDOWN, SDLK_LCTRL));
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480));
    Frame();
    EXPECT_EQ(TouchOf(in, 0), nullptr);
    ASSERT_EQ(in.touchCount(), 2);
    float start = Spread(in);
    Push(MouseMotion(270, 380));  // up the screen: spread
    Frame();
    float up = Spread(in);
    EXPECT_GT(up, start);
    // 600 lies 120 points below the press at 480, so the spread must fall below where it started,
    // not merely below its widest.
    Push(MouseMotion(270, 600));  // down: draw together
    Frame();
    EXPECT_LT(Spread(in), start);
    Push(MouseButton(SDL_MOUSEBUTTONUP, 270, 600));
    Push(Key(SDL_KEYUP, SDLK_LCTRL));
    Frame();
    // Letting go of the button ends both fingers in the same frame, as a normal lift and not a
    // cancel.
    EXPECT_EQ(TouchOf(in, SdlInput::kPinchA)->phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOf(in, SdlInput::kPinchB)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    // Without ctrl the next press is an ordinary touch again.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Frame();
    EXPECT_NE(TouchOf(in, 0), nullptr);
}

TEST_F(SdlInputTest, CancelAllLiftsEverythingHeld) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    Push(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frame();
    ASSERT_EQ(in.touchCount(), 2);
    // One call covers the mouse touch and the finger. The touches turn Canceled in the following
    // frame and leave the list in the one after.
    layer.CancelAll(in);
    Frame();
    for (auto& t : in.touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
    // A lift that arrives after the cancel is ignored.
    Push(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    Frame();
    EXPECT_EQ(in.touchCount(), 0);
}

// A scene with a UI button and a world trigger area: SDL clicks reach them.
class PressThroughEngine : public ::testing::Test {
protected:
    // Counts into an int owned by the fixture, so the test can read it without finding the tile.
    // The pointer must be set before the first press.
    struct Counter : eng::Behaviour<Counter> {
        int* presses = nullptr;
        void OnPressed() override { ++*presses; }
    };
    void SetUp() override {
        engine.RegisterScene("t", [this](eng::Scene& s) {
            auto& cam = s.Create("cam");
            cam.localPosition = {0, 0, -20};
            // Half the view's height in world units, so 10 units span the 1920 pixels.
            cam.Add<eng::Camera>().orthographicSize = 5;
            auto& button = s.Create("button");
            auto& r = button.Add<eng::UIRect>();
            // Anchored to the middle of the bottom edge. At 1080 x 1920 reference and screen
            // pixels are the same, so the button covers y 100 to 300.
            r.anchor = {0.5f, 0.f};
            r.position = {0, 200};
            r.size = {300, 200};
            button.Add<eng::Button>().onClick = [this] { ++clicks; };
            auto& tile = s.Create("tile");
            tile.localPosition = {1, 1, 0};
            tile.Add<eng::BoxArea>().size = {1, 1};
            tile.Add<Counter>().presses = &presses;
        });
        // Must equal the drawable size in kHiDpi, or the layer and the engine would place the same
        // click differently.
        engine.SetScreenSize(1080, 1920);
        engine.LoadSceneNow("t");
        engine.Step(1.f / 60);
    }
    // Press and release fall in separate frames so that each is seen; the third step clears the
    // ended touch before another click.
    void Click(int x, int y) {
        layer.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, x, y), engine.input(), kHiDpi, 0);
        engine.Step(1.f / 60);
        layer.Handle(MouseButton(SDL_MOUSEBUTTONUP, x, y), engine.input(), kHiDpi, 0);
        engine.Step(1.f / 60);
        engine.Step(1.f / 60);
    }
    eng::Engine engine;
    SdlInput layer;
    int clicks = 0, presses = 0;
};

// The counts run on through the test, so each click is checked against both: one must rise by one
// and the other stay.
TEST_F(PressThroughEngine, ClicksReachButtonsAndTiles) {
    // The button's centre is 200 reference pixels above the bottom: window y 860.
    Click(270, 860);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 0);
    // World (1, 1) with a 10-unit-high view on 1920 pixels: 192 px per unit.
    eng::Vec2 px = engine.WorldToScreen({1, 1, 0});
    // Turns y-up pixels back into window points. World (1, 1) is pixel (540 + 192, 960 + 192) =
    // (732, 1152), which gives the click (366, 384).
    Click(static_cast<int>(px.x / 2), static_cast<int>((1920 - px.y) / 2));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);
    // A click on empty space does neither.
    Click(20, 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(presses, 1);
}

}  // namespace
