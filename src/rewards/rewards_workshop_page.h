#pragma once
// The workshop, where a reward cycle ends: the toy being built with the parts it has, and the new
// part beside it that grows into view for the child to drag on (a hand shows how if the child
// waits). A voice counts the parts before and after. A finished toy is handed to the garage, which
// presents it; otherwise the page goes back (to the activity, or to where the activity trimmed
// the stack). A visit without a new part only shows the toy, says so and goes back, and so does a
// visit with no toy to show.
//
// The rewards model already has the new part installed on arrival (the activity gives it before
// the hand-over); the attach step installs it itself only when it is missing.
#include <functional>
#include <string>
#include <vector>

#include "app/page_base.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "rewards/common/workshop_enter_args.h"
#include "timing/time_span.h"

namespace engine {
class TypeRegistry;
}

class DispatcherTimer;
class Reward;

class RewardsWorkshopPage : public PageBase {
 public:
  const char* TypeName() const override { return "RewardsWorkshopPage"; }

  static constexpr float BeforeEffectDelaySeconds = 1.0f;
  static constexpr int VoiceAfterEffectMilliseconds = 500;
  static constexpr float PartAlreadyExistDelaySeconds = 1.0f;
  static constexpr float GoBackDelaySeconds = 1.0f;
  static constexpr float ToGarageDelaySeconds = 0.25f;
  static constexpr float NoToyGoBackSeconds = 1.0f;

  // ---- scene
  engine::Handle<PageBase> GaragePage;
  engine::Handle<::Reward> Reward;
  // Sound effects before and after attaching, named below "Sounds/SoundEffects/".
  std::string NewPieceBefore = "rewards/new_piece_before";
  std::string NewPieceAfter = "rewards/new_piece_after";

  // ---- state, for the game's tests
  const WorkshopEnterArgs& EnterArgs() const { return _enterArgs; }
  const std::string& NewPartId() const { return _newPartId; }

  // The voices that count the parts, {0} being that count.
  static std::string BeforeVoice(int installedParts);
  static std::string AfterVoice(int installedParts);

  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  void OnNavigatedFromCompleted() override;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;

 private:
  void BindReward();
  void OfferNewPart();
  void ShowWithoutNewPart();
  // The child has put the part in place.
  void OnTargetPartAttached();
  void Leave(const std::string& toyId, bool assembled);
  void GoBackIfStillHere();
  // Runs action after delay unless the page is left first.
  void After(float seconds, std::function<void()> action);
  void CancelPending();
  void StopSounds();

  WorkshopEnterArgs _enterArgs;
  std::string _newPartId;
  engine::Handle<::Reward> _boundReward;
  engine::Connection _attached;
  // The attach step runs once per visit.
  bool _attachHandled = false;
  std::vector<engine::Handle<DispatcherTimer>> _pending;
};
