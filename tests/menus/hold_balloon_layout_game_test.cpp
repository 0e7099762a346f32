// The grown-ups' question popups in the real game (the reset question and the follow-up app's),
// at every screen shape the game fills: while a finger holds "Yes", the balloon that counts the
// hold down covers neither the question nor the "No" button, and stays whole on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/ui_button_lockable_base.h"
#include "app/ui_child_lock_banner_balloon.h"
#include "engine/screen.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/widget.h"
#include "game_run_fixture.h"
#include "menus/main_menu_page.h"
#include "ui_kit/simple_image_pop_up_base.h"
#include "ui_kit/text_pop_up.h"

namespace {

struct ScreenBox {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool Overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
  bool Inside(const ScreenBox& o) const { return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top; }
};

std::ostream& operator<<(std::ostream& out, const ScreenBox& b) {
  return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

// A widget's rectangle in world units, whatever its rotation or flip.
ScreenBox ScreenBoxOf(const engine::Widget& w) {
  const std::array<glm::vec3, 4> c = w.WorldCorners();
  ScreenBox b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const glm::vec3& p : c) {
    b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
    b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
  }
  return b;
}

// What a grown-up sees while holding "Yes": the question, the "No" button and the hold balloon.
struct Held {
  const engine::Widget* question = nullptr;
  const engine::Widget* no = nullptr;
  const UIButtonLockableBase* yes = nullptr;
};

// The reset question: "Start again" on the settings page asks what the garage and the select-toy
// page ask, in the same popup.
Held ResetQuestion(engine::Scene& scene) {
  const auto popUps = scene.Root()->GetComponentsInChildren<TextPopUp>();
  TextPopUp* popUp = popUps.empty() ? nullptr : popUps.front();
  if (!popUp || !popUp->OkButton || !popUp->CancelButton) return {};
  return {popUp->Message.Get(), popUp->CancelButton->GetComponent<engine::Widget>(),
          popUp->OkButton->GetComponent<UIButtonLockableBase>()};
}

// The follow-up app's popup of the main menu (its button shows only where a store opens: the
// page is asked to show it).
Held FollowUp(engine::Scene& scene) {
  const auto popUps = scene.Root()->GetComponentsInChildren<SimpleImagePopUpBase>();
  SimpleImagePopUpBase* popUp = popUps.empty() ? nullptr : popUps.front();
  engine::SceneObject* message = popUp ? popUp->Owner()->Find("Message") : nullptr;
  if (!message || !popUp->CancelButton || !popUp->YesButton) return {};
  return {message->GetComponent<engine::UiLabel>(), popUp->CancelButton->Owner()->GetComponent<engine::Widget>(),
          popUp->YesButton.Get()};
}

struct BalloonCase {
  std::string name;
  const char* size;
  bool followUp;
};

class HoldBalloonLayout : public gametest::GameRun, public ::testing::WithParamInterface<BalloonCase> {};

// "Yes" is held 1.5 s, short of the 2 s that would act.
TEST_P(HoldBalloonLayout, TheBalloonOfAHeldYesCoversNeitherTheQuestionNorNoAndStaysOnScreen) {
  const BalloonCase& c = GetParam();
  const std::string script = c.followUp ? std::string("0 wait @Main_Menu_Page/Play_Button\n"
                                                      "+0 wait @Next_Step_PopUp/Yes 20\n"
                                                      "+1 press @Next_Step_PopUp/Yes\n"
                                                      "+1.5 release\n")
                                        : std::string(OpenSettings) +
                                              "+1 drag 50% 80% 50% 15% 0.6\n"
                                              "+1 tap @Settings_Page/6.Button/Press\n"
                                              "+0 wait @Text_PopUp/OK_Button\n"
                                              "+1 press @Text_PopUp/OK_Button\n"
                                              "+1.5 release\n";
  int frames = 0, heldFrames = 0;
  ScreenBox balloon, question, no, screen;
  std::string message;
  Play(script, 20.0, c.size, [&](engine::Scene& scene) {
    ++frames;
    if (c.followUp && frames == 5 * 60)
      if (engine::SceneObject* menu = scene.Find("UI Root/Application/Main Menu Page"))
        if (auto* page = menu->GetComponent<MainMenuPage>()) page->ShowNextStepPromo();
    const Held held = c.followUp ? FollowUp(scene) : ResetQuestion(scene);
    auto* banner = dynamic_cast<UIChildLockBannerBalloon*>(UIButtonLockableBase::CurrentBanner());
    if (!held.question || !held.no || !held.yes || !held.yes->IsHeld() || !banner || !banner->Background) return;
    auto* background = banner->Background->GetComponent<engine::Widget>();
    if (!background) return;
    ++heldFrames;
    balloon = ScreenBoxOf(*background);
    question = ScreenBoxOf(*held.question);
    no = ScreenBoxOf(*held.no);
    if (auto* label = dynamic_cast<const engine::UiLabel*>(held.question)) message = label->Text();
    const float halfWidth = engine::Screen::UiToWorld(engine::Screen::UiWidth() / 2.0f);
    const float halfHeight = engine::Screen::UiToWorld(engine::Screen::UiVirtualHeight / 2.0f);
    screen = ScreenBox{-halfWidth, -halfHeight, halfWidth, halfHeight};
  });
  ASSERT_GT(heldFrames, 30) << "Yes was held with its balloon for half a second at least";
  EXPECT_FALSE(message.empty());
  EXPECT_FALSE(balloon.Overlaps(question)) << "balloon " << balloon << ", question " << question;
  EXPECT_FALSE(balloon.Overlaps(no)) << "balloon " << balloon << ", No " << no;
  EXPECT_TRUE(balloon.Inside(screen)) << "balloon " << balloon << ", screen " << screen;
  EXPECT_GT(balloon.top - balloon.bottom, 0.2f * (screen.top - screen.bottom)) << "a balloon a grown-up can read";
}

std::vector<BalloonCase> BalloonCases() {
  const std::pair<const char*, const char*> shapes[] = {
      {"FourByThree", "1024x768"}, {"SixteenByTen", "1280x800"}, {"SixteenByNine", "1280x720"}, {"NineteenAndAHalfByNine", "1560x720"}};
  std::vector<BalloonCase> cases;
  for (bool followUp : {false, true})
    for (const auto& [name, size] : shapes) cases.push_back({std::string(followUp ? "FollowUp" : "ResetQuestion") + name, size, followUp});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, HoldBalloonLayout, ::testing::ValuesIn(BalloonCases()),
                         [](const auto& param_info) { return param_info.param.name; });

}  // namespace
