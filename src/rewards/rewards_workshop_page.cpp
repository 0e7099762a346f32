/*
 * Runs one visit to the workshop as a chain of delayed steps. Arrival stores the arguments; the
 * finished transition then offers the new part, shows the toy alone, or leaves when there is no
 * toy; and the attach signal from the reward view leads on to the garage or back. Waits are
 * one-shot timers made by After and listed in _pending, so navigating away cancels them. Steps
 * that wait for a sound hold a Handle to the page and check it before acting. OnNavigatedTo must
 * come before OnNavigatedToCompleted, which reads the stored arguments.
 */
#include "rewards/rewards_workshop_page.h"

#include "app/application.h"
#include "app/entry_point_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "rewards/garage_enter_args.h"
#include "rewards/reward.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/reward_pages_navigation.h"
#include "rewards/common/rewards_data_manager.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

namespace {

// The result points into the toy's own part list, so use it only while the toy is alive and its
// parts are unchanged. Null means the toy has no such part.
const RewardPart* FindPart(const RewardModel& toy, const std::string& id) {
  for (const RewardPart& part : toy.Parts())
    if (part.Id() == id) return &part;
  return nullptr;
}

}  // namespace

std::string RewardsWorkshopPage::BeforeVoice(int installedParts) {
  return SoundName::Format(SoundName::WorkshopBeforePieceInstallFormat, std::to_string(installedParts));
}

std::string RewardsWorkshopPage::AfterVoice(int installedParts) {
  return SoundName::Format(SoundName::WorkshopAfterPieceInstalledFormat, std::to_string(installedParts));
}

void RewardsWorkshopPage::OnCreate() {
  PageBase::OnCreate();
  if (::Reward* view = Reward.Get()) view->HideTargetPart();
  BindReward();
}

void RewardsWorkshopPage::BindReward() {
  ::Reward* view = Reward.Get();
  // Creation and each arrival both come here. A view that is already bound keeps its one
  // connection, so a single attach does not call the handler twice.
  if (view == _boundReward.Get()) return;
  _attached.Disconnect();
  _boundReward = Reward;
  if (!view) {
    engine::LogError("RewardsWorkshopPage: no Reward");
    return;
  }
  _attached = view->TargetPartAttached.Connect(this, [this](engine::Component*) { OnTargetPartAttached(); });
}

void RewardsWorkshopPage::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  if (auto& player = Application::MediaPlayer) {
    player->PlayBackgroundMusicIfEnabled();
    player->MakeBackgroundMusicQuiet();
  }
  _enterArgs = WorkshopEnterArgs::From(arg);
  // The page object serves several visits. Without this reset the guard in OnTargetPartAttached
  // would ignore the part attached on the next visit.
  _attachHandled = false;
  BindReward();
}

void RewardsWorkshopPage::OnNavigatedToCompleted() {
  PageBase::OnNavigatedToCompleted();
  const std::shared_ptr<RewardModel>& toy = RewardsDataManager::Instance().RewardInWorkshop();
  if (!toy) {
    // Nothing to show: rather than leave the child on an empty board, go back.
    engine::Log("RewardsWorkshopPage: no toy in the workshop; going back");
    if (::Reward* view = Reward.Get()) view->HideTargetPart();
    After(NoToyGoBackSeconds, [this] { GoBackIfStillHere(); });
    return;
  }
  _newPartId = _enterArgs.NewPartId;
  // An id the toy does not know is logged and treated as a visit without a part; otherwise the
  // page would wait for a drag that cannot happen.
  if (_enterArgs.NeedToBeAttached && FindPart(*toy, _newPartId)) {
    OfferNewPart();
  } else {
    if (_enterArgs.NeedToBeAttached)
      engine::LogError("RewardsWorkshopPage: toy " + toy->Id() + " has no part " + _newPartId + " to attach");
    ShowWithoutNewPart();
  }
}

// Called only after OnNavigatedToCompleted has found both the toy and the part, so the toy is used
// here without a null test.
void RewardsWorkshopPage::OfferNewPart() {
  const std::shared_ptr<RewardModel> toy = RewardsDataManager::Instance().RewardInWorkshop();
  ::Reward* view = Reward.Get();
  if (view) view->HideTargetPart();
  // The new part counts already: the activity installed it before the hand-over.
  const RewardPart* part = FindPart(*toy, _newPartId);
  // The count includes the new part either way: 3 installed with the new one among them gives 3,
  // and 2 installed with the new one still missing gives 2 + 1 = 3.
  const int count = toy->InstalledPartsCount() + (part && !part->IsInstalled() ? 1 : 0);
  const std::string effect = NewPieceBefore;
  // The effect name and the count are copied in, so this step reads nothing from the page. The
  // effect starts after 1 s and the voice is deferred by another 500 ms.
  After(BeforeEffectDelaySeconds, [effect, count] {
    if (auto& player = Application::MediaPlayer) {
      player->PlaySoundEffect(effect, false);
      player->DeferredSoundPlay(BeforeVoice(count), VoiceAfterEffectMilliseconds);
    }
  });
  if (view) view->DrawReward(toy, true, _newPartId);
}

void RewardsWorkshopPage::ShowWithoutNewPart() {
  const std::shared_ptr<RewardModel> toy = RewardsDataManager::Instance().RewardInWorkshop();
  // The player keeps the callback below and may call it after the page is gone, so it gets a
  // Handle to check instead of a bare this.
  engine::Handle<RewardsWorkshopPage> self(this);
  After(PartAlreadyExistDelaySeconds, [self] {
    auto& player = Application::MediaPlayer;
    if (!player) {
      // With no player no callback would ever come, so the closing pause starts here and the page
      // still goes back.
      if (RewardsWorkshopPage* page = self.Get()) page->After(GoBackDelaySeconds, [page] { page->GoBackIfStillHere(); });
      return;
    }
    player->PlaySound(SoundName::WorkshopPartAlreadyExist, [self] {
      if (RewardsWorkshopPage* page = self.Get()) page->After(GoBackDelaySeconds, [page] { page->GoBackIfStillHere(); });
    });
  });
  if (::Reward* view = Reward.Get()) view->DrawReward(toy, false, "-1");
}

