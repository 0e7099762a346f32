/*
 * Checks how markup text becomes lines of coloured runs, and how a label measures, sizes, renders
 * and draws that text. The parsing test calls the static functions directly. The other tests share
 * a fixture that puts one label of font size 100 on the UI and skips where there is no default
 * font. They change the label through its setters, then either read its measurements at once or
 * draw a frame and look at the draw records, the render count or the pixels.
 */
#include <gtest/gtest.h>

#include "../render/render_test_util.h"
#include "engine/render/font_cache.h"
#include "engine/ui/ui_label.h"

namespace engine::test {
namespace {

const glm::vec4 Base{0.2f, 0.2f, 0.2f, 1.0f};

// Colours nest like a stack: a tag pushes its colour and [-] goes back to the one before. In
// "[ff0000]r[00ff00]g[-]r[-]b" the second r is red again and b has the base colour.
TEST(LabelMarkupTest, ColourTagsSplitTextIntoColouredRuns) {
  struct Run {
    std::string text;
    glm::vec4 color;
  };
  // Tags hold two hex digits per channel, so 0f is 15 of 255.
  const glm::vec4 blue{15 / 255.0f, 15 / 255.0f, 1.0f, 1.0f}, red{1, 0, 0, 1}, green{0, 1, 0, 1};
  struct Case {
    std::string text;
    // The outer list holds lines, the inner one the runs of a line. Text that is nothing but a tag
    // still gives one line, with no runs in it.
    std::vector<std::vector<Run>> lines;
  } cases[] = {
      {"plain", {{{"plain", Base}}}},
      {"[0f0fff]cat[-] sat", {{{"cat", blue}, {" sat", Base}}}},
      {"[ff0000]r[00ff00]g[-]r[-]b", {{{"r", red}, {"g", green}, {"r", red}, {"b", Base}}}},
      {"[FF000080]half", {{{"half", {1, 0, 0, 128 / 255.0f}}}}},
      {"[abc] [zzzzzz] [-]x", {{{"[abc] [zzzzzz] ", Base}, {"x", Base}}}},  // not tags; a stray pop is ignored
      {"one\n[ff0000]two", {{{"one", Base}}, {{"two", red}}}},
      {"[ff0000]", {{}}},
      {"[ff0000", {{{"[ff0000", Base}}}},
  };
  for (const auto& c : cases) {
    const auto lines = UiLabel::ParseMarkup(c.text, Base);
    // The sizes are asserted, not just expected, because the loops below index both lists with the
    // same counters.
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text;
    for (size_t l = 0; l < lines.size(); ++l) {
      ASSERT_EQ(lines[l].size(), c.lines[l].size()) << c.text << " line " << l;
      for (size_t r = 0; r < lines[l].size(); ++r) {
        EXPECT_EQ(lines[l][r].text, c.lines[l][r].text) << c.text;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[l][r].color[k], c.lines[l][r].color[k], 1e-5f) << c.text;
      }
    }
  }
  EXPECT_EQ(UiLabel::StripMarkup("[0f0fff]cat[-] sat\n[00ff00]on"), "cat sat\non");
  // With the last argument false the brackets are ordinary text, so the whole string stays one
  // run.
  const auto literal = UiLabel::ParseMarkup("[0f0fff]cat", Base, false);
  ASSERT_EQ(literal[0].size(), 1u);
  EXPECT_EQ(literal[0][0].text, "[0f0fff]cat");
}

class LabelTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in SetUp also keeps the test body from running, so no test meets the null label.
    if (device->Fonts().DefaultFontFile().empty()) GTEST_SKIP() << "Andika is not installed";
    label = UiObject("label")->AddComponent<UiLabel>();
    label->SetFontSize(100);
  }
  // Counts pixels of the frame that match a predicate.
  template <class Pred>
  int Count(Pred pred) {
    SDL_Surface* s = Shot();
    int n = 0;
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x) n += pred(PixelAt(s, x, y));
    return n;
  }
  UiLabel* label = nullptr;
};

