// Input as SDL events make it, frame by frame on the simulated clock.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene.h"
#include "engine/screen.h"

using namespace engine;

namespace {

// Drives an Input system with hand-made SDL events and checks what it reports after each frame.
// The static builders make single events, Send hands them to Input, and Frame ticks the scene by a
// sixtieth of a second, after which the tests read pointers, keys and window state. A test
// therefore sends first, ticks next and checks last, and what it reads describes the latest tick.
// Screen's size is shared static state, so the fixture sets it to 1280 x 800 for each test and
// puts the old size back afterwards.
class InputFrames : public ::testing::Test {
 protected:
  // The initialisers read the old size before the body replaces it. The body also runs after the
  // members below are built, so Input is created while Screen still has its old size.
  InputFrames() : _savedW(Screen::Width()), _savedH(Screen::Height()) { Screen::SetSize(1280, 800); }
  ~InputFrames() override { Screen::SetSize(_savedW, _savedH); }
  int _savedW, _savedH;
  Scene scene;
  // Must stay declared after scene, because members are initialised in declaration order and this
  // one calls into scene.
  Input* input = scene.AddSystem<Input>(scene);

  void Frame() { scene.Tick(1.0f / 60.0f); }
  void Send(const SDL_Event& e) { input->HandleEvent(e); }

  // SDL gives finger coordinates as fractions of the window, 0 to 1 from the top left, unlike the
  // mouse's window coordinates. The default device is just an id that differs from
  // SDL_MOUSE_TOUCHID, which would mark the finger as an echo of the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Passing SDL_TOUCH_MOUSEID as which turns the event into SDL's mouse echo of a touch.
  static SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Window(Uint8 event, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }
};

TEST_F(InputFrames, PositionsAreMeasuredFromTheBottomLeft) {
  Send(Finger(SDL_FINGERDOWN, 3, 0.25f, 0.1f));  // near the top of the window
  Send(Motion(100, 50));
  Frame();
  ASSERT_EQ(input->TouchCount(), 1);
  // 0.25 of 1280 is 320. The y axis is flipped: (1 - 0.1) * 800 = 720.
  EXPECT_FLOAT_EQ(input->Touches()[0].position.x, 320.0f);
  EXPECT_FLOAT_EQ(input->Touches()[0].position.y, 720.0f);
  EXPECT_EQ(input->MousePosition(), glm::vec2(100.0f, 750.0f));

  // High-density screens: window coordinates are scaled into pixels.
  Screen::SetSize(2560, 1600);
  input->SetPixelDensity(2.0f);
  Send(Motion(100, 50));
  Frame();
  // Density is applied before the flip: 100 * 2 = 200, and 1600 - 50 * 2 = 1500.
  EXPECT_EQ(input->MousePosition(), glm::vec2(200.0f, 1500.0f));
}

TEST_F(InputFrames, FingerGoesThroughItsPhases) {
  Send(Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input->TouchCount(), 1);
  const Touch t0 = input->Touches()[0];
  EXPECT_EQ(t0.phase, TouchPhase::Began);
  EXPECT_EQ(t0.fingerId, 0);  // SDL's id 42 becomes a small one
  EXPECT_EQ(t0.delta, glm::vec2(0.0f));

  Frame();
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Stationary);

  Send(Finger(SDL_FINGERMOTION, 42, 0.5f + 10.0f / 1280, 0.5f));
  // Smaller y is higher in the window, so taking off 20 / 800 gives a delta of +20 once measured
  // from the bottom.
  Send(Finger(SDL_FINGERMOTION, 42, 0.5f + 30.0f / 1280, 0.5f - 20.0f / 800));
  Frame();
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Moved);
  EXPECT_NEAR(input->Touches()[0].delta.x, 30.0f, 1e-3);  // the frame's whole movement
  EXPECT_NEAR(input->Touches()[0].delta.y, 20.0f, 1e-3);
  // The start stays at the press point, 0.5 * 1280 by 0.5 * 800, however far the finger has moved
  // since.
  EXPECT_EQ(input->Touches()[0].startPosition, glm::vec2(640.0f, 400.0f));

  Frame();
  EXPECT_EQ(input->Touches()[0].delta, glm::vec2(0.0f));

  Send(Finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
  Frame();
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
  // An ended touch is listed for one frame so it can be seen, then dropped.
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
}

