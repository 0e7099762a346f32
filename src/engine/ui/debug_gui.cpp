/*
 * Gathers the overlay's text, buttons and labels while a frame runs and returns them as one list
 * to draw. Button and Label append to per-frame lists that OnFrameEnd empties, while log and keyed
 * lines stay until changed. A press spans frames, so the finger holding a button is remembered in
 * _held under an id that must come out the same on every frame. OnFrameEnd has to run once per
 * frame, after the last Button call: it lets go of buttons no longer shown and keeps this frame's
 * rectangles for BlocksTouchAt to test in the next.
 */
#include "engine/ui/debug_gui.h"

#include <algorithm>
#include <functional>

#include "engine/input/input.h"
#include "engine/screen.h"

namespace engine {
namespace {
const glm::vec4 kButtonColor{0.15f, 0.15f, 0.15f, 0.8f};
const glm::vec4 kButtonHeldColor{0.45f, 0.45f, 0.45f, 0.9f};
const glm::vec4 kTextColor{1.0f};
constexpr float kTextMargin = 8.0f;
constexpr float kLineSpacing = 1.25f;
}  // namespace

DebugGui::DebugGui(Scene& scene) : _scene(scene) {}

DebugGui* DebugGui::Current() {
  Scene* s = Scene::Current();
  return s ? s->GetSystem<DebugGui>() : nullptr;
}

glm::vec2 DebugGui::ToGui(glm::vec2 screenPx) { return {screenPx.x, static_cast<float>(Screen::Height()) - screenPx.y}; }
glm::vec2 DebugGui::FromGui(glm::vec2 guiPx) { return ToGui(guiPx); }  // the flip is its own inverse

void DebugGui::Log(std::string line) {
  _log.push_back(std::move(line));
  // Drops from the front, so the oldest lines go first: with 21 entries and a limit of 20, one is
  // erased.
  if (_log.size() > MaxLogLines) _log.erase(_log.begin(), _log.end() - MaxLogLines);
}

void DebugGui::SetLine(const std::string& key, std::string text) {
  // A linear search over a vector, not a map, because the order in which keys were first set is
  // the display order.
  for (auto& [k, v] : _keyed) {
    if (k == key) {
      v = std::move(text);
      return;
    }
  }
  _keyed.emplace_back(key, std::move(text));
}

void DebugGui::RemoveLine(const std::string& key) {
  std::erase_if(_keyed, [&](const auto& kv) { return kv.first == key; });
}

void DebugGui::Clear() {
  _log.clear();
  _keyed.clear();
}

std::vector<std::string> DebugGui::Lines() const {
  std::vector<std::string> out;
  for (const auto& kv : _keyed) out.push_back(kv.second);
  out.insert(out.end(), _log.begin(), _log.end());
  return out;
}

bool DebugGui::Button(const GuiRect& rect, std::string_view label, float fontSize) {
  const std::string name(label);
  const int ordinal = _labelUses[name]++;
  // Two buttons labelled "OK" get ordinals 0 and 1 and so different ids. If the first is left out
  // of a frame, the second takes over ordinal 0 and with it the first one's id.
  const uint64_t id = std::hash<std::string>{}(name) * 31u + static_cast<uint64_t>(ordinal);
  _seen.push_back(id);
  _buttons.push_back(rect);

  bool clicked = false;
  bool held = false;
  if (const Input* input = _scene.GetSystem<Input>()) {
    for (const Touch& t : input->Pointers()) {
      const bool inside = rect.Contains(ToGui(t.position));
      // Matched by button and finger together, so two fingers can hold the same button
      // independently.
      auto it = std::find_if(_held.begin(), _held.end(),
                             [&](const Held& h) { return h.id == id && h.fingerId == t.fingerId; });
      // Only a touch that begins inside starts a hold; a finger sliding in from outside never
      // presses the button.
      if (t.phase == TouchPhase::Began && inside && it == _held.end()) {
        _held.push_back({id, t.fingerId});
        held = true;
        continue;
      }
      if (it == _held.end()) continue;
      if (t.IsDown()) {
        held = true;
      } else {
        // Going up outside, or being cancelled, ends the hold without a click.
        clicked = clicked || (t.phase == TouchPhase::Ended && inside);
        _held.erase(it);
      }
    }
  }
  // The rectangle goes in before its text because the list is drawn back to front.
  _items.push_back({DebugDrawItem::Kind::Rect, rect, held ? kButtonHeldColor : kButtonColor, {}, 0.0f, GuiAlign::Center});
  _items.push_back({DebugDrawItem::Kind::Text, rect, kTextColor, name, fontSize, GuiAlign::Center});
  return clicked;
}

void DebugGui::Label(const GuiRect& rect, std::string_view text, float fontSize, glm::vec4 color) {
  _items.push_back({DebugDrawItem::Kind::Text, rect, color, std::string(text), fontSize, GuiAlign::Left});
}

std::vector<DebugDrawItem> DebugGui::DrawList() const {
  std::vector<DebugDrawItem> out;
  const float lineHeight = _textFontSize * kLineSpacing;
  float y = kTextMargin;
  for (const std::string& line : Lines()) {
    const GuiRect r{kTextMargin, y, static_cast<float>(Screen::Width()) - 2 * kTextMargin, lineHeight};
    out.push_back({DebugDrawItem::Kind::Text, r, kTextColor, line, _textFontSize, GuiAlign::Left});
    // At the default font size of 18 a line is 22.5 pixels high, so lines start at y = 8, 30.5,
    // 53.
    y += lineHeight;
  }
  out.insert(out.end(), _items.begin(), _items.end());
  return out;
}

bool DebugGui::BlocksTouchAt(glm::vec2 screenPx) const {
  const glm::vec2 p = ToGui(screenPx);
  return std::any_of(_lastButtons.begin(), _lastButtons.end(), [&](const GuiRect& r) { return r.Contains(p); });
}

void DebugGui::OnFrameEnd() {
  SceneSystem::OnFrameEnd();
  // A button not shown this frame forgets its finger; one shown again later starts afresh.
  std::erase_if(_held, [&](const Held& h) { return std::find(_seen.begin(), _seen.end(), h.id) == _seen.end(); });
  _lastButtons = std::move(_buttons);
  _buttons.clear();
  _items.clear();
  _labelUses.clear();
  _seen.clear();
}

}  // namespace engine
