/*
 * Runs the page where the child picks the next toy to build. A tap on a card goes to SelectToy,
 * which keeps the toy's id in _selectedRewardId and reveals the play button; the play button goes
 * to ChooseAndGo, which makes that toy the current one and moves on to the game menu. Each arrival
 * clears the choice and redraws the cards from the rewards data. A full garage changes the page:
 * the reset and home buttons appear and a game menu entry is slipped in below it on the page
 * stack, until a reset takes both away again. Voice, hand and strip hints run alongside and stop
 * as the child acts.
 */
#include "rewards/rewards_select_toy_page.h"

#include "activities/common/repeat_hint.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/debug_gui.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "rewards/common/reward_model.h"
#include "rewards/common/reward_pages_navigation.h"
#include "rewards/common/rewards_data_manager.h"
#include "rewards/select_toy_blueprint.h"
#include "storage/options_provider.h"
#include "timing/storyboard.h"
#include "timing/vector3_animation.h"
#include "ui_kit/strip_manager.h"
#include "ui_kit/swipe_hand_hint.h"
#include "ui_kit/tap_hand_hint.h"
#include "ui_kit/text_pop_up_base.h"

namespace {

RewardsDataManager& Rewards() { return RewardsDataManager::Instance(); }

void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// Passes null through, so an unset button handle can go straight into SetShown, which ignores
// null.
engine::SceneObject* ObjectOf(const engine::Component* component) {
  return component ? component->Owner() : nullptr;
}

}  // namespace

// Builds the two repeating hints and wires the buttons, but starts neither hint: the voice hint
// starts in OnNavigatedToCompleted, the play hint in SelectToy. A missing hand or button costs
// only its own feature, and the later methods check for null before using it.
void RewardsSelectToyPage::OnCreate() {
  PageBase::OnCreate();
  // The hint callback reaches the page through this handle, not through a raw pointer, so a call
  // after the page is destroyed finds null and returns zero.
  engine::Handle<RewardsSelectToyPage> self(this);
  _repeatSelectVoiceHint = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(SelectVoiceHintSeconds), TimeSpan::FromSeconds(SelectVoiceHintSeconds),
      SelectVoiceHintCount, [] {
        if (auto& player = Application::MediaPlayer) player->PlaySound(SoundName::SelectToyIntroBeforeV1);
        return TimeSpan::FromSeconds(1.0);
      });
  if (engine::SceneObject* hand = ObjectOf(TapButtonHintHand.Get())) {
    _repeatButtonPlayHint = std::make_unique<RepeatHint>(hand, TimeSpan::FromSeconds(PlayHintFirstSeconds),
                                                         TimeSpan::FromSeconds(PlayHintRegularSeconds), 1,
                                                         [self] {
                                                           if (RewardsSelectToyPage* page = self.Get())
                                                             return page->TapPlayButton();
                                                           return TimeSpan::Zero();
                                                         });
  } else {
    engine::LogError("RewardsSelectToyPage: no TapButtonHintHand; the play button gets no hint");
  }
  if (UIButtonSimpleBase* play = PlayButton.Get()) {
    Connect(play->Click, [this](engine::Component*) { ChooseAndGo(); });
  } else {
    engine::LogError("RewardsSelectToyPage: no PlayButton");
  }
  if (UIButtonLockable* reset = ResetButton.Get()) {
    Connect(reset->Click, [this](engine::Component*) { ShowResetPopup(); });
  }
}

void RewardsSelectToyPage::OnStart() {
  PageBase::OnStart();
  DrawGallery();
  UpdateCheckAndAssembleInfo();
}