TEST_F(InputFrames, PressAndReleaseWithinOneFrameStillLastsAFrame) {
  // A quick tap and a key press, all between two frames.
  Send(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERMOTION, 1, 0.2f, 0.1f));
  Send(Finger(SDL_FINGERUP, 1, 0.2f, 0.1f));
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Key(SDL_KEYUP, SDLK_SPACE));
  Frame();
  ASSERT_EQ(input->TouchCount(), 1);
  // The move and the release wait for the next frame; otherwise the press would be lost or
  // reported at the wrong place.
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(input->Touches()[0].position.x, 128.0f);  // where it went down
  EXPECT_TRUE(input->KeyWentDown(SDLK_SPACE));
  Frame();
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(input->Touches()[0].position.x, 256.0f);
  // The held-back move shows up together with the end: 256 - 128 = 128.
  EXPECT_FLOAT_EQ(input->Touches()[0].delta.x, 128.0f);
  EXPECT_TRUE(input->KeyWentUp(SDLK_SPACE));
  EXPECT_FALSE(input->KeyHeld(SDLK_SPACE));
}

TEST_F(InputFrames, EscapeWentDownInExactlyOneFrame) {
  // The desktop Escape key and the Android back key both have to count as "back".
  for (SDL_Keycode back : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Send(Key(SDL_KEYDOWN, back));
    Frame();
    EXPECT_TRUE(input->BackWentDown());
    EXPECT_TRUE(input->KeyHeld(back));
    // A repeat must keep the key held without counting as a new press, or holding the key would go
    // back again and again.
    Send(Key(SDL_KEYDOWN, back, 1));  // auto-repeat while held
    Frame();
    EXPECT_FALSE(input->BackWentDown());
    EXPECT_TRUE(input->KeyHeld(back));
    Send(Key(SDL_KEYUP, back));
    Frame();
    EXPECT_FALSE(input->BackWentDown());
    EXPECT_TRUE(input->KeyWentUp(back));
    Frame();
    EXPECT_FALSE(input->KeyWentUp(back));
  }
  Send(Key(SDL_KEYDOWN, SDLK_a));
  Frame();
  EXPECT_FALSE(input->BackWentDown());
  EXPECT_TRUE(input->AnyKeyWentDown());
}

TEST_F(InputFrames, LeftMouseButtonIsFingerMinusOne) {
  Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10));
  Frame();
  EXPECT_TRUE(input->MouseButtonDown(Input::Right));
  EXPECT_TRUE(input->Pointers().empty());  // only the left button is a finger

  Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  Frame();
  ASSERT_EQ(input->Pointers().size(), 2u);
  EXPECT_EQ(input->Pointers()[0].fingerId, Input::MouseFingerId);
  EXPECT_EQ(input->Pointers()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input->TouchCount(), 1);  // the mouse is no touch
  EXPECT_EQ(input->Touches()[0].fingerId, 0);
  EXPECT_TRUE(input->MouseButtonDown(Input::Left));
  // The right button went down a frame earlier, so it is now held but no longer newly down.
  EXPECT_TRUE(input->MouseButtonHeld(Input::Right));
  EXPECT_FALSE(input->MouseButtonDown(Input::Right));

  Send(Motion(30, 10));
  Frame();
  ASSERT_NE(input->FindPointer(-1), nullptr);
  EXPECT_EQ(input->FindPointer(-1)->phase, TouchPhase::Moved);
  // From x = 10 to x = 30 with y unchanged; the pointer and the mouse itself report the same
  // movement.
  EXPECT_EQ(input->FindPointer(-1)->delta, glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(input->MouseDelta(), glm::vec2(20.0f, 0.0f));

  Send(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 10));
  Frame();
  EXPECT_EQ(input->FindPointer(-1)->phase, TouchPhase::Ended);
  EXPECT_TRUE(input->MouseButtonUp(Input::Left));
  EXPECT_FALSE(input->MouseButtonHeld(Input::Left));
  Frame();
  EXPECT_EQ(input->FindPointer(-1), nullptr);
}

