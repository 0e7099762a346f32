#pragma once
// A scene on a 1280 x 800 screen with touch dispatch, a UI panel, and builders for the forest's
// scene objects as the page's scene file makes them; and an options store in a fresh folder,
// handed to the forest's components for the life of the fixture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../engine/input/touch_fixture.h"
#include "../stored_options.h"
#include "activities/magic_forest/magic_forest_services.h"
#include "activities/magic_forest/pot.h"
#include "activities/magic_forest/rock.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"

namespace forest_test {

using StoredOptions = activity_test::StoredOptions<MagicForestServices>;

class ForestScene : public engine::touch_testing::TouchFixture {
 protected:
  ForestScene() {
    Rock::SetEnableTouches(true);
    Pot::SetEnableTouches(true);
    panel = Panel("Forest", 10);
  }
  ~ForestScene() override {
    Rock::ClearDraggingObject();
    Pot::ClearDraggingObject();
    Rock::SetEnableTouches(true);
    Pot::SetEnableTouches(true);
  }

  Rock* MakeRock(int id, glm::vec2 pos, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = scene.CreateObject("Rock " + std::to_string(id), parent ? parent : panel);
    o->SetLocalPosition({pos, 0.0f});
    auto* stone = o->AddComponent<engine::UiSprite>();
    stone->SetSize(250, 216);
    stone->SetDepth(14);
    o->AddComponent<engine::TouchBox>()->SetFitWidget(true);
    auto* label = scene.CreateObject("Letter", o)->AddComponent<engine::UiLabel>();
    label->SetDepth(16);
    auto* rock = o->AddComponent<Rock>();
    rock->Id = id;
    rock->LetterLabel = label;
    EXPECT_TRUE(rock->IsValid());
    return rock;
  }

  Pot* MakePot(PotType type, glm::vec2 pos) {
    engine::SceneObject* o = scene.CreateObject("Pot", panel);
    o->SetLocalPosition({pos, 0.0f});
    auto* sprite = o->AddComponent<engine::UiSprite>();
    sprite->SetSize(190, 222);
    sprite->SetDepth(12);
    o->AddComponent<engine::TouchBox>()->SetFitWidget(true);
    engine::SceneObject* container = scene.CreateObject("Label", o);
    auto* widget = container->AddComponent<engine::Widget>();
    widget->SetSize(150, 60);
    auto* first = scene.CreateObject("First", container)->AddComponent<engine::UiLabel>();
    first->SetPivot(engine::Pivot::Right);
    auto* second = scene.CreateObject("Second", container)->AddComponent<engine::UiLabel>();
    second->SetPivot(engine::Pivot::Left);
    auto* pot = o->AddComponent<Pot>();
    pot->LabelContainer = widget;
    pot->FirstPartOfWord = first;
    pot->SecondPartOfWord = second;
    pot->Type = type;
    return pot;
  }

  // Frames until done() holds (at most maxFrames); the frames it took.
  template <class F>
  int FramesUntil(F done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return i;
      scene.Tick(Dt);
    }
    return -1;
  }

  engine::SceneObject* panel = nullptr;
};

}  // namespace forest_test
