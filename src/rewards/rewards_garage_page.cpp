/*
 * Runs the garage page, whose two rooms share one layout that slides sideways between x 0 and
 * BackyardX. An arrival takes its mode from the arguments and sets up toys, room and buttons; the
 * completed arrival then starts that mode's routine or hint. Which toys show comes from the
 * rewards data, and a room counts as empty when none of its spots is switched on. The play button
 * leads to the next page and trims the page stack behind it. Leaving stops the routine, the pan,
 * the timer, the hints and the sounds.
 */
#include "rewards/rewards_garage_page.h"

#include <algorithm>
#include <cmath>

#include "activities/common/repeat_hint.h"
#include "app/application.h"
#include "app/colorable_home_button.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "app/ui_button_lockable.h"
#include "app/ui_button_simple.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/routine_waits.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "rewards/garage_gusto.h"
#include "rewards/garage_toy.h"
#include "rewards/common/rewards_data_manager.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "timing/double_animation.h"
#include "timing/easing_functions.h"
#include "timing/storyboard.h"
#include "ui_kit/pointer_manipulation_reporter.h"
#include "ui_kit/tap_hand_hint.h"
#include "ui_kit/text_pop_up_base.h"

namespace {

using Mode = GarageEnterArgs::GarageEnterMode;

// May be null, so callers check it before use.
MediaPlayer* Player() { return Application::MediaPlayer.get(); }

glm::vec2 WorldXY(const engine::SceneObject* object) {
  const glm::vec3 p = object->Position();
  return {p.x, p.y};
}

// Walks up the parents to the root. An object counts as under itself, and nothing is under a null
// ancestor.
bool IsUnder(const engine::SceneObject* object, const engine::SceneObject* ancestor) {
  if (!ancestor) return false;
  for (const engine::SceneObject* o = object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

void SetActive(engine::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// Constructor and destructor are defined here, where RepeatHint is a complete type, as destroying
// the hint it owns requires.
RewardsGaragePage::RewardsGaragePage() = default;
RewardsGaragePage::~RewardsGaragePage() = default;

void RewardsGaragePage::OnCreate() {
  PageBase::OnCreate();

  // The button only asks the question; the reset itself waits for the answer in OnResetConfirmed.
  if (UIButtonLockable* reset = ResetButton.Get()) Connect(reset->Click, [this](engine::Component*) { ShowPopUp(); });

  if (::TapHandHint* hand = TapHintHand.Get()) {
    // The hint goes with the page (OnDestroy), so it never calls a destroyed page.
    _repeatButtonPlayHint = std::make_unique<RepeatHint>(
        hand->Owner(), TimeSpan::FromSeconds(3), TimeSpan::FromSeconds(5), 3, [this]() {
          ::TapHandHint* tap = TapHintHand.Get();
          // Hand and button are looked up at each repeat, so the hand goes to where the button is
          // at that moment.
          engine::SceneObject* button = GoSelectToysButton.Get();
          if (tap && button) {
            tap->Init(glm::vec2(0.5f), WorldXY(button), TimeSpan::FromSeconds(1), false);
            tap->Play();
          }
          return TimeSpan::FromSeconds(1.5);
        });
  } else {
    engine::LogError("RewardsGaragePage: no tap hint hand");
  }

  // One timer serves every room hint of the page's life: it neither loops nor goes away when the
  // page is disabled, and ShowGoToRoomHint begins it again. Since disabling does not stop it,
  // OnNavigatedFrom does.
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(RoomHintDelaySeconds);
  timer->IsLooped = false;
  timer->StopOnDisable = false;
  timer->DestroyOnDisable = false;
  // The target room is read when the timer fires, so ShowGoToRoomHint has to set it before it
  // begins the timer.
  Connect(timer->Tick, [this](engine::Component*) { PlayRoomHint(_roomHintTarget); });
  _goToRoomHintTimer = timer;

  if (::PointerManipulationReporter* reporter = PointerManipulationReporter.Get()) {
    Connect(reporter->Manipulated,
            [this](engine::Component*, const std::vector<Pointer>& pointers) { OnManipulated(pointers); });
  }
  if (UIButtonSimple* edge = GoToGaragePartButton.Get()) {
    Connect(edge->Click, [this](engine::Component*) {
      // The child has found the way, so a waiting or playing hint ends before the pan starts.
      StopGoToRoomHint();
      AnimateToGarage(0.0f);
    });
  }
  if (UIButtonSimple* edge = GoToBackyardPartButton.Get()) {
    Connect(edge->Click, [this](engine::Component*) {
      StopGoToRoomHint();
      AnimateToBackjard(0.0f);
    });
  }
  // The play button works on every visit, also before the first intro of a run: a visit from the
  // workshop hides the home button, so a dead play button would leave only the back key.
  if (engine::SceneObject* play = GoSelectToysButton.Get()) {
    if (auto* button = play->GetComponent<UIButtonSimpleBase>()) {
      Connect(button->Click, [this](engine::Component*) { OnPlayButtonClick(); });
      _playClickAttached = true;
    } else {
      engine::LogError("RewardsGaragePage: the play button has no button component");
    }
  }
}

void RewardsGaragePage::OnDestroy() {
  _repeatButtonPlayHint.reset();
  PageBase::OnDestroy();
}

// ---- arrival and leaving

void RewardsGaragePage::OnNavigatedTo(const PageArgs& arg) {
  PageBase::OnNavigatedTo(arg);
  // Gives the visit a number of its own, by which OnNavigatedToCompleted tells a new visit from
  // one already completed. Leaving raises it too.
  ++_visit;
  // The bounce animation may have left the button at some other scale.
  if (engine::SceneObject* play = GoSelectToysButton.Get()) play->SetLocalScale(glm::vec3(1.0f));
  if (MediaPlayer* player = Player()) {
    player->PlayBackgroundMusicIfEnabled();
    player->MakeBackgroundMusicQuiet();
  }
  // A pan or swipe left over from the last visit must not linger: while the flag is set, new pans
  // and swipes are ignored.
  _isRoomNavigationRun = false;
  _activPointerId.reset();
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();

  // Kept in a member because OnNavigatedToCompleted chooses by the same mode later.
  _enterMode = GarageEnterArgs::From(arg);
  engine::SceneObject* home = HomeButton ? HomeButton->Owner() : nullptr;
  engine::SceneObject* gusto = Gusto ? Gusto->Owner() : nullptr;
  switch (_enterMode.EnterMode) {
    case Mode::GustoPresentMode:
      SetActive(gusto, true);
      // Cleared before the toys are drawn, since DrawToysWithoutNew holds back the toy with this
      // id.
      _newToyId.clear();
      _newToyObject.Reset();
      // Drawn before the room is chosen: GoToRightRoom judges the rooms by the spots that are
      // switched on.
      DrawToysWithoutNew();
      GoToRightRoom();
      // The play button is there from the start but without its bounce, which begins when the
      // introduction is over. This call also chooses the next page that TryMoveOn may go to.
      ShowPlayButtonAndHint(false);
      ShowResetButtonIfNeed(false);
      SetActive(home, false);
      break;
    case Mode::NewToyAppearingMode: {
      SetActive(gusto, false);
      _newToyId = _enterMode.ToyData;
      engine::Log("New toy id = " + _newToyId);
      // An empty id skips the search; a toy without a spot gives null, and the page opens as on
      // any other visit.
      GarageToy* spot = _newToyId.empty() ? nullptr : GarageToy::FindById(Toys, _newToyId);
      _newToyObject = spot;
      // Open on the other room, so that the page can pan to the new toy.
      if (spot) {
        if (IsUnder(spot->Owner(), Backjard.Get())) GoToGarage();
        else GoToBackjard();
      } else {
        GoToRightRoom();
      }
      // The new toy stays hidden here even though it is finished; PresentNewToy brings it in.
      DrawToysWithoutNew();
      ShowResetButtonIfNeed(false);
      ShowPlayButtonAndHint(false);
      SetActive(home, false);
      break;
    }
    case Mode::WatchMode:
    default:
      SetActive(gusto, false);
      _newToyId.clear();
      _newToyObject.Reset();
      DrawToysWithoutNew();
      GoToRightRoom();
      // On a visit just to look around, the home button is the way out and no play button is
      // offered.
      HidePlayButton();
      ShowResetButtonIfNeed(true);
      SetActive(home, true);
      break;
  }
}

void RewardsGaragePage::OnNavigatedToCompleted() {
  // Once per visit: the start of the app completes whatever page is on top when its splash
  // screen ends, which may be this one, already completed by its own arrival.
  if (_completedVisit == _visit) return;
  _completedVisit = _visit;
  switch (_enterMode.EnterMode) {
    case Mode::GustoPresentMode:
      PlayIntro();
      break;
    case Mode::NewToyAppearingMode: {
      // A child who leaves first takes the presentation along (OnNavigatedFrom).
      StopSequence();
      // The routine and the pan below run side by side; the routine's first wait gives the pan
      // time before the toy appears.
      _sequence = StartRoutine(PresentNewToy());
      if (GarageToy* spot = GarageToy::FindById(Toys, _newToyId)) {
        if (IsUnder(spot->Owner(), Backjard.Get())) AnimateToBackjard(NewToyPanDelaySeconds);
        else AnimateToGarage(NewToyPanDelaySeconds);
      }
      break;
    }
    case Mode::WatchMode:
    default:
      ShowGoToRoomHint();
      break;
  }
  PageBase::OnNavigatedToCompleted();
}

void RewardsGaragePage::OnNavigatedFrom() {
  PageBase::OnNavigatedFrom();
  // The visit is over, so its number no longer matches a completed one.
  ++_visit;
  if (MediaPlayer* player = Player()) {
    player->StopAllSounds();
    player->StopAllSoundEffects();
    player->Clear();
  }
  _enterMode = GarageEnterArgs();
  _newToyId.clear();
  _newToyObject.Reset();
  if (Storyboard* board = _storyboard.Get()) GetScene()->Destroy(board);
  _storyboard.Reset();
  // Normally the pan's completion clears this, but its storyboard has just been destroyed.
  _isRoomNavigationRun = false;
  // A routine still waiting would otherwise go on after the page was left, showing buttons or even
  // navigating.
  StopSequence();
  if (_repeatButtonPlayHint) _repeatButtonPlayHint->Stop();
  if (DispatcherTimer* timer = _goToRoomHintTimer.Get()) timer->Stop();
  if (::TapHandHint* hand = TapHintHand.Get()) hand->Stop();
}

void RewardsGaragePage::StopSequence() {
  // Zero stands for no routine, so calling this twice does no harm.
  if (_sequence != 0) StopRoutine(_sequence);
  _sequence = 0;
}

// ---- rooms

bool RewardsGaragePage::IsRoomEmpty(Room room) const {
  const engine::SceneObject* roomObject = room == Room::Garage ? Garage.Get() : Backjard.Get();
  if (!roomObject) return true;
  for (const auto& handle : Toys) {
    const GarageToy* spot = handle.Get();
    if (spot && spot->Owner()->ActiveSelf() && IsUnder(spot->Owner(), roomObject)) return false;
  }
  return true;
}

void RewardsGaragePage::SetRoomEdges(Room room) {
  // Hints and swipes go by this room. When a pan is asked for, it is set at the start and not when
  // the layout arrives.
  _currentRoom = room;
  // The edge of the other room is the one to tap.
  if (UIButtonSimple* edge = GoToBackyardPartButton.Get()) edge->Owner()->SetActive(room == Room::Garage);
  if (UIButtonSimple* edge = GoToGaragePartButton.Get()) edge->Owner()->SetActive(room == Room::Backyard);
}

void RewardsGaragePage::GoToGarage() {
  SetRoomEdges(Room::Garage);
  if (engine::SceneObject* layout = PageLayout.Get()) layout->SetLocalPosition(glm::vec3(0.0f));
}

void RewardsGaragePage::GoToBackjard() {
  SetRoomEdges(Room::Backyard);
  if (engine::SceneObject* layout = PageLayout.Get()) layout->SetLocalPosition(glm::vec3(BackyardX, 0.0f, 0.0f));
}

// The backyard is chosen only when it has toys and the garage has none; with toys in both or in
// neither, the page opens on the garage.
void RewardsGaragePage::GoToRightRoom() {
  if (IsRoomEmpty(Room::Garage) && !IsRoomEmpty(Room::Backyard)) GoToBackjard();
  else GoToGarage();
}

void RewardsGaragePage::AnimateToGarage(float delaySeconds) {
  SetRoomEdges(Room::Garage);
  AnimateToRoom(0.0f, nullptr, delaySeconds);
}

void RewardsGaragePage::AnimateToBackjard(float delaySeconds) {
  SetRoomEdges(Room::Backyard);
  AnimateToRoom(BackyardX, nullptr, delaySeconds);
}

void RewardsGaragePage::AnimateToRoom(float targetX, std::function<void()> callback, float delaySeconds) {
  // One pan at a time; a request made during a pan is dropped, not queued.
  if (_isRoomNavigationRun) return;
  engine::SceneObject* layout = PageLayout.Get();
  if (!layout) {
    engine::LogError("RewardsGaragePage::AnimateToRoom: no page layout");
    return;
  }
  _isRoomNavigationRun = true;
  // A finished pan leaves its storyboard on the page, so the old one is removed before the next is
  // added.
  if (Storyboard* old = _storyboard.Get()) GetScene()->Destroy(old);
  auto pan = std::make_shared<DoubleAnimation>();
  // Starts from where the layout is now, so there is no jump if it is not exactly at a room's
  // position.
  pan->From = layout->LocalPosition().x;
  pan->To = targetX;
  pan->Duration = TimeSpan::FromSeconds(PanSeconds);
  pan->BeginTime = TimeSpan::FromSeconds(-delaySeconds);
  auto ease = std::make_shared<QuadraticEase>();
  ease->SetEasingMode(EasingMode::EaseInOut);
  pan->SetEasingFunction(ease);
  engine::Handle<engine::SceneObject> target(layout);
  pan->Tick += [target](float x) {
    if (engine::SceneObject* o = target.Get()) o->SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
  };
  auto* board = Owner()->AddComponent<Storyboard>();
  board->Children.push_back(pan);
  Connect(board->Completed, [this, callback = std::move(callback)](engine::Component*) {
    // Cleared before the callback, so that the callback may start another pan.
    _isRoomNavigationRun = false;
    if (callback) callback();
  });
  _storyboard = board;
  board->Begin();
}

// ---- toys and buttons

void RewardsGaragePage::DrawToysWithoutNew() {
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  const auto& garage = rewards.Garage();
  for (const auto& handle : Toys) {
    GarageToy* spot = handle.Get();
    if (!spot) continue;
    // A spot's toy is finished when the garage list holds a toy with the same Id; null entries in
    // the list are skipped.
    const bool finished = std::any_of(garage.begin(), garage.end(),
                                      [&](const std::shared_ptr<RewardModel>& toy) { return toy && toy->Id() == spot->Id; });
    // With "7" as the new toy's id, the spot "7" stays off although its toy is in the garage. With
    // an empty id all finished toys show.
    const bool show = finished && (_newToyId.empty() || spot->Id != _newToyId);
    spot->Owner()->SetActive(show);
    // A toy finished but never presented (the child left first) looks like any finished toy.
    if (show) {
      if (auto* widget = spot->Owner()->GetComponent<engine::Widget>()) widget->SetAlpha(1.0f);
      spot->Owner()->SetLocalScale(glm::vec3(1.0f));
    }
  }
}

void RewardsGaragePage::ShowResetButtonIfNeed(bool show) {
  UIButtonLockable* reset = ResetButton.Get();
  if (!reset) return;
  const bool empty = RewardsDataManager::Instance().IsGarageEmpty();
  const OptionsProvider* options = Application::AppOptions.get();
  const bool wasResetted = options && options->RewardsWasResetted();
  // Three cases: an empty garage that was never reset hides the button whatever show says; an
  // empty one after a reset shows it grey; a garage with toys shows it ready for use. Missing
  // options count as never reset.
  if (empty && !wasResetted) {
    reset->Owner()->SetActive(false);
    return;
  }
  reset->Owner()->SetActive(show);
  if (show) SetResetButtonLook(!empty);
}

void RewardsGaragePage::SetResetButtonLook(bool usable) {
  UIButtonLockable* reset = ResetButton.Get();
  if (!reset) return;
  engine::SceneObject* object = reset->Owner();
  // A null material takes the grey look away again.
  if (auto* texture = object->GetComponent<engine::UiTexture>()) texture->SetMaterial(usable ? nullptr : GrayscaleMaterial);
  // Off and on again so that the widget is drawn anew.
  if (object->ActiveSelf()) {
    object->SetActive(false);
    object->SetActive(true);
  }
  // Touch follows the look, so a grey button does not react.
  if (auto* box = object->GetComponent<engine::TouchBox>()) box->SetEnabled(usable);
}

// Gives the page the play button leads to: the one already chosen, or else the one the rewards
// data would choose now, without storing that choice.
std::vector<PageBase*> RewardsGaragePage::PagesAhead() const {
  if (_nextPage) return {_nextPage.Get()};
  return {RewardsDataManager::Instance().CurrentReward() ? GameMenuPage.Get() : SelectBlueprintsPage.Get()};
}

void RewardsGaragePage::ShowPlayButtonAndHint(bool animate) {
  RewardsDataManager& rewards = RewardsDataManager::Instance();
  // The target is chosen anew each time the button is shown: a toy in progress leads to the game
  // menu, none leads to the choice of blueprints.
  _nextPage = rewards.CurrentReward() ? GameMenuPage : SelectBlueprintsPage;
  if (engine::SceneObject* play = GoSelectToysButton.Get()) {
    play->SetActive(true);
    // With the bounce on, the scale is left to the animator.
    if (!animate) play->SetLocalScale(glm::vec3(1.0f));
  }
  if (engine::Animator* bounce = GoSelectToysButtonAnimator.Get()) bounce->SetEnabled(animate);
}

void RewardsGaragePage::HidePlayButton() {
  // The animator goes off first, so that it does not overwrite the scale set below.
  if (engine::Animator* bounce = GoSelectToysButtonAnimator.Get()) bounce->SetEnabled(false);
  if (engine::SceneObject* play = GoSelectToysButton.Get()) {
    play->SetLocalScale(glm::vec3(1.0f));
    play->SetActive(false);
  }
}

void RewardsGaragePage::OnPlayButtonClick() {
  // Before any arrival chose where it leads, the model decides as an arrival would.
  if (!_nextPage) _nextPage = RewardsDataManager::Instance().CurrentReward() ? GameMenuPage : SelectBlueprintsPage;
  GoToAndTrim(_nextPage.Get());
}

void RewardsGaragePage::GoToAndTrim(PageBase* page) {
  if (!page) {
    engine::LogError("RewardsGaragePage: the play button has no page to go to");
    return;
  }
  auto& nav = EntryPointBase::NavigationController;
  if (!nav) {
    engine::LogError("RewardsGaragePage: no navigation controller");
    return;
  }
  nav->NavitageTo(page);
  // These refer to the shared page stack itself, so the edits below take effect for the controller
  // at once.
  auto& pages = NavigationControllerBase::Pages;
  int& current = NavigationControllerBase::CurrentPageIndex;
  // A refused navigation (another one under way) leaves this page on top: nothing to trim.
  if (current < 0 || current >= static_cast<int>(pages.size()) ||
      pages[static_cast<size_t>(current)].Get() != static_cast<IPageBaseLink*>(page)) {
    engine::Log("RewardsGaragePage: the navigation was not accepted, the page stack is kept");
    return;
  }
  // Everything from the main menu up to this page's entry goes. Entries the new page put between
  // itself and this page stay: the select-toy page of a full garage puts the game menu there, so
  // that going back leads to it. A new page that reshaped the stack itself (the game menu closing
  // a loop) no longer holds this page, and nothing goes.
  int own = -1;
  // The search starts just below the top and ends at index 1, so the page at the bottom of the
  // stack is never removed.
  for (int i = current - 1; i >= 1; --i) {
    if (pages[static_cast<size_t>(i)].Get() == static_cast<IPageBaseLink*>(this)) {
      own = i;
      break;
    }
  }
  // With the stack A, B, garage, C, new page, own is 2: indexes 1 and 2 go, leaving A, C, new
  // page. Without this page in the stack, own stays -1 and nothing is erased.
  if (own >= 1) pages.erase(pages.begin() + 1, pages.begin() + own + 1);
  // The erase has shifted the entries, so the index is set to the top again; in the example above
  // it goes from 4 to 2.
  current = static_cast<int>(pages.size()) - 1;
}

// ---- the mascot's presentation

void RewardsGaragePage::PlayIntro() {
  if (GarageGusto* gusto = Gusto.Get()) gusto->Wave();
  // Ends a routine still running, so that two of them never work on the buttons at once.
  StopSequence();
  _sequence = StartRoutine(Introduce());
}

engine::Routine RewardsGaragePage::Introduce() {
  MediaPlayer* player = Player();
  // No voice when it has already been heard, when the garage is full or when there is no player;
  // then a plain pause takes its place.
  if (!_playVoiceIntro || RewardsDataManager::Instance().IsGarageFull() || !player) {
    co_await TryMoveOn(MoveOnSeconds);
    co_return;
  }
  // The player's completion follows game time (the clip's length), as the scripts of the game do.
  engine::Signal said;
  const char* voice = RewardsDataManager::Instance().IsGarageEmpty() ? IntroEmptyVoice : IntroVoice;
  player->DeferredSoundPlay(voice, IntroVoiceDelayMilliseconds, said.Callback());
  co_await said.Wait();
  // Cleared only after the voice has finished, so a child who leaves in the middle hears it on the
  // next introduction.
  _playVoiceIntro = false;
  // The voice has already taken its time, so no further pause is needed.
  co_await TryMoveOn(0.0f);
}

engine::Routine RewardsGaragePage::TryMoveOn(float delaySeconds) {
  co_await engine::WaitSeconds(delaySeconds);
  // An empty garage has nothing to look at, so the page moves on by itself. Otherwise the child
  // stays, gets the bouncing play button and is reminded of it by the repeated tap hint.
  if (RewardsDataManager::Instance().IsGarageEmpty()) {
    GoToAndTrim(_nextPage.Get());
    co_return;
  }
  ShowResetButtonIfNeed(true);
  ShowPlayButtonAndHint(true);
  if (_repeatButtonPlayHint) _repeatButtonPlayHint->Start();
}

// ---- the new toy

engine::Routine RewardsGaragePage::PresentNewToy() {
  co_await engine::WaitSeconds(NewToySeconds);
  GarageToy* spot = _newToyObject.Get();
  // The spot was found on arrival; it is searched for again if that handle no longer leads to an
  // object.
  if (!spot && !_newToyId.empty()) spot = GarageToy::FindById(Toys, _newToyId);
  // Without a spot (no id, or none for it) the child still gets the way on.
  if (spot) {
    engine::Signal presented;
    spot->PresentAsNew(presented.Callback());
    // The routine goes on only after both the fade and the pulse.
    co_await presented.Wait();
  }
  // The toy is no longer new, so the next drawing treats it like the other finished ones.
  _newToyId.clear();
  _newToyObject.Reset();
  ShowResetButtonIfNeed(true);
  const bool full = RewardsDataManager::Instance().IsGarageFull();
  // A full garage is celebrated once. The flag is set while the garage is not full and cleared by
  // the celebration, so a further visit with a full garage goes straight to the buttons; a later
  // toy in a garage that is not full sets it again.
  if (full && !_sayAboutGarageFull) {
    ShowPlayButtonAndRoomHint();
    co_return;
  }
  _sayAboutGarageFull = !full;
  if (full) {
    // Without a player the voice is skipped and the gesture still comes.
    if (MediaPlayer* player = Player()) {
      engine::Signal said;
      player->PlaySound(AssembledAllVoice, said.Callback());
      co_await said.Wait();
    }
  }
  if (GarageGusto* gusto = Gusto.Get()) {
    engine::Signal thumbsDone;
    // Two thumbs for a full garage, one for any other new toy. The mascot calls back after a fixed
    // time, which ends the wait.
    gusto->ThumbsUp(full ? 2 : 1, thumbsDone.Callback());
    co_await thumbsDone.Wait();
  }
  ShowPlayButtonAndRoomHint();
}

void RewardsGaragePage::ShowPlayButtonAndRoomHint() {
  ShowPlayButtonAndHint(true);
  ShowGoToRoomHint();
}

// ---- room hint

void RewardsGaragePage::ShowGoToRoomHint() {
  DispatcherTimer* timer = _goToRoomHintTimer.Get();
  if (!timer) return;
  // A hint is due only when the other room has toys and its hint has not been played yet. With
  // both rooms in use, the garage hints at the backyard and the backyard at the garage.
  if (_currentRoom == Room::Garage && !_goToBackyardHintPlayed && !IsRoomEmpty(Room::Backyard)) {
    _roomHintTarget = Room::Backyard;
    timer->Begin();
  } else if (_currentRoom == Room::Backyard && !_goToGarageHintPlayed && !IsRoomEmpty(Room::Garage)) {
    _roomHintTarget = Room::Garage;
    timer->Begin();
  }
}

void RewardsGaragePage::PlayRoomHint(Room target) {
  ::TapHandHint* hand = TapHintHand.Get();
  MediaPlayer* player = Player();
  if (target == Room::Backyard) {
    // Marked here and not when the timer begins, so a hint stopped during its delay can still come
    // later.
    _goToBackyardHintPlayed = true;
    if (player) player->PlaySound(BackyardHintVoice);
    if (hand && GoToBackyardPartButton) {
      hand->Init(glm::vec2(-0.5f, 0.0f), WorldXY(GoToBackyardPartButton->Owner()),
                 TimeSpan::FromSeconds(RoomHintHandSeconds), false);
      hand->Play();
    }
  } else {
    _goToGarageHintPlayed = true;
    // Voice and hand are independent: if one of them is missing, the other still plays.
    if (player) player->PlaySound(GarageHintVoice);
    if (hand && GoToGaragePartButton) {
      hand->Init(glm::vec2(0.5f, 0.0f), WorldXY(GoToGaragePartButton->Owner()),
                 TimeSpan::FromSeconds(RoomHintHandSeconds), false);
      hand->Play();
    }
  }
}

void RewardsGaragePage::StopGoToRoomHint() {
  // The hint may still be waiting for the timer or already be playing, so both stages are stopped.
  // Both voices are stopped too, which saves asking which room the hint was for.
  if (DispatcherTimer* timer = _goToRoomHintTimer.Get()) timer->Stop();
  if (::TapHandHint* hand = TapHintHand.Get()) hand->Stop();
  if (MediaPlayer* player = Player()) {
    player->StopSound(GarageHintVoice);
    player->StopSound(BackyardHintVoice);
  }
}

// ---- swipe

void RewardsGaragePage::OnManipulated(const std::vector<Pointer>& pointers) {
  // Swipes during a pan are ignored, as the pan itself is moving the layout.
  if (_isRoomNavigationRun) return;
  if (!_activPointerId) {
    for (const Pointer& p : pointers) {
      // A finger being lifted cannot begin a swipe. The first other one is followed, and further
      // fingers are ignored until it is let go.
      if (p.Action == PointerActionEnum::Up) continue;
      _activPointerId = p.Id;
      _startManipulationPosition = p.Position;
      break;
    }
    return;
  }
  auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Pointer& p) { return p.Id == *_activPointerId; });
  // The followed finger is missing from the report, so the gesture is dropped and the next report
  // may begin a new one.
  if (it == pointers.end()) {
    _activPointerId.reset();
    return;
  }
  switch (it->Action) {
    case PointerActionEnum::Move: {
      const glm::vec3 d = it->Position - _startManipulationPosition;
      const float threshold = SwipeShareOfHeight * static_cast<float>(engine::Screen::Height());
      // The move must be long enough and more sideways than upright. With a threshold of 100, a
      // move of (120, 50) counts, while (80, 90) is long enough at about 120 but too steep.
      if (glm::length(glm::vec2(d)) > threshold && std::fabs(d.x) > std::fabs(d.y)) {
        // One swipe gives at most one change of room: the same finger has to be picked up anew,
        // from a new start position. The gesture also ends here when there is no room on the side
        // it asks for.
        _activPointerId.reset();
        // The finger drags the picture: moving right brings in the room on the left.
        if (d.x > 0.0f && _currentRoom == Room::Garage) {
          StopGoToRoomHint();
          AnimateToBackjard(0.0f);
        } else if (d.x < 0.0f && _currentRoom == Room::Backyard) {
          StopGoToRoomHint();
          AnimateToGarage(0.0f);
        }
      }
      break;
    }
    case PointerActionEnum::Up:
      _activPointerId.reset();
      break;
    case PointerActionEnum::Down:
    default:
      break;
  }
}

// ---- reset

void RewardsGaragePage::ShowPopUp() {
  auto& nav = EntryPointBase::NavigationController;
  NavigationControl* active = nav ? nav->ActivPage() : nullptr;
  // The question is asked on the page the controller has active, or on this one when it has none.
  if (!active) active = this;
  TextPopUpBase* popUp = active->AskYesNo(PopUpDepth, ResetQuestion, YesText, NoText);
  if (!popUp) return;
  // Only the OK button is connected here; no other answer changes the rewards.
  if (engine::SceneObject* ok = popUp->OkButton.Get())
    if (auto* simple = ok->GetComponent<UIButtonSimpleBase>())
      Connect(simple->Click, [this](engine::Component*) { OnResetConfirmed(); });
}

void RewardsGaragePage::OnResetConfirmed() {
  // Turned grey at once, so that the reset cannot be asked for again while the toys fade.
  SetResetButtonLook(false);
  for (const auto& handle : Toys) {
    GarageToy* spot = handle.Get();
    // Only spots that can be seen fade out; the others are already off.
    if (!spot || !spot->Owner()->ActiveInHierarchy()) continue;
    // Off once faded: an empty room has no active spot.
    spot->DisappearAnimating([o = engine::Handle<engine::SceneObject>(spot->Owner())] {
      if (engine::SceneObject* object = o.Get()) object->SetActive(false);
    });
  }
  // The data is reset right away, without waiting for the fades, which need only the spots
  // themselves.
  RewardsDataManager::Instance().ResetAllRewards();
  if (auto& player = Application::MediaPlayer) player->PlaySoundEffect(SoundName::GarageResetEffect);
  // Comes after the data reset, because it chooses the next page by the current reward.
  ShowPlayButtonAndHint(true);
  // Remembered so that ShowResetButtonIfNeed keeps showing the button, greyed, over an empty
  // garage.
  if (OptionsProvider* options = Application::AppOptions.get()) options->SetRewardsWasResetted(true);
  else engine::LogError("RewardsGaragePage: no options, the reset is not remembered");
  // The trim keeps the popup's page (this one) on top; going back then closes the popup.
  auto& pages = NavigationControllerBase::Pages;
  // Keeps the bottom and the top entry: A, B, C, garage becomes A, garage. With two entries or
  // fewer there is nothing between them to remove.
  if (pages.size() > 2) pages.erase(pages.begin() + 1, pages.end() - 1);
  NavigationControllerBase::CurrentPageIndex = static_cast<int>(pages.size()) - 1;
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void RewardsGaragePage::RegisterType(engine::TypeRegistry& registry) {
  // The quoted names are what the registry knows the fields by. They are written out apart from
  // the members, so renaming a member does not change them.
  registry.RegisterComponent<RewardsGaragePage, PageBase>("RewardsGaragePage")
      .Field("HomeButton", &RewardsGaragePage::HomeButton)
      .Field("Toys", &RewardsGaragePage::Toys)
      .Field("Gusto", &RewardsGaragePage::Gusto)
      .Field("GoSelectToysButton", &RewardsGaragePage::GoSelectToysButton)
      .Field("GoSelectToysButtonAnimator", &RewardsGaragePage::GoSelectToysButtonAnimator)
      .Field("ResetButton", &RewardsGaragePage::ResetButton)
      .Field("GoToGaragePartButton", &RewardsGaragePage::GoToGaragePartButton)
      .Field("GoToBackyardPartButton", &RewardsGaragePage::GoToBackyardPartButton)
      .Field("Garage", &RewardsGaragePage::Garage)
      .Field("Backjard", &RewardsGaragePage::Backjard)
      .Field("TapHintHand", &RewardsGaragePage::TapHintHand)
      .Field("PageLayout", &RewardsGaragePage::PageLayout)
      .Field("PointerManipulationReporter", &RewardsGaragePage::PointerManipulationReporter)
      .Field("GameMenuPage", &RewardsGaragePage::GameMenuPage)
      .Field("SelectBlueprintsPage", &RewardsGaragePage::SelectBlueprintsPage)
      .Field("ResetQuestion", &RewardsGaragePage::ResetQuestion)
      .Field("YesText", &RewardsGaragePage::YesText)
      .Field("NoText", &RewardsGaragePage::NoText);
}