TEST_F(LabelTest, MeasuresTextWithoutMarkupAndResizesToIt) {
  label->SetText("ab");
  const glm::vec2 ab = label->PrintedSize();
  EXPECT_GT(ab.x, 40.0f);
  EXPECT_GT(ab.y, 90.0f);
  // The measured size can be fractional; the widget takes the next whole unit up, so 40.2 would
  // become 41.
  EXPECT_EQ(label->Width(), int(std::ceil(ab.x)));
  EXPECT_EQ(label->Height(), int(std::ceil(ab.y)));
  label->SetText("[ff0000]a[-]b");
  EXPECT_EQ(label->PrintedSize(), ab) << "markup takes no room";
  label->SetText("abc");
  EXPECT_GT(label->PrintedSize().x, ab.x);
  label->SetText("ab\nab");
  EXPECT_EQ(label->LineCount(), 2);
  EXPECT_EQ(label->PrintedSize().x, ab.x);
  // Two lines need about twice the height of one; 1.8 leaves some room for line spacing.
  EXPECT_GT(label->PrintedSize().y, 1.8f * ab.y);
  label->SetText("ab");
  label->SetFontSize(200);
  EXPECT_NEAR(label->PrintedSize().x, 2 * ab.x, 4.0f);
  label->SetText("");
  EXPECT_EQ(label->PrintedSize(), glm::vec2(0.0f));
}

TEST_F(LabelTest, FixedSizeLabelsKeepTheirSizeAndShrinkContentFits) {
  label->SetOverflow(LabelOverflow::ShrinkContent);
  label->SetSize(100, 50);
  label->SetText("wide words");
  EXPECT_EQ(label->Width(), 100);
  Frame();
  ASSERT_EQ(render->Records().size(), 1u);
  const auto& c = render->Records()[0].corners;
  // Corners 1 and 2 are the two ends of the rectangle's top edge, in pixels.
  const float drawnWidth = c[2].x - c[1].x;
  // The screen is 200 pixels high for 1080 UI units, so a 100 unit wide widget spans about 18.5
  // pixels.
  EXPECT_LE(drawnWidth, 100.0f * 200 / 1080 + 0.01f) << "scaled down into the widget";
}

TEST_F(LabelTest, RendersTextOnlyWhenTextSizeOrColourChange) {
  label->SetText("cat");
  Frame();
  Frame();
  EXPECT_EQ(label->RenderCount(), 1);
  label->SetAlpha(0.5f);
  Frame();
  EXPECT_EQ(label->RenderCount(), 1) << "alpha is applied when drawing";
  // The alpha stays at 0.5 here, so the extra render comes from the red, green and blue values
  // alone.
  label->SetColor({1, 0, 0, 0.5f});
  Frame();
  EXPECT_EQ(label->RenderCount(), 2);
  label->SetText("dog");
  Frame();
  EXPECT_EQ(label->RenderCount(), 3);
  label->SetFontSize(60);
  Frame();
  EXPECT_EQ(label->RenderCount(), 4);
}

TEST_F(LabelTest, MarkupColoursAndOutlineShowInThePixels) {
  auto green = [](Rgba p) { return p.g > 200 && p.r < 60 && p.b < 60; };
  auto white = [](Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  auto red = [](Rgba p) { return p.r > 200 && p.g < 60 && p.b < 60; };
  label->SetFontSize(300);
  label->SetText("[00ff00]H[-]H");
  Frame();
  // Taken before the outline is switched on, as the baseline for the green count further down.
  const int greenPixels = Count(green), whitePixels = Count(white);
  EXPECT_GT(greenPixels, 50);
  EXPECT_NEAR(whitePixels, greenPixels, greenPixels * 0.2) << "the second H keeps the label colour";
  EXPECT_EQ(Count(red), 0);

  label->SetEffect(LabelEffect::Outline);
  label->SetEffectColor({1, 0, 0, 1});
  label->SetEffectDistance({3, 3});
  Frame();
  EXPECT_GT(Count(red), 20) << "an outline around the letters";
  EXPECT_NEAR(Count(green), greenPixels, greenPixels * 0.1) << "the text stays on top";
  const int withOutline = Count(red);
  // Only the alpha differs from the earlier effect colour, so the outline must vanish while its
  // settings stay on.
  label->SetEffectColor({1, 0, 0, 0});
  Frame();
  EXPECT_EQ(Count(red), 0) << "the outline colour's alpha fades it without re-rendering";
  EXPECT_GT(withOutline, 0);
}

TEST_F(LabelTest, LabelTurnedAboutTheVerticalAxisVanishes) {
  label->SetText("cat");
  // At 90 degrees the label is edge-on to the camera and has no width on screen, so not even a
  // draw record is left.
  label->Owner()->SetLocalEulerAngles({0, 90, 0});
  Frame();
  EXPECT_TRUE(render->Records().empty());
  EXPECT_EQ(Count([](Rgba p) { return p.r > 20; }), 0);
}

}  // namespace
}  // namespace engine::test