// Called from both OnStart and OnNavigatedTo, so the cards are ready whichever runs first. The
// flag also keeps the handlers from being connected twice, which would run SelectToy twice for one
// tap.
void RewardsSelectToyPage::DrawGallery() {
  if (_galleryDrawn) return;
  _galleryDrawn = true;
  UncheckAll();
  for (const auto& handle : Toys) {
    SelectToyBlueprint* card = handle.Get();
    if (!card) continue;
    // Drawn before the catalogue lookup, so a card without a known toy still has its look but gets
    // neither the tap nor the drag handler.
    card->DrawUnlocked();
    // A card naming no catalogue toy cannot be chosen (FindReward logs it).
    if (!card->FindReward(Rewards())) continue;
    // Captures the handle instead of the card pointer; SelectToy accepts the null it yields once
    // the card is gone.
    Connect(card->Clicked, [this, handle] { SelectToy(handle.Get()); });
    Connect(card->DragEvent, [this](engine::Component*, const StripItemBase::DragEventArgs&) { StopScrollHint(); });
  }
}

void RewardsSelectToyPage::UpdateCheckAndAssembleInfo() {
  // By id each time: a reset of the rewards replaces every toy object.
  for (const auto& handle : Toys)
    if (SelectToyBlueprint* card = handle.Get()) card->UpdateCheckAndAssembleInfo(Rewards());
}

void RewardsSelectToyPage::UncheckAll() {
  for (const auto& handle : Toys)
    if (SelectToyBlueprint* card = handle.Get()) card->Uncheck();
}

void RewardsSelectToyPage::SetServiceButtonsShown(bool shown) {
  SetShown(ObjectOf(ResetButton.Get()), shown);
  SetShown(HomeButton.Get(), shown);
}

// A card that is null or names no known toy leaves the earlier choice untouched, since both checks
// come before any change.
void RewardsSelectToyPage::SelectToy(SelectToyBlueprint* card) {
  if (!card) return;
  const std::shared_ptr<RewardModel> toy = card->FindReward(Rewards());
  if (!toy) return;
  // The id is kept, not the model, because a reset replaces the toy objects and would leave a kept
  // model outdated.
  _selectedRewardId = toy->Id();
  // Clearing every card before checking this one keeps at most one card checked, also when the
  // same card is tapped again.
  UncheckAll();
  card->Check();
  if (UIButtonSimpleBase* play = PlayButton.Get()) play->Owner()->SetActive(true);
  if (_repeatButtonPlayHint) _repeatButtonPlayHint->Start();
  // The voice hint prompts for a choice, which has now been made. It starts again only when the
  // next arrival completes.
  if (_repeatSelectVoiceHint) _repeatSelectVoiceHint->Stop();
  if (auto& player = Application::MediaPlayer) player->StopAllSounds();
  // Once a toy is chosen these buttons stay hidden for the rest of the visit; only OnNavigatedTo
  // can show them again.
  SetServiceButtonsShown(false);
}

// Every check that can refuse the tap comes before SetCurrentRewardId, so a refused tap changes
// nothing in the rewards data.
void RewardsSelectToyPage::ChooseAndGo() {
  if (_selectedRewardId.empty()) {
    engine::Log("RewardsSelectToyPage: play without a chosen toy");
    return;
  }
  PageBase* menu = GameMenuPage.Get();
  if (!menu) {
    engine::LogError("RewardsSelectToyPage: no GameMenuPage");
    return;
  }
  // A second tap while the page slides away finds it no longer on screen: nothing changes.
  if (!RewardPagesNavigation::IsSettledOn(this)) return;
  RewardsDataManager& rewards = Rewards();
  rewards.SetCurrentRewardId(_selectedRewardId);
  // An id the catalogue no longer knows leaves the previous toy current: clearing it would lose
  // that toy's parts.
  if (!rewards.CurrentReward() || rewards.CurrentReward()->Id() != _selectedRewardId) {
    engine::LogError("RewardsSelectToyPage: toy " + _selectedRewardId + " could not be chosen");
    return;
  }
  rewards.ClearCurrentRewardsAssemble();
  // The stack is trimmed only after the move succeeds; otherwise this page would be trimmed around
  // while still on screen.
  if (!RewardPagesNavigation::NavigateForward(this, menu)) return;
  // Going back from the game menu skips this page; the game menu already below (a full garage)
  // is the one kept.
  RewardPagesNavigation::RemoveBelowTop(this);
  RewardPagesNavigation::CollapseTopOntoEarlierEntry();
}

