/*
 * Turns text with colour tags into at most two textured quads, an optional effect and the text
 * over it. Setters that affect the layout call Measure, which caches size and line count under a
 * key; BuildDrawQuads measures again if needed, lets RenderTextures refresh the textures, then
 * places them in the widget's rectangle. The texture keys are built on the measure key, so Measure
 * has to run before RenderTextures. Measuring, drawing and StripMarkup share ParseMarkup, which
 * keeps their lines and runs in agreement.
 */
#include "engine/ui/ui_label.h"

#include <algorithm>
#include <cmath>

#include <SDL_ttf.h>

#include "engine/hex.h"
#include "engine/log.h"
#include "engine/render/font_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

// Parses "[rrggbb]" / "[rrggbbaa]" at text[i]; returns the length consumed or 0.
size_t ParseColorTag(const std::string& text, size_t i, glm::vec4& out) {
  // The closing bracket tells the two lengths apart: for "[ff0000]" it is at i + 7 and 8
  // characters are consumed. Text that ends too early or is not valid hex gives 0, and the caller
  // keeps the bracket as text.
  for (size_t digits : {6u, 8u}) {
    if (i + digits + 1 >= text.size() || text[i + digits + 1] != ']') continue;
    const auto c = ParseHexColor(std::string_view(text).substr(i + 1, digits));
    if (!c) continue;
    out = *c;
    return digits + 2;
  }
  return 0;
}

// Pixels, as the runs of the line are drawn one after another.
int LineWidth(TTF_Font* font, const TextLine& line) {
  int width = 0;
  for (const auto& run : line) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) width += w;
  }
  return width;
}

// Clamps before scaling, so that values outside 0..1 cannot wrap around in the byte; 0.5 becomes
// 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Alpha is left out because it is applied to the quad when drawing, so a fade keeps the same key
// and texture.
std::string ColorKey(const glm::vec4& c) {
  return std::to_string(Byte(c.r)) + "," + std::to_string(Byte(c.g)) + "," + std::to_string(Byte(c.b));
}

}  // namespace

std::vector<TextLine> UiLabel::ParseMarkup(const std::string& text, const glm::vec4& baseColor, bool markup) {
  std::vector<TextLine> lines(1);
  // The bottom entry is the base colour and is never popped, so stack.back() is valid even after
  // surplus "[-]" tags. The stack carries over line breaks.
  std::vector<glm::vec4> stack{baseColor};
  std::string current;
  // Has to run before the colour or the line changes, since it files the collected text under the
  // current ones. "a[ff0000]b[-]c" gives three runs: a in the base colour, b in red, c in the base
  // colour again.
  auto flush = [&] {
    if (!current.empty()) lines.back().push_back({current, stack.back()});
    current.clear();
  };
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\n') {
      flush();
      // Even empty text has one line, and "a\n" has two, the second without runs.
      lines.emplace_back();
      ++i;
      continue;
    }
    if (markup && c == '[') {
      if (text.compare(i, 3, "[-]") == 0) {
        flush();
        if (stack.size() > 1) stack.pop_back();
        i += 3;
        continue;
      }
      glm::vec4 color;
      if (size_t n = ParseColorTag(text, i, color)) {
        flush();
        stack.push_back(color);
        i += n;
        continue;
      }
    }
    current += c;
    ++i;
  }
  flush();
  return lines;
}

std::string UiLabel::StripMarkup(const std::string& text) {
  std::string out;
  const auto lines = ParseMarkup(text, glm::vec4(1.0f));
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out += '\n';
    for (const auto& run : lines[l]) out += run.text;
  }
  return out;
}

void UiLabel::SetText(const std::string& text) {
  if (text == _text) return;
  _text = text;
  MarkAsChanged();
  // Measures at once, so that a ResizeFreely widget has its new size before the next draw. Without
  // a main device this does nothing and BuildDrawQuads measures later.
  Measure(RenderDevice::Main());
}

void UiLabel::SetFontSize(int size) {
  size = std::max(size, 1);
  if (size == _fontSize) return;
  _fontSize = size;
  MarkAsChanged();
  Measure(RenderDevice::Main());
}

void UiLabel::SetFontPath(const std::string& path) {
  if (path == _fontPath) return;
  _fontPath = path;
  MarkAsChanged();
  Measure(RenderDevice::Main());
}

void UiLabel::SetAlignment(TextAlignment a) {
  _alignment = a;
  MarkAsChanged();
}

void UiLabel::SetOverflow(LabelOverflow o) {
  _overflow = o;
  // The overflow mode is not part of the key; without clearing it Measure would return early and a
  // switch to ResizeFreely would not resize the widget.
  _measureKey.clear();
  MarkAsChanged();
  Measure(RenderDevice::Main());
}

void UiLabel::SetSupportsMarkup(bool on) {
  if (on == _markup) return;
  _markup = on;
  MarkAsChanged();
  Measure(RenderDevice::Main());
}

void UiLabel::SetEffect(LabelEffect e) {
  _effect = e;
  MarkAsChanged();
}

