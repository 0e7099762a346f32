#pragma once
// The debug overlay: lines of on-screen debug text and immediate-mode buttons and labels.
//
// Coordinates are GUI pixels: from the TOP-LEFT corner of the screen, y down, as immediate-mode
// GUIs (and SDL rectangles) measure; engine screen pixels are bottom-left (see Screen).
//
// Immediate mode: call Button every frame the button is to be shown (from OnUpdate or later); it
// returns true in the frame a finger (or the mouse) that went down inside it goes up inside it.
// A button is told apart from the others by its label and how many buttons with that label came
// before it in the frame. Buttons shown in the last frame take presses inside them away from the
// touch boxes below.
//
// This system draws nothing itself: DrawList() gives the frame's rectangles and texts, back to
// front, for the renderer to draw on top of everything.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene.h"

namespace engine {

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner, GUI pixels
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

enum class GuiAlign { Left, Center };

struct DebugDrawItem {
  enum class Kind { Rect, Text };
  Kind kind = Kind::Rect;
  GuiRect rect;
  glm::vec4 color{1.0f};
  std::string text;
  float fontSize = 0.0f;  // pixels
  GuiAlign align = GuiAlign::Left;
};

class DebugGui : public SceneSystem {
 public:
  static constexpr size_t MaxLogLines = 20;

  explicit DebugGui(Scene& scene);
  static DebugGui* Current();

  // GUI pixels of an engine screen point, and back.
  static glm::vec2 ToGui(glm::vec2 screenPx);
  static glm::vec2 FromGui(glm::vec2 guiPx);

  // ---- debug text, shown in the top-left corner until changed
  void Log(std::string line);  // appended; only the last MaxLogLines stay
  // A line kept under a key and replaced by each call (a frame-rate readout); keyed lines come
  // first, in the order their keys were first set.
  void SetLine(const std::string& key, std::string text);
  void RemoveLine(const std::string& key);
  void Clear();
  std::vector<std::string> Lines() const;
  float TextFontSize() const { return _textFontSize; }
  void SetTextFontSize(float px) { _textFontSize = px > 1.0f ? px : 1.0f; }

  // ---- immediate mode
  bool Button(const GuiRect& rect, std::string_view label, float fontSize);
  void Label(const GuiRect& rect, std::string_view text, float fontSize, glm::vec4 color = glm::vec4(1.0f));

  // ---- for the renderer and for touch dispatch
  std::vector<DebugDrawItem> DrawList() const;
  bool BlocksTouchAt(glm::vec2 screenPx) const;

  void OnFrameEnd() override;

 private:
  struct Held {
    uint64_t id = 0;
    int fingerId = 0;
  };

  Scene& _scene;
  std::vector<std::string> _log;
  std::vector<std::pair<std::string, std::string>> _keyed;
  float _textFontSize = 18.0f;

  std::vector<DebugDrawItem> _items;          // immediate-mode items of this frame
  std::vector<GuiRect> _buttons;              // this frame's buttons
  std::vector<GuiRect> _lastButtons;          // last frame's: they block touches now
  std::unordered_map<std::string, int> _labelUses;  // buttons per label this frame
  std::vector<uint64_t> _seen;                // ids of this frame's buttons
  std::vector<Held> _held;                    // buttons a finger went down in
};

}  // namespace engine