// Puts the game menu directly under this page, so going back from here leads to it. With the stack
// main, garage, this page and index 2, the menu goes in at 2 and the index becomes 3, still
// pointing at this page. Does nothing if this page is not the current entry or the menu is already
// right below, so repeated arrivals add no second entry.
void RewardsSelectToyPage::InsertGameMenuBelow() {
  auto& pages = NavigationControllerBase::Pages;
  int& current = NavigationControllerBase::CurrentPageIndex;
  PageBase* menu = GameMenuPage.Get();
  if (!menu || current < 0 || current >= static_cast<int>(pages.size())) return;
  if (NavigationControllerBase::AsPage(pages[static_cast<size_t>(current)].Get()) != this) return;
  if (current > 0 && NavigationControllerBase::AsPage(pages[static_cast<size_t>(current) - 1].Get()) == menu) return;
  pages.insert(pages.begin() + current, engine::Handle<IPageBaseLink>(menu->GetLink()));
  current += 1;
}

// Undoes InsertGameMenuBelow, and leaves the stack alone if the entry below is not the game menu.
// With main, garage, menu, this page and index 3, entry 2 is erased and the index becomes 2. The
// new index is the last entry, so this page must be on top of the stack when this is called.
void RewardsSelectToyPage::RemoveGameMenuBelow() {
  auto& pages = NavigationControllerBase::Pages;
  int& current = NavigationControllerBase::CurrentPageIndex;
  if (current < 1 || current >= static_cast<int>(pages.size())) return;
  if (NavigationControllerBase::AsPage(pages[static_cast<size_t>(current) - 1].Get()) != GameMenuPage.Get()) return;
  pages.erase(pages.begin() + (current - 1));
  current = static_cast<int>(pages.size()) - 1;
}

void RewardsSelectToyPage::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  DrawGallery();
  if (auto& player = Application::MediaPlayer) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
    player->PlayBackgroundMusicIfEnabled();
    player->MakeBackgroundMusicQuiet();
  }
  // The rewards may have changed since the last visit, so the cards are brought up to date on
  // every arrival.
  UpdateCheckAndAssembleInfo();
  // Each visit starts unchosen: the play button is hidden, so no card may look chosen either.
  _selectedRewardId.clear();
  UncheckAll();
  if (::StripManager* strip = StripManager.Get()) {
    strip->Redraw();
    // Local: the page may still be sliding in, and the end springs move with the manager.
    strip->Owner()->SetLocalPosition(glm::vec3(0.0f));
  }
  if (UIButtonSimpleBase* play = PlayButton.Get()) {
    // Set while the button is about to be hidden, so it has its normal size when SelectToy next
    // activates it.
    play->Owner()->SetLocalScale(glm::vec3(1.0f));
    play->Owner()->SetActive(false);
  }
  const bool full = Rewards().IsGarageFull();
  SetServiceButtonsShown(full);
  if (full) InsertGameMenuBelow();
}

void RewardsSelectToyPage::OnNavigatedToCompleted() {
  PageBase::OnNavigatedToCompleted();
  PlayIntroVoice();
  if (_firstLaunch) {
    _firstLaunch = false;
    ShowScrollHint();
  }
  if (_repeatSelectVoiceHint) _repeatSelectVoiceHint->Start();
}