void UiLabel::SetEffectDistance(const glm::vec2& d) {
  _effectDistance = glm::max(d, glm::vec2(0.0f));
  MarkAsChanged();
}

TTF_Font* UiLabel::Font(RenderDevice& device) const {
  if (_fontPath.empty()) return device.Fonts().Default(_fontSize);
  return device.Fonts().Get(device.Textures().PathInRoot(_fontPath), _fontSize);
}

void UiLabel::Measure(RenderDevice* device) {
  if (!device) return;
  std::string key = _text;
  // The separators keep neighbouring parts from running together: text "ab" with path "c" must not
  // match text "a" with path "bc".
  key += '\x1f' + _fontPath + '\x1f' + std::to_string(_fontSize) + (_markup ? "m" : "p");
  if (key == _measureKey) return;
  TTF_Font* font = Font(*device);
  if (!font) return;
  // Stored only once a font was found, so a failed lookup is tried again on the next call.
  _measureKey = key;
  const auto lines = ParseMarkup(_text, glm::vec4(1.0f), _markup);
  float width = 0.0f;
  for (const auto& line : lines) width = std::max(width, static_cast<float>(LineWidth(font, line)));
  const bool empty = _text.empty();
  _lineCount = empty ? 0 : static_cast<int>(lines.size());
  // The last line counts with its full height, the others with the line skip: three lines at skip
  // 48 and height 46 make 2 * 48 + 46 = 142.
  _printed = {width, empty ? 0.0f : float(TTF_FontLineSkip(font) * (_lineCount - 1) + TTF_FontHeight(font))};
  if (_overflow == LabelOverflow::ResizeFreely)
    SetSize(static_cast<int>(std::ceil(_printed.x)), static_cast<int>(std::ceil(_printed.y)));
}

glm::vec2 UiLabel::PrintedSize() {
  Measure(RenderDevice::Main());
  return _printed;
}

int UiLabel::LineCount() {
  Measure(RenderDevice::Main());
  return _lineCount;
}

void UiLabel::MakePixelPerfect() {
  const glm::vec2 s = PrintedSize();
  SetSize(static_cast<int>(std::ceil(s.x)), static_cast<int>(std::ceil(s.y)));
}

