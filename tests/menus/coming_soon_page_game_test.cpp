// The coming-soon page in the real game's content (its demo scene opens it first): Gusto talks
// for as long as his line plays, then points at the back arrow while a hand goes to it, and the
// speech bubble reads in the grown-ups' language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/anim/animator.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_texture.h"
#include "game_run_fixture.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "menus/coming_soon_page.h"
#include "ui_kit/tap_hand_hint.h"

namespace {

constexpr const char* ComingSoonPath = "UI Root/Application/Coming Soon Page";

class ComingSoonPageGame : public gametest::GameRun {
 protected:
  struct Seen {
    int frames = 0;
    int voiceStart = -1, voiceEnd = -1;   // frames the line was heard from and to
    int talkStart = -1, talkEnd = -1;     // frames Gusto was in his talking clip
    int pointStart = -1, handStart = -1;  // first frames of his pointing and of the hand
    int hands = 0;                        // times the hand was shown
    glm::vec2 handTarget{0.0f}, back{0.0f};
    std::string speech;
    bool bubbleShown = false;
  };

  Seen Watch(double seconds) {
    Seen s;
    bool handWas = false;
    Play("", seconds, "1280x800",
         [&](engine::Scene& scene) {
           ++s.frames;
           engine::SceneObject* o = scene.Find(ComingSoonPath);
           auto* page = o && o->ActiveInHierarchy() ? o->GetComponent<ComingSoonPage>() : nullptr;
           if (!page || !page->GustoAnimator || !page->TapHandHint || !page->BackButton) return;
           bool voice = false;
           if (MediaPlayer* player = Application::MediaPlayer.get()) {
             auto it = player->NameSoundMap.find(SoundName::ComingSoon);
             voice = it != player->NameSoundMap.end() && it->second && it->second->IsPlaying();
           }
           if (voice && s.voiceStart < 0) s.voiceStart = s.frames;
           if (voice) s.voiceEnd = s.frames;
           if (page->GustoAnimator->IsInState("Talk")) {
             if (s.talkStart < 0) s.talkStart = s.frames;
             s.talkEnd = s.frames;
           }
           if (page->GustoAnimator->IsInState("Point") && s.pointStart < 0) s.pointStart = s.frames;
           const bool hand = page->TapHandHint->IsAnimating();
           if (hand && !handWas) {
             ++s.hands;
             if (s.handStart < 0) s.handStart = s.frames;
           }
           handWas = hand;
           s.handTarget = page->TapHandHint->TargetPosition;
           const glm::vec3 back = page->BackButton->Position();
           s.back = {back.x, back.y};
           if (engine::SceneObject* speech = o->FindDeep("Speech"))
             if (auto* label = speech->GetComponent<engine::UiLabel>()) s.speech = label->Text();
           if (engine::SceneObject* balloon = o->Find("Balloon"))
             if (auto* picture = balloon->GetComponent<engine::UiTexture>()) s.bubbleShown = picture->GetTexture() != nullptr;
         },
         {"--scene", "coming_soon_demo"});
    return s;
  }
};

TEST_F(ComingSoonPageGame, GustoTalksThroughHisLineThenPointsAtTheBackArrowWithTheHand) {
  const Seen s = Watch(30.0);
  ASSERT_GT(s.voiceStart, 0) << "the line was played";
  ASSERT_GT(s.voiceEnd, s.voiceStart + 60) << "a line of some seconds";
  // The clip follows the line within a few frames (a state change waits for the next update).
  EXPECT_NEAR(s.talkStart, s.voiceStart, 3);
  EXPECT_NEAR(s.talkEnd, s.voiceEnd, 3);
  EXPECT_GE(s.pointStart, s.voiceEnd) << "he points once he is done";
  EXPECT_GE(s.handStart, s.voiceEnd);
  EXPECT_LE(s.handStart, s.voiceEnd + 10) << "the hand follows the line at once";
  EXPECT_EQ(s.hands, ComingSoonPage::HintShows) << "shown again a few times, then left alone";
  EXPECT_NEAR(s.handTarget.x, s.back.x, 1e-4f);
  EXPECT_NEAR(s.handTarget.y, s.back.y, 1e-4f);
  EXPECT_TRUE(s.bubbleShown) << "the bubble's picture is loaded with the page";
  EXPECT_EQ(s.speech, "I'm still building this game!\nIt's coming soon.\nLet's play another one!");
}

TEST_F(ComingSoonPageGame, TheBubbleReadsInTheGrownUpsLanguage) {
  engine::SetPreferredLanguagesOverride(std::vector<std::string>{"it"});
  const Seen s = Watch(3.0);
  EXPECT_EQ(s.speech, "Sto ancora costruendo\nquesto gioco: arriva presto!\nGiochiamo a un altro!");
}

// In the game no menu button opens it: the test opens it from the main menu, and the back arrow
// is tapped while Gusto is still talking.
TEST_F(ComingSoonPageGame, BackDuringTheLineSilencesGustoAndFreesThePagesPictures) {
  const std::string script = "0 wait @Coming_Soon_Page/Back 20\n"
                             "+2.5 tap @Coming_Soon_Page/Back\n"
                             "+0 wait @Main_Menu_Page/Play_Button 5\n";
  int frames = 0, talkingFrames = 0, handFramesAfter = 0;
  bool left = false, voiceAfter = false, talkingAfter = false, bubbleAfter = true;
  Play(script, 16.0, "1280x800", [&](engine::Scene& scene) {
    ++frames;
    engine::SceneObject* o = scene.Find(ComingSoonPath);
    auto* page = o ? o->GetComponent<ComingSoonPage>() : nullptr;
    engine::SceneObject* menu = scene.Find("UI Root/Application/Main Menu Page");
    if (!page || !menu) return;
    if (frames == 6 * 60) EntryPointBase::NavigationController->NavitageTo(page);
    if (o->ActiveInHierarchy() && page->GustoAnimator && page->GustoAnimator->IsInState("Talk")) ++talkingFrames;
    if (talkingFrames > 0 && !o->ActiveInHierarchy() && menu->ActiveInHierarchy()) left = true;
    if (!left) return;
    if (MediaPlayer* player = Application::MediaPlayer.get()) {
      auto it = player->NameSoundMap.find(SoundName::ComingSoon);
      voiceAfter = voiceAfter || (it != player->NameSoundMap.end() && it->second && it->second->IsPlaying());
    }
    talkingAfter = talkingAfter || (page->GustoAnimator && page->GustoAnimator->GetBool(ComingSoonPage::TalkingParameter));
    if (page->TapHandHint && page->TapHandHint->IsAnimating()) ++handFramesAfter;
    if (engine::SceneObject* balloon = o->Find("Balloon"))
      if (auto* picture = balloon->GetComponent<engine::UiTexture>()) bubbleAfter = picture->GetTexture() != nullptr;
  });
  ASSERT_GT(talkingFrames, 60) << "he was talking when back was tapped";
  ASSERT_TRUE(left) << "back led to the main menu";
  EXPECT_FALSE(voiceAfter) << "the line stops with the page";
  EXPECT_FALSE(talkingAfter);
  EXPECT_EQ(handFramesAfter, 0) << "no hand points at an arrow that is gone";
  EXPECT_FALSE(bubbleAfter) << "the page's pictures are freed once it is left";
}

}  // namespace
