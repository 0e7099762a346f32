#pragma once
// A text widget drawn with SDL_ttf (Andika unless another font is set). Text may carry inline
// colour markup: "[rrggbb]" or "[rrggbbaa]" starts a colour, "[-]" returns to the previous one;
// other bracketed text is shown as written. The text and its outline or shadow are rendered to
// textures once and re-rendered only when the text, font, size, colours or effect change; alpha
// changes never re-render.
//
// Sizes are UI units; glyphs are rendered at one pixel per UI unit.
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/widget.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Automatic /* from the pivot */, Left, Center, Right };
enum class LabelOverflow {
  ResizeFreely,   // the widget takes the text's measured size
  ShrinkContent,  // the text is scaled down to fit the widget
  ClampContent,   // the text keeps its size and may spill over
};
enum class LabelEffect { None, Shadow, Outline };

struct TextRun {
  std::string text;
  glm::vec4 color{1.0f};
};
using TextLine = std::vector<TextRun>;

class UiLabel : public Widget {
 public:
  const char* TypeName() const override { return "UiLabel"; }

  // Splits text into lines of coloured runs. With markup off the text is one colour.
  static std::vector<TextLine> ParseMarkup(const std::string& text, const glm::vec4& baseColor, bool markup = true);
  static std::string StripMarkup(const std::string& text);

  const std::string& Text() const { return _text; }
  void SetText(const std::string& text);
  int FontSize() const { return _fontSize; }
  void SetFontSize(int size);
  // A font file (relative to the resources root or absolute); empty is Andika.
  const std::string& FontPath() const { return _fontPath; }
  void SetFontPath(const std::string& path);

  TextAlignment Alignment() const { return _alignment; }
  void SetAlignment(TextAlignment a);
  LabelOverflow Overflow() const { return _overflow; }
  void SetOverflow(LabelOverflow o);
  bool SupportsMarkup() const { return _markup; }
  void SetSupportsMarkup(bool on);

  LabelEffect Effect() const { return _effect; }
  void SetEffect(LabelEffect e);
  // Outline thickness or shadow offset, in UI units.
  const glm::vec2& EffectDistance() const { return _effectDistance; }
  void SetEffectDistance(const glm::vec2& d);
  const glm::vec4& EffectColor() const { return _effectColor; }
  void SetEffectColor(const glm::vec4& c) { _effectColor = c; }

  // The measured size of the text (without effects), in UI units.
  glm::vec2 PrintedSize();
  int LineCount();
  // Takes the measured size.
  void MakePixelPerfect() override;

  void BuildDrawQuads(std::vector<DrawQuad>& out, RenderDevice& device) override;
  // How often the text texture was rendered (tests check the cache).
  int RenderCount() const { return _renderCount; }

 private:
  TTF_Font* Font(RenderDevice& device) const;
  void Measure(RenderDevice* device);
  void RenderTextures(RenderDevice& device);

  std::string _text;
  int _fontSize = 40;
  std::string _fontPath;
  TextAlignment _alignment = TextAlignment::Automatic;
  LabelOverflow _overflow = LabelOverflow::ResizeFreely;
  bool _markup = true;
  LabelEffect _effect = LabelEffect::None;
  glm::vec2 _effectDistance{1.0f, 1.0f};
  glm::vec4 _effectColor{0.0f, 0.0f, 0.0f, 1.0f};

  // Measurement, valid while _measureKey matches.
  std::string _measureKey;
  glm::vec2 _printed{0.0f};
  int _lineCount = 0;
  // Rendered textures, valid while their keys match.
  std::string _textKey;
  std::string _effectKey;
  TexturePtr _textTexture;
  TexturePtr _effectTexture;
  glm::ivec2 _effectPad{0};
  int _renderCount = 0;
};

}  // namespace engine
