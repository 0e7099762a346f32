#pragma once
// Input: touches, the mouse, keys and the window, read once per frame.
//
// The host hands every SDL event to HandleEvent (or lets Input poll SDL itself, SetPumpSdlEvents);
// events wait in a queue until the frame's input step (Scene::Tick step 2), where they become this
// frame's state. Everything in it holds for the whole frame, so every reader sees the same touches.
//
//  - Positions are engine screen pixels, origin bottom-left, y up (SDL's top-left is converted).
//  - Touches() are real fingers, with small finger ids (0, 1, ...; the lowest free id is reused).
//    Pointers() adds the mouse as finger MouseFingerId (-1) while its left button is down, and on
//    the frame it is released: that is what touch dispatch and debug buttons use.
//  - Every press lasts at least one frame: when a finger (or key, or button) goes down and up
//    within one frame's events, the up and the later events of that finger (key, mouse) wait for
//    the next frame. So a finger is Began on one frame and Ended on a later one, Began reports
//    where it went down, and no phase is lost.
//  - Keys are SDL key codes. BackWentDown() is Escape or the Android back key.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene.h"

namespace engine {

class InputScript;
class InputScriptPlayer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};          // movement during this frame
  glm::vec2 startPosition{0.0f};  // where it went down
  bool IsMouse() const { return fingerId == -1; }
  bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Cancelled; }
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Input : public SceneSystem {
 public:
  static constexpr int MouseFingerId = -1;
  enum MouseButton { Left = 0, Right = 1, Middle = 2, ButtonCount = 3 };

  explicit Input(Scene& scene);
  Scene& GetScene() const { return _scene; }
  // Pictures a script asked for this frame (its `shot` steps), for the host to save; taking them
  // empties the list.
  void RequestShot(std::string name) { _shotRequests.push_back(std::move(name)); }
  std::vector<std::string> TakeShotRequests() { return std::exchange(_shotRequests, {}); }
  bool HasShotRequests() const { return !_shotRequests.empty(); }
  ~Input() override;
  // The input system of the scene being ticked, or null.
  static Input* Current();

  // ---- feeding
  void HandleEvent(const SDL_Event& event);
  // Poll SDL's own queue in the input step (for hosts that do not forward events).
  void SetPumpSdlEvents(bool pump) { _pumpSdl = pump; }
  // Kiosk mode: Escape and the back key are dropped, so only the grown-ups' hold leaves a page.
  void SetKiosk(bool kiosk) { _kiosk = kiosk; }
  bool Kiosk() const { return _kiosk; }
  // Screen pixels per window coordinate of SDL's mouse and window events (high-density screens).
  void SetPixelDensity(float pixelsPerPoint) { _density = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f; }
  float PixelDensity() const { return _density; }
  // Plays a script from the next input step on, replacing any script still playing.
  void PlayScript(const InputScript& script);
  bool ScriptPlaying() const;
  // Busy while a script plays, a touch, button or key is down, or events wait for the next frame.
  double NextFrameDue() const override;

  // ---- touches
  std::span<const Touch> Touches() const;
  int TouchCount() const { return static_cast<int>(Touches().size()); }
  std::span<const Touch> Pointers() const { return _pointers; }
  // A finger of Pointers() (the mouse included), or null.
  const Touch* FindPointer(int fingerId) const;

  // ---- mouse
  bool MousePresent() const { return _mousePresent; }  // the pointer is over the window
  glm::vec2 MousePosition() const { return _mousePosition; }
  glm::vec2 MouseDelta() const { return _mouseDelta; }
  bool MouseButtonDown(int button) const { return Bit(_buttonsDown, button); }  // went down this frame
  bool MouseButtonHeld(int button) const { return Bit(_buttonsHeld, button); }
  bool MouseButtonUp(int button) const { return Bit(_buttonsUp, button); }      // went up this frame
  glm::vec2 MouseWheel() const { return _wheel; }

  // ---- keys (SDL key codes)
  bool KeyWentDown(SDL_Keycode key) const { return _keysDown.contains(key); }
  bool KeyHeld(SDL_Keycode key) const { return _keysHeld.contains(key); }
  bool KeyWentUp(SDL_Keycode key) const { return _keysUp.contains(key); }
  bool AnyKeyWentDown() const { return !_keysDown.empty(); }
  // Escape or the Android back key went down this frame.
  bool BackWentDown() const { return KeyWentDown(SDLK_ESCAPE) || KeyWentDown(SDLK_AC_BACK); }

  // ---- screen and window (the size itself is engine::Screen's)
  bool ScreenResized() const { return _resized; }  // this frame
  ScreenOrientation Orientation() const { return _orientation; }
  bool OrientationChanged() const { return _orientationChanged; }  // this frame
  bool QuitRequested() const { return _quit; }
  bool FocusLost() const { return _focusLost; }  // this frame

  // ---- frame step
  void OnInput() override;

 private:
  // A finger's key in the SDL event stream: touch device and finger, or the mouse.
  struct SourceKey {
    int64_t device = 0;
    int64_t finger = 0;
    bool operator==(const SourceKey&) const = default;
  };
  struct Finger {
    SourceKey source;
    Touch touch;
  };

  void BeginFrame();
  static std::optional<SourceKey> SourceOf(const SDL_Event& e);  // none: the window, the app
  bool Apply(const SDL_Event& e);  // false: must wait for the next frame
  bool ApplyFingerDown(SourceKey key, glm::vec2 pos);
  bool ApplyFingerMove(SourceKey key, glm::vec2 pos);
  bool ApplyFingerUp(SourceKey key, glm::vec2 pos, bool cancel);
  bool ApplyMouseButton(const SDL_MouseButtonEvent& b, bool down);
  bool ApplyMouseMotion(const SDL_MouseMotionEvent& m);
  bool ApplyKey(const SDL_KeyboardEvent& k, bool down);
  bool ApplyWindow(const SDL_WindowEvent& w);
  bool CancelAll();
  Finger* FindFinger(SourceKey key);
  int FreeFingerId() const;
  void SetScreenSize(int width, int height);
  void RebuildPointers();
  glm::vec2 WindowToScreen(float x, float y) const;
  static bool Bit(uint8_t bits, int i) { return i >= 0 && i < ButtonCount && (bits >> i) & 1u; }
  ScreenOrientation OrientationFromSize() const;

  Scene& _scene;
  std::vector<std::string> _shotRequests;
  std::deque<SDL_Event> _queue;
  std::unique_ptr<InputScriptPlayer> _player;
  bool _pumpSdl = false;
  bool _kiosk = false;
  float _density = 1.0f;

  std::vector<Finger> _fingers;     // sorted by finger id; the mouse is id -1
  std::vector<Touch> _pointers;     // this frame's view of _fingers (ended ones stay to frame end)

  bool _mousePresent = false;
  bool _mouseKnown = false;  // a mouse event has given a position
  glm::vec2 _mousePosition{0.0f};
  glm::vec2 _mouseDelta{0.0f};
  glm::vec2 _wheel{0.0f};
  uint8_t _buttonsDown = 0, _buttonsHeld = 0, _buttonsUp = 0;

  std::unordered_set<SDL_Keycode> _keysDown, _keysHeld, _keysUp;

  bool _resized = false;
  bool _orientationChanged = false;
  bool _quit = false;
  bool _focusLost = false;
  ScreenOrientation _orientation = ScreenOrientation::LandscapeLeft;
};

}  // namespace engine
