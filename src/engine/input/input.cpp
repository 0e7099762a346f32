/*
 * Turns raw SDL events into input state that stays the same for a whole frame. HandleEvent, SDL
 * polling and a script player feed the queue; OnInput first clears last frame's one-frame state,
 * then offers each queued event to Apply. The Apply methods return true when an event is used up
 * or ignored, and false when it has to wait, in which case it stays queued for the next frame.
 * Touches and the left mouse button share the _fingers list, and _pointers is the copy of it that
 * readers see, rebuilt once the queue has been worked through.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/input/input_script.h"
#include "engine/input/input_script_player.h"
#include "engine/screen.h"

namespace engine {
namespace {
constexpr int64_t kMouseDevice = -1;  // SDL's own "touch from mouse" device is skipped, so free

// Other buttons give -1, which ApplyMouseButton must test before it shifts by the index.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return Input::Left;
    case SDL_BUTTON_RIGHT: return Input::Right;
    case SDL_BUTTON_MIDDLE: return Input::Middle;
    default: return -1;
  }
}
}  // namespace

// The screen's shape cannot tell which way round the device is held, so the first of each pair is
// assumed until a display event says more.
Input::Input(Scene& scene) : _scene(scene) {
  _orientation = Screen::IsLandscape() ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
// Defined here because the header only forward-declares InputScriptPlayer, and unique_ptr needs
// the full type to delete it.
Input::~Input() = default;

Input* Input::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetSystem<Input>() : nullptr;
}

// Only queues: nothing a reader can see changes before the next OnInput.
void Input::HandleEvent(const SDL_Event& event) { _queue.push_back(event); }

void Input::PlayScript(const InputScript& script) { _player = std::make_unique<InputScriptPlayer>(script); }
bool Input::ScriptPlaying() const { return _player && !_player->Finished(); }

double Input::NextFrameDue() const {
  // The one-frame flags count as busy too. After a key goes up, _keysHeld is empty but _keysUp is
  // not, and one more input step is needed for BeginFrame to clear it; otherwise KeyWentUp would
  // stay true while the host idles.
  const bool busy = ScriptPlaying() || !_queue.empty() || !_fingers.empty() || !_pointers.empty() || _buttonsHeld ||
                    _buttonsDown || _buttonsUp || !_keysHeld.empty() || !_keysDown.empty() || !_keysUp.empty() ||
                    _resized || _orientationChanged || _focusLost || _mouseDelta != glm::vec2(0.0f) ||
                    _wheel != glm::vec2(0.0f);
  return busy ? 0.0 : kNoFrameDue;
}

std::span<const Touch> Input::Touches() const {
  // _fingers is sorted by id and the mouse has -1, so the mouse can only be the first entry. The
  // span looks into _pointers and goes stale at the next RebuildPointers.
  std::span<const Touch> all(_pointers);
  return !all.empty() && all.front().IsMouse() ? all.subspan(1) : all;
}

const Touch* Input::FindPointer(int fingerId) const {
  for (const auto& t : _pointers)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::OnInput() {
  SceneSystem::OnInput();
  // Must run before the events are applied: the Apply methods decide what waits by looking at
  // Began and the one-frame sets, so without the reset a waiting event would never get through.
  BeginFrame();
  if (_pumpSdl) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) _queue.push_back(e);
  }
  // Stepped before the queue is worked through, so events it queues here count for this same
  // frame.
  if (_player) _player->Step(_scene.Time(), *this);
  // An event that must wait holds back the later events of its source only (a finger, the mouse,
  // a key), so their order is kept; a window event that waits holds back everything after it.
  std::deque<SDL_Event> waiting;
  // Example: A down, A up, B down, A down. A's up waits because A began this frame, B's down is
  // applied, and A's second down is held back without being tried.
  std::vector<SourceKey> held;
  bool holdAll = false;
  for (const SDL_Event& e : _queue) {
    const std::optional<SourceKey> source = SourceOf(e);
    // A blocked event never reaches Apply, so it cannot overtake an earlier one of its source.
    const bool blocked = holdAll || (source && std::find(held.begin(), held.end(), *source) != held.end());
    if (!blocked && Apply(e)) continue;
    waiting.push_back(e);
    if (!source) {
      holdAll = true;
    } else if (!blocked) {
      held.push_back(*source);
    }
  }
  // The waiting events keep their order and come before whatever is queued for the next frame.
  _queue = std::move(waiting);
  RebuildPointers();
}

// All mouse events share one source, so a waiting button release also delays later motion and
// wheel events. Each key code is a source of its own, so one waiting key does not delay another.
std::optional<Input::SourceKey> Input::SourceOf(const SDL_Event& e) {
  // Keys of different kinds of source cannot collide: touch devices are never the mouse device,
  // and keys use a device of their own.
  constexpr int64_t kKeyboardDevice = -2;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return SourceKey{e.tfinger.touchId, e.tfinger.fingerId};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL: return SourceKey{kMouseDevice, 0};
    case SDL_KEYDOWN:
    case SDL_KEYUP: return SourceKey{kKeyboardDevice, e.key.keysym.sym};
    default: return std::nullopt;
  }
}

void Input::BeginFrame() {
  // Ended touches are dropped here and not when they end, so readers get one frame to see them.
  // This also frees their ids.
  std::erase_if(_fingers, [](const Finger& f) { return !f.touch.IsDown(); });
  // Taking the survivors out of Began is what lets their waiting moves and ups be applied this
  // frame.
  for (auto& f : _fingers) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.delta = glm::vec2(0.0f);
  }
  _keysDown.clear();
  _keysUp.clear();
  // The held buttons and keys are left alone, as they last from frame to frame.
  _buttonsDown = _buttonsUp = 0;
  _mouseDelta = glm::vec2(0.0f);
  _wheel = glm::vec2(0.0f);
  _resized = _orientationChanged = _focusLost = false;
}

bool Input::Apply(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // SDL's echo of the mouse
      const SourceKey key{e.tfinger.touchId, e.tfinger.fingerId};
      // SDL gives finger positions as fractions of the window from its top, so no pixel density is
      // applied. With a height of 1000, y 0.2 becomes 800 from the bottom.
      const glm::vec2 pos =
          Screen::WindowToScreen({e.tfinger.x * Screen::WindowWidth(), (1.0f - e.tfinger.y) * Screen::WindowHeight()});
      if (e.type == SDL_FINGERDOWN) return ApplyFingerDown(key, pos);
      if (e.type == SDL_FINGERUP) return ApplyFingerUp(key, pos, false);
      return ApplyFingerMove(key, pos);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's echo of a finger
      return ApplyMouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      return ApplyMouseMotion(e.motion);
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // A flipped wheel reports reversed signs, and the factor turns them back. Several wheel
      // events in one frame add up.
      const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      _wheel += glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * sign;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Both the down and the up stop here, before ApplyKey, so BackWentDown does not see them.
      if (_kiosk && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) return true;
      return ApplyKey(e.key, e.type == SDL_KEYDOWN);
    case SDL_WINDOWEVENT: return ApplyWindow(e.window);
    case SDL_DISPLAYEVENT:
      if (e.display.event == SDL_DISPLAYEVENT_ORIENTATION) {
        // Starts from the current value, so an unknown orientation changes nothing and raises no
        // flag.
        ScreenOrientation o = _orientation;
        switch (e.display.data1) {
          case SDL_ORIENTATION_LANDSCAPE: o = ScreenOrientation::LandscapeLeft; break;
          case SDL_ORIENTATION_LANDSCAPE_FLIPPED: o = ScreenOrientation::LandscapeRight; break;
          case SDL_ORIENTATION_PORTRAIT: o = ScreenOrientation::Portrait; break;
          case SDL_ORIENTATION_PORTRAIT_FLIPPED: o = ScreenOrientation::PortraitUpsideDown; break;
          default: break;
        }
        if (o != _orientation) {
          _orientation = o;
          _orientationChanged = true;
        }
      }
      return true;
    case SDL_QUIT:
      // Stays set: BeginFrame does not clear it as it does the one-frame flags.
      _quit = true;
      _scene.RequestQuit();
      return true;
    default: return true;
  }
}

// Also finds touches that ended this frame, so callers check IsDown. The pointer is good only
// until _fingers is inserted into or erased from.
Input::Finger* Input::FindFinger(SourceKey key) {
  for (auto& f : _fingers)
    if (f.source == key) return &f;
  return nullptr;
}

int Input::FreeFingerId() const {
  // Fingers that ended this frame are still listed, so their ids are not reused before next frame.
  for (int id = 0;; ++id) {
    // With ids 0 and 2 listed this gives 1. The mouse's -1 never matches, as the search starts at
    // 0.
    bool used = false;
    for (const auto& f : _fingers) used = used || f.touch.fingerId == id;
    if (!used) return id;
  }
}

bool Input::ApplyFingerDown(SourceKey key, glm::vec2 pos) {
  if (Finger* f = FindFinger(key)) {
    if (f->touch.IsDown()) return ApplyFingerMove(key, pos);  // a lost "up": treat as a move
    // The ended touch still has its entry; the new press waits until BeginFrame has removed it.
    return false;  // lifted and put down again within one frame
  }
  Finger f;
  f.source = key;
  f.touch.fingerId = key.device == kMouseDevice ? MouseFingerId : FreeFingerId();
  f.touch.phase = TouchPhase::Began;
  f.touch.position = f.touch.startPosition = pos;
  // Keeps the list sorted by id, which Touches relies on to find the mouse in front.
  const auto at = std::upper_bound(_fingers.begin(), _fingers.end(), f.touch.fingerId,
                                   [](int id, const Finger& g) { return id < g.touch.fingerId; });
  _fingers.insert(at, f);
  return true;
}

bool Input::ApplyFingerMove(SourceKey key, glm::vec2 pos) {
  Finger* f = FindFinger(key);
  // A move for a finger that is not down is used up, since waiting would not help it.
  if (!f || !f->touch.IsDown()) return true;
  if (f->touch.phase == TouchPhase::Began) return false;  // Began reports where it went down
  Touch& t = f->touch;
  if (pos != t.position) {
    // Moves within a frame add up: from x 10 to 14 to 20 gives a delta of 10.
    t.delta += pos - t.position;
    t.position = pos;
    t.phase = TouchPhase::Moved;
  }
  return true;
}

bool Input::ApplyFingerUp(SourceKey key, glm::vec2 pos, bool cancel) {
  Finger* f = FindFinger(key);
  if (!f || !f->touch.IsDown()) return true;
  if (f->touch.phase == TouchPhase::Began) return false;
  Touch& t = f->touch;
  // The up carries its own position, so the last stretch of movement shows in the frame the touch
  // ends.
  t.delta += pos - t.position;
  t.position = pos;
  t.phase = cancel ? TouchPhase::Cancelled : TouchPhase::Ended;
  return true;
}

bool Input::ApplyMouseButton(const SDL_MouseButtonEvent& b, bool down) {
  const int button = ButtonIndex(b.button);
  const glm::vec2 pos = WindowToScreen(static_cast<float>(b.x), static_cast<float>(b.y));
  if (button < 0) return true;
  const uint8_t bit = static_cast<uint8_t>(1u << button);
  if (down) {
    // The tests that make an event wait come before any change, so a waiting event leaves no trace
    // and is applied whole next frame.
    if (_buttonsUp & bit) return false;  // released and pressed again within one frame
    if (_buttonsHeld & bit) return true;
  } else {
    if (_buttonsDown & bit) return false;
    // A release for a button not held is dropped, for example after CancelAll has already let it
    // go.
    if (!(_buttonsHeld & bit)) return true;
  }
  // The first mouse event only sets the position; a delta from the initial (0, 0) would be a false
  // jump.
  if (_mouseKnown) _mouseDelta += pos - _mousePosition;
  _mousePosition = pos;
  _mouseKnown = _mousePresent = true;
  if (down) {
    _buttonsHeld |= bit;
    _buttonsDown |= bit;
    // The mouse finger goes down and up together with the Left bit, so the tests above have
    // already settled whether to wait and the result is not needed.
    if (button == Left) ApplyFingerDown({kMouseDevice, 0}, pos);
  } else {
    _buttonsHeld &= static_cast<uint8_t>(~bit);
    _buttonsUp |= bit;
    if (button == Left) ApplyFingerUp({kMouseDevice, 0}, pos, false);
  }
  return true;
}

bool Input::ApplyMouseMotion(const SDL_MouseMotionEvent& m) {
  const glm::vec2 pos = WindowToScreen(static_cast<float>(m.x), static_cast<float>(m.y));
  // Tested before the position changes, so mouse position and touch both stay where the press
  // landed for its first frame.
  if (const Finger* f = FindFinger({kMouseDevice, 0}); f && f->touch.phase == TouchPhase::Began) return false;
  if (_mouseKnown) _mouseDelta += pos - _mousePosition;
  _mousePosition = pos;
  _mouseKnown = _mousePresent = true;
  ApplyFingerMove({kMouseDevice, 0}, pos);
  return true;
}

bool Input::ApplyKey(const SDL_KeyboardEvent& k, bool down) {
  // Auto-repeat is dropped, so KeyWentDown reports a press once however long the key is held.
  if (k.repeat) return true;
  const SDL_Keycode key = k.keysym.sym;
  if (down) {
    if (_keysUp.contains(key)) return false;
    if (_keysHeld.contains(key)) return true;
    _keysHeld.insert(key);
    _keysDown.insert(key);
  } else {
    if (_keysDown.contains(key)) return false;
    if (!_keysHeld.contains(key)) return true;
    _keysHeld.erase(key);
    _keysUp.insert(key);
  }
  return true;
}

bool Input::ApplyWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Adding 0.5 rounds to the nearest pixel: 801 at density 1.5 is 1201.5 and becomes 1202.
      SetScreenSize(static_cast<int>(w.data1 * _density + 0.5f), static_cast<int>(w.data2 * _density + 0.5f));
      return true;
    case SDL_WINDOWEVENT_LEAVE: _mousePresent = false; return true;  // the next motion brings it back
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // While something went down this frame the event waits, and OnInput then holds back
      // everything after it.
      if (!CancelAll()) return false;
      _focusLost = true;
      return true;
    default: return true;
  }
}

bool Input::CancelAll() {
  // Without focus no "up" will come: everything held is let go, as cancelled touches.
  if (_buttonsDown || !_keysDown.empty()) return false;
  // All checks come before the first change, so returning false leaves every touch, key and button
  // as it was.
  for (const auto& f : _fingers)
    if (f.touch.phase == TouchPhase::Began) return false;
  for (auto& f : _fingers)
    if (f.touch.IsDown()) f.touch.phase = TouchPhase::Cancelled;
  // Or-ed in, so buttons already released this frame stay reported. Held keys likewise show as
  // gone up for one frame.
  _buttonsUp |= _buttonsHeld;
  _buttonsHeld = 0;
  for (auto k : _keysHeld) _keysUp.insert(k);
  _keysHeld.clear();
  return true;
}

void Input::SetScreenSize(int width, int height) {
  if (width == Screen::WindowWidth() && height == Screen::WindowHeight()) return;
  // Must come before OrientationFromSize, which reads the new shape from Screen.
  Screen::SetWindowSize(width, height);
  _resized = true;
  const ScreenOrientation o = OrientationFromSize();
  if (o != _orientation) {
    _orientation = o;
    _orientationChanged = true;
  }
}

ScreenOrientation Input::OrientationFromSize() const {
  const bool landscapeNow = _orientation == ScreenOrientation::LandscapeLeft ||
                            _orientation == ScreenOrientation::LandscapeRight;
  // Keeps the current orientation if it fits the shape: LandscapeRight stays on a landscape
  // resize, while PortraitUpsideDown turned wide becomes LandscapeLeft.
  if (Screen::IsLandscape()) return landscapeNow ? _orientation : ScreenOrientation::LandscapeLeft;
  return landscapeNow ? ScreenOrientation::Portrait : _orientation;
}

void Input::RebuildPointers() {
  _pointers.clear();
  for (const auto& f : _fingers) _pointers.push_back(f.touch);
}

// Mouse positions are in window coordinates from the top: y 100 at density 2 in a window 1000
// pixels high gives 800 before Screen maps it.
glm::vec2 Input::WindowToScreen(float x, float y) const {
  return Screen::WindowToScreen({x * _density, static_cast<float>(Screen::WindowHeight()) - y * _density});
}

}  // namespace engine