namespace {
float AlignFraction(TextAlignment a, Pivot pivot) {
  switch (a) {
    case TextAlignment::Left: return 0.0f;
    case TextAlignment::Center: return 0.5f;
    case TextAlignment::Right: return 1.0f;
    case TextAlignment::Automatic: break;
  }
  // Automatic follows the horizontal part of the pivot.
  return PivotFraction(pivot).x;
}

// A white picture whose alpha is the union of the text's alpha shifted by every offset.
SurfacePtr MakeMask(SDL_Surface* text, glm::ivec2 pad, const std::vector<glm::ivec2>& offsets) {
  SurfacePtr mask(SDL_CreateRGBSurfaceWithFormat(0, text->w + 2 * pad.x, text->h + 2 * pad.y, 32, SDL_PIXELFORMAT_RGBA32));
  if (!mask) return mask;
  SDL_FillRect(mask.get(), nullptr, 0);
  SDL_LockSurface(text);
  SDL_LockSurface(mask.get());
  for (int y = 0; y < mask->h; ++y) {
    auto* row = static_cast<Uint8*>(mask->pixels) + y * mask->pitch;
    // White lets the quad's colour tint the mask to the effect colour. RGBA32 is in byte order, so
    // alpha is byte 3 of each pixel.
    for (int x = 0; x < mask->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
  }
  for (glm::ivec2 o : offsets) {
    for (int y = 0; y < text->h; ++y) {
      const int my = y + pad.y + o.y;
      if (my < 0 || my >= mask->h) continue;
      const auto* src = static_cast<const Uint8*>(text->pixels) + y * text->pitch;
      auto* dst = static_cast<Uint8*>(mask->pixels) + my * mask->pitch;
      for (int x = 0; x < text->w; ++x) {
        const int mx = x + pad.x + o.x;
        if (mx < 0 || mx >= mask->w) continue;
        Uint8& a = dst[mx * 4 + 3];
        // The maximum, not a sum, so overlapping copies neither overflow the byte nor thicken soft
        // edges.
        a = std::max(a, src[x * 4 + 3]);
      }
    }
  }
  SDL_UnlockSurface(mask.get());
  SDL_UnlockSurface(text);
  return mask;
}
}  // namespace

void UiLabel::RenderTextures(RenderDevice& device) {
  const float align = AlignFraction(_alignment, GetPivot());
  const std::string textKey = _measureKey + '\x1f' + ColorKey(Color()) + '\x1f' + std::to_string(align);
  const glm::ivec2 dist(static_cast<int>(std::lround(_effectDistance.x)), static_cast<int>(std::lround(_effectDistance.y)));
  // Contains the text key because the mask is made from the rendered text: whatever changes the
  // text renews the effect too.
  const std::string effectKey = _effect == LabelEffect::None
                                    ? std::string()
                                    : textKey + '\x1f' + std::to_string(int(_effect)) + ":" + std::to_string(dist.x) +
                                          "," + std::to_string(dist.y);
  if (textKey == _textKey && effectKey == _effectKey) return;
  TTF_Font* font = Font(device);
  if (!font || _text.empty() || _printed.x <= 0.0f) {
    _textTexture.reset();
    _effectTexture.reset();
    // Storing the keys here keeps later draws from repeating this until something changes.
    _textKey = textKey;
    _effectKey = effectKey;
    return;
  }
  // Base alpha is 1 since the widget's alpha comes with the quad; alpha from an eight-digit tag is
  // rendered into the texture.
  const auto lines = ParseMarkup(_text, glm::vec4(glm::vec3(Color()), 1.0f), _markup);
  const int width = static_cast<int>(std::ceil(_printed.x)), height = static_cast<int>(std::ceil(_printed.y));
  SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!block) return;
  SDL_FillRect(block.get(), nullptr, 0);
  const int skip = TTF_FontLineSkip(font);
  for (size_t l = 0; l < lines.size(); ++l) {
    // Shares out the space left beside the widest line: in a block 200 wide, a line of 120 at
    // align 0.5 starts at 40.
    int x = static_cast<int>(std::lround((width - LineWidth(font, lines[l])) * align));
    for (const auto& run : lines[l]) {
      const SDL_Color fg{Byte(run.color.r), Byte(run.color.g), Byte(run.color.b), Byte(run.color.a)};
      SurfacePtr s(TTF_RenderUTF8_Blended(font, run.text.c_str(), fg));
      if (!s) continue;
      // Runs do not overlap: copy, so anti-aliased edges keep their colour on the clear block.
      SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, static_cast<int>(l) * skip, s->w, s->h};
      SDL_BlitSurface(s.get(), nullptr, block.get(), &dst);
      x += s->w;
    }
  }
  ++_renderCount;
  _textTexture = Texture::FromSurface(device, block.get(), "<label>");
  _textKey = textKey;

  _effectTexture.reset();
  _effectPad = {0, 0};
  if (_effect == LabelEffect::Outline) {
    std::vector<glm::ivec2> offsets;
    // Copies go to the eight neighbours and the centre. The mask is padded by the same distance on
    // each side, so no shifted copy is cut off.
    for (int sy = -1; sy <= 1; ++sy)
      for (int sx = -1; sx <= 1; ++sx) offsets.push_back({sx * dist.x, sy * dist.y});
    _effectPad = dist;
    if (SurfacePtr mask = MakeMask(block.get(), dist, offsets))
      _effectTexture = Texture::FromSurface(device, mask.get(), "<label outline>");
  } else if (_effect == LabelEffect::Shadow) {
    // The shadow mask has no shift or padding; BuildDrawQuads offsets its quad instead.
    if (SurfacePtr mask = MakeMask(block.get(), {0, 0}, {{0, 0}}))
      _effectTexture = Texture::FromSurface(device, mask.get(), "<label shadow>");
  }
  _effectKey = effectKey;
}

void UiLabel::BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) {
  Measure(&device);
  RenderTextures(device);
  if (!_textTexture) return;
  const glm::vec4 r = LocalRect();
  const float bw = static_cast<float>(_textTexture->Width()), bh = static_cast<float>(_textTexture->Height());
  float k = 1.0f;
  // Capped at 1, so text is never enlarged: 300 by 40 in a widget of 150 by 40 gives 0.5.
  if (_overflow == LabelOverflow::ShrinkContent) k = std::min({1.0f, r.z / bw, r.w / bh});
  const glm::vec2 pivot = PivotFraction(GetPivot());
  const float ax = AlignFraction(_alignment, GetPivot());
  // The spare space is negative when the text is larger than the widget, so it spills according to
  // the alignment: 160 in 100, centred, starts 30 left of the edge.
  const float x = r.x + (r.z - bw * k) * ax;
  const float y = r.y + (r.w - bh * k) * pivot.y;
  const glm::vec4 whole{0.0f, 0.0f, 1.0f, 1.0f};
  if (_effectTexture) {
    glm::vec4 er;
    if (_effect == LabelEffect::Outline) {
      er = {x - _effectPad.x * k, y - _effectPad.y * k, (bw + 2 * _effectPad.x) * k, (bh + 2 * _effectPad.y) * k};
    } else {
      // Local y grows upwards, so subtracting puts the shadow below the text.
      er = {x + _effectDistance.x * k, y - _effectDistance.y * k, bw * k, bh * k};
    }
    // Added before the text so that the text is drawn over it.
    out.push_back(RectQuad(er, whole, glm::vec4(glm::vec3(_effectColor), _effectColor.a * Alpha()), _effectTexture.get()));
  }
  out.push_back(RectQuad({x, y, bw * k, bh * k}, whole, glm::vec4(1.0f, 1.0f, 1.0f, Alpha()), _textTexture.get()));
}

}  // namespace engine