TEST_F(InputFrames, SdlEchoesOfMouseAndTouchAreIgnored) {
  // SDL mirrors touches as mouse events and (on request) the mouse as touches; each is counted once.
  Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  Frame();
  EXPECT_TRUE(input->Pointers().empty());
  EXPECT_FALSE(input->MouseButtonDown(Input::Left));
}

TEST_F(InputFrames, FingerIdsAreSmallAndReusedOnlyOnALaterFrame) {
  Send(Finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
  Send(Finger(SDL_FINGERDOWN, 901, 0.2f, 0.1f));
  Frame();
  EXPECT_EQ(input->Touches()[0].fingerId, 0);
  EXPECT_EQ(input->Touches()[1].fingerId, 1);
  Send(Finger(SDL_FINGERUP, 900, 0.1f, 0.1f));
  // Id 0 still belongs to finger 900, whose end is reported this frame, and id 1 to finger 901, so
  // the newcomer gets 2.
  Send(Finger(SDL_FINGERDOWN, 902, 0.3f, 0.1f));  // while id 0 is reported as ended
  Frame();
  ASSERT_EQ(input->TouchCount(), 3);
  EXPECT_EQ(input->Touches()[2].fingerId, 2);
  // This tick drops the ended touch and so frees id 0 for finger 903.
  Frame();
  Send(Finger(SDL_FINGERDOWN, 903, 0.4f, 0.1f));
  Frame();
  EXPECT_NE(input->FindPointer(0), nullptr);
  EXPECT_FLOAT_EQ(input->FindPointer(0)->position.x, 0.4f * 1280);
}

TEST_F(InputFrames, ResizeUpdatesTheScreenAndOrientation) {
  EXPECT_EQ(input->Orientation(), ScreenOrientation::LandscapeLeft);
  Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 600, 900));
  Frame();
  EXPECT_EQ(Screen::WindowWidth(), 600);
  EXPECT_EQ(Screen::WindowHeight(), 900);
  // The picture keeps 4:3, centred: 600 x 450 from 225 px up the window.
  EXPECT_EQ(Screen::Width(), 600);
  // 600 * 3 / 4 = 450, which leaves (900 - 450) / 2 = 225 px below and above the picture.
  EXPECT_EQ(Screen::Height(), 450);
  EXPECT_TRUE(input->ScreenResized());
  EXPECT_TRUE(input->OrientationChanged());
  EXPECT_EQ(input->Orientation(), ScreenOrientation::Portrait);
  Frame();
  EXPECT_FALSE(input->ScreenResized());
  // The conversion uses the new window at once: its top-left corner is above the picture.
  Send(Motion(0, 0));
  Frame();
  // The window's top is 900 px up, less the 225 px below the picture: 675, beyond the picture's
  // height of 450.
  EXPECT_EQ(input->MousePosition(), glm::vec2(0.0f, 675.0f));
  Send(Motion(300, 450));
  Frame();
  EXPECT_EQ(input->MousePosition(), glm::vec2(300.0f, 225.0f)) << "the window's middle is the picture's";
}

TEST_F(InputFrames, LosingFocusCancelsWhatIsHeld) {
  Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
  Send(Key(SDL_KEYDOWN, SDLK_LEFT));
  Frame();
  Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  Frame();
  EXPECT_TRUE(input->FocusLost());
  // Cancelled rather than Ended, so a reader can tell an interrupted touch from a finger that was
  // lifted.
  EXPECT_EQ(input->Touches()[0].phase, TouchPhase::Cancelled);
  // No key-up event was sent; the loss of focus alone releases the key.
  EXPECT_TRUE(input->KeyWentUp(SDLK_LEFT));
  Frame();
  EXPECT_EQ(input->TouchCount(), 0);
  EXPECT_FALSE(input->KeyHeld(SDLK_LEFT));
}

TEST_F(InputFrames, QuitEventAsksTheSceneToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Send(e);
  Frame();
  EXPECT_TRUE(input->QuitRequested());
  // Input keeps its own flag and also passes the request on to the scene.
  EXPECT_TRUE(scene.QuitRequested());
}

}  // namespace
