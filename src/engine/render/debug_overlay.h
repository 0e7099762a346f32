#pragma once
// On-screen debug text: a few lines in the top-left corner, drawn after every camera, in screen
// pixels. Print() lines last one frame (immediate mode); SetLine() lines stay until removed.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/debug_gui.h"

namespace engine {

class DebugOverlay {
 public:
  void Print(std::string line) { _frameLines.push_back(std::move(line)); }
  // An empty text removes the line.
  void SetLine(const std::string& key, std::string text);
  void Clear();
  int FontSize() const { return _fontSize; }
  void SetFontSize(int px) { _fontSize = px > 4 ? px : 4; }
  // Every line that would be drawn now, kept lines first (by key), then this frame's.
  std::vector<std::string> Lines() const;

  // Draws over the whole output, then forgets this frame's Print() lines.
  void Draw(RenderDevice& device);
  // Draws the debug GUI's rectangles and texts (GUI pixels, top-left origin), back to front.
  void DrawGui(RenderDevice& device, const std::vector<DebugDrawItem>& items);
  // Forgets this frame's Print() lines without drawing (a frame that kept the last picture).
  void DropFrameLines() { _frameLines.clear(); }

 private:
  std::map<std::string, std::string> _kept;
  std::vector<std::string> _frameLines;
  int _fontSize = 18;
  std::string _cachedText;
  int _cachedSize = 0;
  TexturePtr _cached;
  // The GUI's texts by size and text; what a frame did not draw is dropped.
  std::map<std::pair<int, std::string>, TexturePtr> _guiTexts;
};

}  // namespace engine
