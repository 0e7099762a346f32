/*
 * Turns taps on the card's touch box into its Clicked event and switches two check-mark objects,
 * one for a finished toy and one for the chosen card. The tap connection lasts from enable to
 * disable, so a disabled card reports no taps. Refreshing the finished mark goes through
 * FindReward, and a card that matches no toy keeps the mark it had.
 */
#include "rewards/select_toy_blueprint.h"

#include "app/tap_sound.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "rewards/common/rewards_data_manager.h"

void SelectToyBlueprint::OnCreate() {
  StripItem::OnCreate();
  _widget = engine::Handle<engine::Widget>(Owner()->GetComponent<engine::Widget>());
}

void SelectToyBlueprint::OnEnable() {
  StripItem::OnEnable();
  engine::TouchBox* box = TouchBox.Get();
  if (!box) return;
  _click = box->Clicked.Connect(this, [this](engine::TouchBox&) { OnClicked(); });
}

void SelectToyBlueprint::OnDisable() {
  StripItem::OnDisable();
  _click.Disconnect();
}

void SelectToyBlueprint::OnClicked() {
  PlayTapSound();
  Clicked.Raise();
}

void SelectToyBlueprint::DrawUnlocked() {
  // The cast gives null for a missing widget or one of another kind; only a texture has its
  // material cleared.
  if (auto* texture = dynamic_cast<engine::UiTexture*>(_widget.Get())) texture->SetMaterial(nullptr);
  // Off and on again so that the widget is drawn anew.
  Owner()->SetActive(false);
  Owner()->SetActive(true);
}

void SelectToyBlueprint::DrawAsAssembled() {
  if (engine::SceneObject* mark = AssembledCheckmark.Get()) mark->SetActive(true);
}
void SelectToyBlueprint::DrawAsReadyToSelect() {
  if (engine::SceneObject* mark = AssembledCheckmark.Get()) mark->SetActive(false);
}
void SelectToyBlueprint::Check() {
  if (engine::SceneObject* mark = SelectedCheckmark.Get()) mark->SetActive(true);
}
void SelectToyBlueprint::Uncheck() {
  if (engine::SceneObject* mark = SelectedCheckmark.Get()) mark->SetActive(false);
}

std::shared_ptr<RewardModel> SelectToyBlueprint::FindReward(const RewardsDataManager& rewards) const {
  // Null entries are passed over and the first toy with exactly this id wins.
  for (const auto& toy : rewards.RewardsToSelect())
    if (toy && toy->Id() == RewardId) return toy;
  engine::LogError("SelectToyBlueprint: no toy \"" + RewardId + "\" in the catalogue; card " + Owner()->Name() +
                   " skipped");
  return nullptr;
}

bool SelectToyBlueprint::UpdateCheckAndAssembleInfo(const RewardsDataManager& rewards) {
  const std::shared_ptr<RewardModel> toy = FindReward(rewards);
  if (!toy) return false;
  if (toy->Assembled()) {
    DrawAsAssembled();
  } else {
    // The mark has to be taken off as well as put on: after a reset of the rewards, a card may
    // still show it from before.
    DrawAsReadyToSelect();
  }
  return true;
}

void SelectToyBlueprint::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<SelectToyBlueprint, StripItem>("SelectToyBlueprint")
      .Field("AssembledCheckmark", &SelectToyBlueprint::AssembledCheckmark)
      .Field("SelectedCheckmark", &SelectToyBlueprint::SelectedCheckmark)
      .Field("RewardId", &SelectToyBlueprint::RewardId);
}
