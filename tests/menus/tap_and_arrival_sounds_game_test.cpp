// What a child hears on the real game: every finger the game takes on a button or a card answers
// at once with the one tap effect, and the game menu greets the child on arrival.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/real_game_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/scene.h"
#include "media/sound_name.h"
#include "menus/game_menu_page.h"

namespace {

struct Heard {
  std::string clip;
  double time;
};

class TapAndArrivalSounds : public realgame::RealGameTest {};

TEST_F(TapAndArrivalSounds, EachTapAnswersAtOnceAndTheGameMenuGreets) {
  // A fresh install: the main menu's play, a card and the select-toy page's play, then the menu.
  const std::string script =
      "0 wait @Main_Menu_Page/Play_Button\n"
      "+4.5 tap @Main_Menu_Page/Play_Button\n"
      "+0 wait @Select_Toy_Page/Card_2 40\n"
      "+3 tap @Select_Toy_Page/Card_2\n"
      "+0 wait @Select_Toy_Page/Play\n"
      "+0.5 tap @Select_Toy_Page/Play\n"
      "+0 wait @Game_Menu_Page/Blend\n"
      "+4 wait @Game_Menu_Page/Blend\n";
  std::vector<Heard> heard;
  std::vector<double> presses;
  double menuArrived = -1.0;
  bool hooked = false;
  ASSERT_EQ(Play("384x288", script,
                 [&](engine::Scene& scene) {
                   if (!hooked) {
                     hooked = true;
                     scene.GetSystem<engine::AudioSystem>()->SetTraceHook([&](const std::string& clip, double time) {
                       heard.push_back({clip, time});
                     });
                   }
                   for (const engine::Touch& p : scene.GetSystem<engine::Input>()->Pointers())
                     if (p.phase == engine::TouchPhase::Began) presses.push_back(scene.Time().time);
                   if (menuArrived < 0.0)
                     for (auto* menu : scene.Root()->GetComponentsInChildren<GameMenuPage>(true))
                       if (menu->Owner()->ActiveInHierarchy()) menuArrived = scene.Time().time;
                 }),
            0);
  // Clips go by the last part of their names.
  auto heardWithin = [&](const std::string& sound, double from, double to) {
    const std::string name = sound.substr(sound.rfind('/') + 1);
    for (const Heard& h : heard)
      if (h.clip == name && h.time >= from - 1e-6 && h.time <= to) return true;
    return false;
  };
  ASSERT_EQ(presses.size(), 3u) << "three taps";
  for (double at : presses)
    EXPECT_TRUE(heardWithin(SoundName::ClickEffect, at, at + 0.1)) << "the tap at " << at << " s is silent";
  ASSERT_GE(menuArrived, 0.0) << "the game menu never opened";
  EXPECT_TRUE(heardWithin(SoundName::GameMenuArrival, menuArrived, menuArrived + 1.5))
      << "the game menu said nothing on arrival";
}

}  // namespace