// Chooses one of three kinds of greeting: the full garage comes first, then the one-time first-toy
// voice, then the numbered voices in rotation. A full garage leaves the one-time flag unspent for
// a later visit.
void RewardsSelectToyPage::PlayIntroVoice() {
  auto& player = Application::MediaPlayer;
  OptionsProvider* options = Application::AppOptions.get();
  std::string voice;
  int delay = IntroDelayMilliseconds;
  if (Rewards().IsGarageFull()) {
    voice = SoundName::SelectToySelectAgain;
  } else if (options && options->BlueprintsPlayIntro()) {
    voice = SoundName::SelectToySelectFirstToy;
    // Cleared as soon as the voice is picked, so later visits move on to the numbered voices.
    options->SetBlueprintsPlayIntro(false);
  } else {
    voice = SoundName::SelectToyIntroBeforePrefix + std::to_string(_introVoiceIndex);
    delay = ShortIntroDelayMilliseconds;
    // After the last voice the rotation returns to FirstShortIntroVoice, not to its starting
    // point. If the count were 4 and FirstShortIntroVoice 2, index 3 would lead to 4, and 4 back
    // to 2.
    _introVoiceIndex = _introVoiceIndex >= IntroVoicesCount ? FirstShortIntroVoice : _introVoiceIndex + 1;
  }
  if (player) player->DeferredSoundPlay(voice, delay);
}

void RewardsSelectToyPage::ShowScrollHint() {
  if (SwipeHandHint* hand = SwipeHintHand.Get()) {
    hand->Init({0.75f, 0.0f}, SwipeDirection::RightToLeft, false);
    hand->Play();
  }
  // A storyboard from an earlier call must go first, or two of them would move the same strip.
  DestroyStripHintStoryboard();
  ::StripManager* manager = StripManager.Get();
  engine::SceneObject* strip = manager ? manager->Strip.Get() : nullptr;
  if (!strip) return;
  // Both animations are built from this one starting position, so the strip ends where it began.
  // With x at 100 and a distance of 30, it goes from 100 to 70 and back to 100.
  const glm::vec3 p = strip->Position();
  const glm::vec3 shift(StripHintDistance, 0.0f, 0.0f);
  engine::Handle<engine::SceneObject> target(strip);
  // Both animations write the position through this function, so their time spans must not
  // overlap, or one would overwrite the other. The handle makes a tick after the strip is
  // destroyed do nothing.
  auto move = [target](const glm::vec3& v) {
    if (engine::SceneObject* s = target.Get()) s->SetPosition(v);
  };
  auto out = std::make_shared<Vector3Animation>();
  out->From = p;
  out->To = p - shift;
  out->Duration = TimeSpan::FromSeconds(StripHintOutSeconds);
  out->BeginTime = TimeSpan::FromSeconds(-StripHintOutDelay);
  out->Tick += move;
  auto back = std::make_shared<Vector3Animation>();
  back->From = p - shift;
  back->To = p;
  back->Duration = TimeSpan::FromSeconds(StripHintBackSeconds);
  back->BeginTime = TimeSpan::FromSeconds(-StripHintBackDelay);
  back->Tick += move;
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(out);
  board->Children.push_back(back);
  _stripHintStoryboard = board;
  // Forgets the finished storyboard, so a later drag finds nothing to destroy.
  Connect(board->Completed, [this](engine::Component*) { _stripHintStoryboard.Reset(); });
  board->Begin();
}

// Runs on each drag of a card, so it has to be harmless when no hint is playing.
void RewardsSelectToyPage::StopScrollHint() {
  if (SwipeHandHint* hand = SwipeHintHand.Get()) hand->Stop();
  DestroyStripHintStoryboard();
}

void RewardsSelectToyPage::DestroyStripHintStoryboard() {
  if (Storyboard* board = _stripHintStoryboard.Get()) GetScene()->Destroy(board);
  _stripHintStoryboard.Reset();
}

// Called by the play hint at each repeat. The button's position is read anew each time, so the
// hand follows it if it has moved. Returns zero when there is nothing to show.
TimeSpan RewardsSelectToyPage::TapPlayButton() {
  TapHandHint* hand = TapButtonHintHand.Get();
  UIButtonSimpleBase* play = PlayButton.Get();
  if (!hand || !play) return TimeSpan::Zero();
  const glm::vec3 to = play->Owner()->Position();
  hand->Init({0.5f, 0.5f}, {to.x, to.y}, TimeSpan::FromSeconds(PlayHintMoveSeconds), false);
  hand->Play();
  return TimeSpan::FromSeconds(PlayHintSeconds);
}