void RewardsWorkshopPage::OnTargetPartAttached() {
  engine::Log("Reward: Part attached");
  if (_attachHandled) return;
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  // This copy of the pointer keeps the toy alive to the end of the method, even if the manager
  // lets go of it meanwhile.
  const std::shared_ptr<RewardModel> toy = rewards.RewardInWorkshop();
  if (!toy) {
    engine::LogError("RewardsWorkshopPage: a part attached with no toy in the workshop");
    return;
  }
  // Set only once a toy is known, so a signal that found no toy does not use up the visit's one
  // attach step.
  _attachHandled = true;
  const RewardPart* part = FindPart(*toy, _newPartId);
  // Must come before Assembled and the count are read below. With the last part not yet installed,
  // a finished toy would look unfinished and the page would go back instead of to the garage.
  if (part && !part->IsInstalled()) rewards.AttachNewPartTo(toy.get(), _newPartId);
  if (::Reward* view = Reward.Get()) {
    view->HideTargetPart();
    view->DrawPieces(std::nullopt);
  }
  const std::string toyId = toy->Id();
  const bool assembled = toy->Assembled();
  const int count = toy->InstalledPartsCount();
  engine::Handle<RewardsWorkshopPage> self(this);
  // Carries the id and the result by value, since it runs after the voice, when the workshop may
  // hold another toy.
  auto leave = [self, toyId, assembled] {
    if (RewardsWorkshopPage* page = self.Get()) page->Leave(toyId, assembled);
  };
  auto& player = Application::MediaPlayer;
  if (!player) {
    leave();
    return;
  }
  player->PlaySoundEffect(NewPieceAfter, false);
  player->DeferredSoundPlay(AfterVoice(count), VoiceAfterEffectMilliseconds, leave);
}

void RewardsWorkshopPage::Leave(const std::string& toyId, bool assembled) {
  if (!assembled) {
    After(GoBackDelaySeconds, [this] { GoBackIfStillHere(); });
    return;
  }
  engine::Log("RewardWorkshopPage: Reward assembled. Go to Garage");
  After(ToGarageDelaySeconds, [this, toyId] {
    PageBase* garage = GaragePage.Get();
    if (!garage) {
      engine::LogError("RewardsWorkshopPage: no GaragePage; going back");
      GoBackIfStillHere();
      return;
    }
    // This page is taken off the stack only when the forward step was accepted; after a refused
    // one it stays where it is.
    GarageEnterArgs args;
    args.EnterMode = GarageEnterArgs::GarageEnterMode::NewToyAppearingMode;
    args.ToyData = toyId;
    // Going back from the garage must not return here.
    if (RewardPagesNavigation::NavigateForward(this, garage, PageArgs(args))) RewardPagesNavigation::RemoveBelowTop(this);
  });
}

void RewardsWorkshopPage::GoBackIfStillHere() {
  if (!RewardPagesNavigation::GoBackFrom(this)) engine::Log("RewardsWorkshopPage: not on screen any more; no back step");
}

void RewardsWorkshopPage::After(float seconds, std::function<void()> action) {
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(seconds);
  timer->IsLooped = false;
  timer->DestroyOnDisable = true;
  engine::Handle<DispatcherTimer> handle(timer);
  // The spent timer removes its own component, so repeated visits do not pile up timers on the
  // page's object.
  timer->Tick += [handle, action = std::move(action)](engine::Component*) {
    if (DispatcherTimer* t = handle.Get()) t->GetScene()->Destroy(t);
    if (action) action();
  };
  _pending.push_back(handle);
  // Drops the handles of timers that are already gone, which keeps the list from growing with
  // every delayed step.
  std::erase_if(_pending, [](const engine::Handle<DispatcherTimer>& h) { return !h; });
  // Started last, once the interval, the single-shot flag and the handler are all in place.
  timer->Begin();
}

void RewardsWorkshopPage::CancelPending() {
  for (auto& handle : _pending)
    if (DispatcherTimer* timer = handle.Get()) GetScene()->Destroy(timer);
  _pending.clear();
}

void RewardsWorkshopPage::StopSounds() {
  if (auto& player = Application::MediaPlayer) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
  }
}

void RewardsWorkshopPage::OnNavigatedFrom() {
  PageBase::OnNavigatedFrom();
  // Cancelled as soon as leaving begins, so no delayed voice or back step fires while the page
  // slides away.
  CancelPending();
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) GetScene()->Destroy(board);
  if (::Reward* view = Reward.Get()) {
    view->StopHindHand();
    view->HideTargetPart();
  }
  StopSounds();
}

void RewardsWorkshopPage::OnNavigatedFromCompleted() {
  PageBase::OnNavigatedFromCompleted();
  // Once out of sight: the toy stays drawn while the page slides away.
  if (::Reward* view = Reward.Get()) view->UnloadTextures();
}

void RewardsWorkshopPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RewardsWorkshopPage, PageBase>("RewardsWorkshopPage")
      .Field("GaragePage", &RewardsWorkshopPage::GaragePage)
      .Field("Reward", &RewardsWorkshopPage::Reward)
      .Field("NewPieceBefore", &RewardsWorkshopPage::NewPieceBefore)
      .Field("NewPieceAfter", &RewardsWorkshopPage::NewPieceAfter);
}
