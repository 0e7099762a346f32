// A forest page whose scene or exercise settings cannot make rounds refuses the activity, saying
// why, instead of playing a broken round.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/magic_forest/magic_forest_page.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "forest_fixture.h"

namespace {

using engine::SceneObject;

class ForestPageRefusal : public forest_test::ForestScene {
 protected:
  // A page with a complete scene; `spoil` breaks one thing before the first arrival.
  MagicForestPage* MakePage(const std::function<void(MagicForestPage&)>& spoil) {
    // Only the page's own children go away with it. The pots and rocks hang on the panel, so those
    // of earlier cases stay in the scene, but the new page knows only the ones pushed into its
    // lists here.
    SceneObject* o = scene.CreateObject("Magic Forest Page", panel);
    auto* page = o->AddComponent<MagicForestPage>();
    for (int i = 0; i < 4; ++i) {
      page->Pots.push_back(MakePot(static_cast<PotType>(i), {-600.0f + 400.0f * i, -300.0f}));
      // Ids run from 1 to 4, which is why the cases below use 0 and 5 as the nearest bad values on
      // either side.
      page->Rocks.push_back(MakeRock(i + 1, {-500.0f + 330.0f * i, 200.0f}));
    }
    SceneObject* cauldronObject = scene.CreateObject("Cauldron", o);
    cauldronObject->AddComponent<engine::Animator>();
    auto* cauldron = cauldronObject->AddComponent<Cauldron>();
    // Built piece by piece: GCC 12 sees a false out-of-bounds copy in the one-expression form.
    for (const char* colour : {"yellow", "pink", "blue", "brown"}) {
      std::string controller = TEST_SOURCE_DIR;
      controller.append("/../assets/anim/forest_soup_").append(colour).append(".json");
      cauldron->SpinControllers.push_back(std::move(controller));
    }
    page->Cauldron = cauldron;
    page->Gusto = scene.CreateObject("Gusto", o)->AddComponent<Wizard>();
    page->PouringRegion = scene.CreateObject("Region", o)->AddComponent<EllipseArea>();
    page->PouringPointLeft = scene.CreateObject("Left", o);
    page->PouringPointRight = scene.CreateObject("Right", o);
    // The damage is done after everything is wired and before InitPage, so the page meets it on
    // its first look at the scene.
    spoil(*page);
    page->InitPage();
    return page;
  }
};

TEST_F(ForestPageRefusal, AnIncompleteSceneOrABadExerciseIsRefusedWithAReason) {
  // A null reason marks a page that must be ready; otherwise reason is a piece of text the log
  // must contain.
  struct Case {
    const char* what;
    std::function<void(MagicForestPage&)> spoil;
    const char* reason;
  };
  // The accepted cases at both ends matter as much as the rest: they show that the page built here
  // is complete, so a refusal in between comes from the one thing that was spoiled.
  const std::vector<Case> cases{
      {"a complete scene", [](MagicForestPage&) {}, nullptr},
      {"three pots", [](MagicForestPage& p) { p.Pots.pop_back(); }, "four pots"},
      {"three rocks", [](MagicForestPage& p) { p.Rocks.pop_back(); }, "four rocks"},
      {"a rock Id of 5", [](MagicForestPage& p) { p.Rocks[2]->Id = 5; }, "Id 5"},
      {"a rock Id of 0", [](MagicForestPage& p) { p.Rocks[0]->Id = 0; }, "Id 0"},
      {"three soup controllers", [](MagicForestPage& p) { p.Cauldron->SpinControllers.pop_back(); }, "four soup"},
      {"no pouring region", [](MagicForestPage& p) { p.PouringRegion.Reset(); }, "pouring region"},
      {"a letters exercise without its letter",
       [](MagicForestPage& p) {
         p.TasksManagerName = OrbistoMagicForestTasksManager::Name;
         // Three wrong letters are enough for this exercise, so the missing CorrectLetter is the
         // only thing left to complain about.
         p.IncorrectLetters = {"b", "c", "d"};
       },
       "no CorrectLetter"},
      {"a letters exercise with two wrong letters",
       [](MagicForestPage& p) {
         p.TasksManagerName = OrbistoMagicForestTasksManager::Name;
         p.CorrectLetter = "a";
         p.IncorrectLetters = {"b", "c"};
       },
       "at least 3"},
      {"a family exercise without a family",
       [](MagicForestPage& p) { p.TasksManagerName = OrbistoMagicForestWordsTasksManager::Name; }, "no WordsFamilyName"},
      {"a family exercise of an unknown family",
       [](MagicForestPage& p) {
         p.TasksManagerName = OrbistoMagicForestWordsTasksManager::Name;
         // The family is set with a leading dash, but the expected message names it without one,
         // as \"ib\".
         p.WordsFamilyName = "-ib";
       },
       "no word family \"ib\""},
      {"the family exercise", [](MagicForestPage& p) {
         p.TasksManagerName = OrbistoMagicForestWordsTasksManager::Name;
         p.WordsFamilyName = "-ug";
       }, nullptr},
  };
  for (const Case& c : cases) {
    // A new capture for each case, opened before the page is built, so messages of earlier cases
    // are not counted.
    engine::LogCapture logged;
    MagicForestPage* page = MakePage(c.spoil);
    EXPECT_EQ(page->IsReady(), c.reason == nullptr) << c.what;
    if (c.reason) {
      // Exactly one message: a reason logged twice fails as much as a missing one.
      EXPECT_EQ(logged.Count(c.reason), 1u) << c.what << ": the log does not say why";
    } else {
      EXPECT_TRUE(logged.Errors().empty()) << c.what;
    }
    scene.Destroy(page->Owner());
    // Gives the scene a frame to finish removing the page before the next one is built under the
    // same name.
    Frames(1);
  }
}

}  // namespace