void RewardsSelectToyPage::ShowResetPopup() {
  TextPopUpBase* popUp = AskYesNo(40, ResetMessage, YesText, NoText);
  if (!popUp) return;
  if (engine::SceneObject* ok = popUp->OkButton.Get())
    if (auto* simple = ok->GetComponent<UIButtonSimpleBase>())
      Connect(simple->Click, [this](engine::Component*) { ResetRewards(); });
}

// Brings the page back to its state for a garage that is not full: service buttons hidden, cards
// redrawn and unchecked, and the extra game menu entry removed. The rewards are reset first
// because the cards are redrawn from them.
void RewardsSelectToyPage::ResetRewards() {
  Rewards().ResetAllRewards();
  if (auto& player = Application::MediaPlayer) player->PlaySoundEffect(SoundName::GarageResetEffect);
  SetServiceButtonsShown(false);
  UpdateCheckAndAssembleInfo();
  RemoveGameMenuBelow();
  UncheckAll();
  if (OptionsProvider* options = Application::AppOptions.get()) options->SetRewardsWasResetted(true);
  // Back closes the popup; without one it would leave the page.
  if (auto& nav = EntryPointBase::NavigationController; nav && PrunePopUps() > 0) nav->GoBack();
}

void RewardsSelectToyPage::AssembleAllButOne() {
  Rewards().MakeGarageAlmostFull();
  UpdateCheckAndAssembleInfo();
  // Stops one short of the end: with five cards, 0 to 3 are drawn as assembled and the last is
  // left. Adding to i instead of subtracting from size() keeps an empty list from wrapping around
  // to a huge bound.
  for (size_t i = 0; i + 1 < Toys.size(); ++i)
    if (SelectToyBlueprint* card = Toys[i].Get()) card->DrawAsAssembled();
}

void RewardsSelectToyPage::OnUpdate() {
  PageBase::OnUpdate();
  if (!Application::IsDebugMode) return;
  engine::DebugGui* gui = engine::DebugGui::Current();
  if (!gui) return;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Centred at the top edge: on a 1000 by 500 screen it starts at x 350 and is 300 wide and 50
  // high.
  const engine::GuiRect rect{(w - 0.3f * w) / 2.0f, 0.0f, 0.3f * w, 0.1f * h};
  if (gui->Button(rect, DebugAssembleLabel, 0.06f * h)) AssembleAllButOne();
}

// The choice and the checked card are left as they are; OnNavigatedTo clears them on the next
// arrival.
void RewardsSelectToyPage::OnNavigatedFrom() {
  PageBase::OnNavigatedFrom();
  if (_repeatButtonPlayHint) _repeatButtonPlayHint->Stop();
  if (auto& player = Application::MediaPlayer) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
  }
}

// The strings are the names the fields are registered under, separate from the C++ identifiers, so
// a renamed member should keep its string for existing scenes to find it.
void RewardsSelectToyPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RewardsSelectToyPage, PageBase>("RewardsSelectToyPage")
      .Field("Toys", &RewardsSelectToyPage::Toys)
      .Field("PlayButton", &RewardsSelectToyPage::PlayButton)
      .Field("ResetButton", &RewardsSelectToyPage::ResetButton)
      .Field("HomeButton", &RewardsSelectToyPage::HomeButton)
      .Field("GameMenuPage", &RewardsSelectToyPage::GameMenuPage)
      .Field("StripManager", &RewardsSelectToyPage::StripManager)
      .Field("TapButtonHintHand", &RewardsSelectToyPage::TapButtonHintHand)
      .Field("SwipeHintHand", &RewardsSelectToyPage::SwipeHintHand)
      .Field("ResetMessage", &RewardsSelectToyPage::ResetMessage)
      .Field("YesText", &RewardsSelectToyPage::YesText)
      .Field("NoText", &RewardsSelectToyPage::NoText);
}
