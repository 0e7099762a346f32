/*
 * Drives the activity as a loop over animals. ShowNextTask shows the heads; a right head starts
 * HeadsAnswered, which swaps to the helmets and lets the animal ride in; a right helmet starts
 * HelmetAnswered, which stores the progress, lets it ride away and ends in FinalizeTask with the
 * next animal or the hand-over. Both answers are coroutines, run one at a time through _sequence.
 * InitPage decides in _ready whether any of this may start; if not, the page goes back once it has
 * arrived.
 */
#include "activities/try_reading/try_reading_page.h"

#include "activities/common/child_touch.h"
#include "activities/try_reading/orbisto_try_reading_tasks_manager.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "platform/native_plugin.h"
#include "storage/options_provider.h"
#include "timing/storyboard.h"

namespace {

MediaPlayer* Media() { return Application::MediaPlayer.get(); }

// Set when the storyboard runs to its end (not when it is cut short or destroyed).
std::shared_ptr<bool> WatchCompletion(Storyboard* board) {
  // Shared by the handler and the waiting coroutine, so neither depends on the other's lifetime.
  // Without a board it stays false, which the callers treat like a ride or fade cut short.
  auto completed = std::make_shared<bool>(false);
  if (board) board->Completed += [completed](engine::Component*) { *completed = true; };
  return completed;
}

}  // namespace

// A manager of another kind is refused and the one set before stays. InitPage makes a manager
// itself only when none has been set by then.
void TryReadingPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  auto manager = std::dynamic_pointer_cast<TryReadingTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("TryReadingPage::SetTasksManager: not a try-reading tasks manager");
    return;
  }
  _tasksManager = std::move(manager);
}

// Later code uses both layouts, their skateboards and their corners managers mostly without
// testing them, and relies on this check having passed.
bool TryReadingPage::CheckScene() const {
  const ::HeadsLayout* heads = HeadsLayout.Get();
  const ::HelmetsLayout* helmets = HelmetsLayout.Get();
  if (!heads || !helmets || !heads->SkateTexture || !helmets->SkateTexture) {
    engine::LogError("TryReadingPage: the scene needs both layouts and their skateboards");
    return false;
  }
  for (const TryReadingLayout* layout : {static_cast<const TryReadingLayout*>(heads), static_cast<const TryReadingLayout*>(helmets)}) {
    const CornersManager* corners = layout->CornersManager.Get();
    if (!corners || corners->CornerButtons.size() != static_cast<size_t>(TryReadingTasksManager::AnswersCount)) {
      engine::LogError("TryReadingPage: each layout needs " + std::to_string(TryReadingTasksManager::AnswersCount) +
                       " corners");
      return false;
    }
    for (const auto& corner : corners->CornerButtons)
      if (!corner || !corner->Picture()) {
        engine::LogError("TryReadingPage: a corner has no picture");
        return false;
      }
  }
  size_t longest = 0;
  for (const SkateAnimal& animal : ListWords::Animals()) longest = std::max(longest, animal.Name().size());
  size_t tiles = 0;
  for (const auto& tile : heads->Letters) tiles += tile && tile->LetterWidget ? 1 : 0;
  // Each tile slot must be filled and have its widget, and there must be enough for the longest
  // name. For a name of five letters, five good tiles pass, while six slots with one empty fail.
  if (tiles < longest || tiles != heads->Letters.size()) {
    engine::LogError("TryReadingPage: the heads layout needs " + std::to_string(longest) + " letter tiles");
    return false;
  }
  return true;
}

void TryReadingPage::InitPage() {
  RegisterTryReadingTasksManagers();
  if (!_tasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManager);
    // The host's answers have to be in place before Init below, which checks them.
    if (auto exercise = std::dynamic_pointer_cast<OrbistoTryReadingTasksManager>(made)) {
      exercise->CorrectAnswer = CorrectAnswer;
      exercise->IncorrectAnswers = IncorrectAnswers;
    }
    if (made) SetTasksManager(made);
  }
  const int storedIndex = Application::AppOptions ? Application::AppOptions->TryReading_CurrentWordIndex() : 0;
  const bool managerReady = _tasksManager && _tasksManager->Init(storedIndex);
  RewardablePageBase::InitPage();
  // One star per animal.
  if (::ProgressBar* bar = ProgressBar.Get()) bar->ItemsCount = PassedLevelsForReward() / 2;
  _ready = managerReady && CheckScene();
  // Past this point the manager is ready and the layouts are complete, and both hints get made.
  // OnUpdate and OnNavigatedFrom test _ready before they use them.
  if (!_ready) return;

  engine::Handle<TryReadingPage> self(this);
  // Each callback returns how long its spoken hint lasts, or zero when nothing is spoken.
  _lettersHint = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(LettersHintSeconds), TimeSpan::FromSeconds(HintAgainSeconds), HintsMaxCount,
      [self] { return self ? self->ShowLettersHint() : TimeSpan::Zero(); });
  _helmetsHint = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(HelmetsHintSeconds), TimeSpan::FromSeconds(HintAgainSeconds), HintsMaxCount,
      [self] { return self ? self->ShowHelmetsHint() : TimeSpan::Zero(); });
  NativePluginFactory factory;
  _nativePlugin = factory.GetNativePlugin();
  HeadsLayout->CornersManager->OnClickedCorner += [self](engine::Component* sender) {
    if (self) self->OnHeadClicked(sender);
  };
  HelmetsLayout->CornersManager->OnClickedCorner += [self](engine::Component* sender) {
    if (self) self->OnHelmetClicked(sender);
  };
}

void TryReadingPage::SetServiceButtons() {
  RewardablePageTasksManager* manager = GetTasksManager();
  if (!manager) return;
  std::vector<engine::SceneObject*> buttons;
  if (ColorableHomeButton* home = HomeButton.Get()) buttons.push_back(home->Owner());
  // The corners take the top left; a host's home button goes to the middle of the left edge.
  manager->SetNavigationButtons(buttons, GetScene(), Position::LeftMiddle);
}

void TryReadingPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = !_ready;
  if (_refused) {
    // Nothing to play: the page is left as soon as it has arrived.
    if (HeadsLayout) HeadsLayout->Owner()->SetActive(false);
    if (HelmetsLayout) HelmetsLayout->Owner()->SetActive(false);
    return;
  }
  // Reset on every visit, so the longer or shorter first wait and the helmets' introduction apply
  // again each time the page is entered.
  _isFirstHeadsRun = true;
  _isFirstHelmetsRun = true;
  SetPassedLevelsCount(PassedLevelsOnArrival(PassedLevelsCount()));
  // Read anew on each visit, because finishing an animal and leaving the page both write it.
  // Without options the visit starts at index 0.
  _currentTaskIndex = Application::AppOptions ? Application::AppOptions->TryReading_CurrentWordIndex() : 0;
  ShowNextTask();
  if (MediaPlayer* media = Media()) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
}

void TryReadingPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (_refused) {
    GoBackToMenu("the try-reading activity cannot start");
    return;
  }
  if (MediaPlayer* media = Media()) media->DeferredSoundPlay(SoundName::TryReadingFirstIntro, FirstIntroDelayMs, true);
}

void TryReadingPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  // A refused page has no hints and may lack its layouts, so nothing below may run for it. The
  // stored index stays as it was.
  if (!_ready) return;
  // The index moves on only in HelmetAnswered, so a child who leaves between the two screens meets
  // the same animal again, starting from its heads.
  if (Application::AppOptions) Application::AppOptions->SetTryReading_CurrentWordIndex(_currentTaskIndex);
  // The page stays active through the slide out: a step's sequence, or a star fill still waiting
  // for its delay, would go on meanwhile and leave its fade, ride or star running.
  StopAllRoutines();
  // The stopped sequence no longer reaches FinalizeTask, which would have cleared this.
  _sequence = 0;
  StopLettersHint();
  if (MediaPlayer* media = Media()) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Clear();
  }
  HeadsLayout->CancelAnimations();
  HelmetsLayout->CancelAnimations();
  HeadsLayout->UnloadLetterTextures();
  // A star still filling would finish over the next visit; arriving draws the row anew.
  if (::ProgressBar* bar = ProgressBar.Get())
    for (Storyboard* board : bar->Owner()->GetComponentsInChildren<Storyboard>(true)) GetScene()->Destroy(board);
}

void TryReadingPage::GoBackToMenu(const std::string& why) {
  engine::LogError("TryReadingPage: " + why + "; back to the previous page");
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void TryReadingPage::ShowAchievement() {
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

bool TryReadingPage::SequenceRunning() const {
  engine::Scene* scene = GetScene();
  // HeadsAnswered ends without clearing _sequence, so an id that is set does not prove a running
  // step and the scene's routines have to be asked.
  return _sequence && scene && scene->Routines().IsRunning(_sequence);
}

void TryReadingPage::OnUpdate() {
  RewardablePageBase::OnUpdate();
  if (!_ready) return;
  if (!ChildTouchesScreen()) return;
  // The page does not track which of the two hints is waiting, so both are told of the touch.
  _lettersHint->Rearm(TimeSpan::FromSeconds(HintAgainSeconds));
  _helmetsHint->Rearm(TimeSpan::FromSeconds(HintAgainSeconds));
}

void TryReadingPage::ShowNextTask() {
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
  // Stays the same through both screens of this animal. The click handlers compare answers with
  // it, and the coroutines read it until the ride away is over.
  _currentAnimal = _tasksManager->GetAnimal(_currentTaskIndex);
  HelmetsLayout->SetSkateOnPlace();
  // After a finished animal the helmets layout is still the active one, so this lifts the block
  // that HelmetAnswered left on it. It has to come before ShowHeadsActivity switches the layouts.
  BlockAllTouches(false);
  ShowHeadsActivity();
}

void TryReadingPage::ShowHeadsActivity() {
  _currentTaskAnimals = _tasksManager->GetCurrentAnimals(*_currentAnimal);
  HeadsLayout->Animal = _currentAnimal;
  HeadsLayout->Owner()->SetActive(true);
  HeadsLayout->SetTouchStatus(true);
  // The corners get their new animals before ShowLayout fades them in, so the last round's answers
  // do not show.
  HeadsLayout->SetCorners(_currentTaskAnimals);
  HeadsLayout->ShowLayout();
  HelmetsLayout->Owner()->SetActive(false);
  // Parks the other skateboard outside the screen now, so the animal that ShowHelmetsActivity puts
  // on it is not seen before its ride.
  HelmetsLayout->SetSkateOnPlace();
  StartLettersHint(_isFirstHeadsRun ? FirstLettersHintSeconds : LettersHintSeconds);
  _isFirstHeadsRun = false;
}

void TryReadingPage::StartLettersHint(double seconds) {
  if (_lettersHint) _lettersHint->StartWithFirstInterval(TimeSpan::FromSeconds(seconds));
}

// Both steps' hints: only one of them waits at a time.
void TryReadingPage::StopLettersHint() {
  if (_lettersHint) _lettersHint->Stop();
  if (_helmetsHint) _helmetsHint->Stop();
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
}

TimeSpan TryReadingPage::ShowLettersHint() {
  Letter* first = HeadsLayout->FirstLetter();
  if (!first || !HeadsLayout->Owner()->ActiveInHierarchy()) return TimeSpan::Zero();
  if (::TapHandHint* hand = TapHandHint.Get()) {
    const glm::vec2 to(first->Owner()->Position());
    // The hand comes in diagonally. With a HandOffset of 100 and a tile at (0, 0) it moves from
    // (100, -100) to (0, 0).
    hand->Init(to + glm::vec2(HandOffset, -HandOffset), to, TimeSpan::FromSeconds(HandMovingSeconds), false);
    hand->Play();
  }
  MediaPlayer* media = Media();
  if (!media) return TimeSpan::Zero();
  media->PlaySound(SoundName::TryReadingHintTapLetters, true);
  return media->GetSoundDuration(SoundName::TryReadingHintTapLetters);
}

// The hand taps the animal, which says its name, and the voice asks for the helmet with it.
TimeSpan TryReadingPage::ShowHelmetsHint() {
  engine::SceneObject* animal = HelmetsLayout->SkateTexture ? HelmetsLayout->SkateTexture->Owner() : nullptr;
  if (!animal || !_currentAnimal || !HelmetsLayout->Owner()->ActiveInHierarchy()) return TimeSpan::Zero();
  if (::TapHandHint* hand = TapHandHint.Get()) {
    const glm::vec2 to(animal->Position());
    hand->Init(to + glm::vec2(HandOffset, -HandOffset), to, TimeSpan::FromSeconds(HandMovingSeconds), false);
    hand->Play();
  }
  MediaPlayer* media = Media();
  if (!media) return TimeSpan::Zero();
  const std::vector<std::string> line{SoundName::TryReadingHintTapHelmet, _currentAnimal->GetSoundName()};
  media->StopAllSounds();
  media->PlaySoundsLine(line);
  TimeSpan length = TimeSpan::Zero();
  // The two clips are played as one line, so the hint lasts as long as both together: 1.5 s and
  // 0.8 s make 2.3 s.
  for (const std::string& voice : line) length = length + media->GetSoundDuration(voice);
  return length;
}

void TryReadingPage::SignalWrongAnswer() {
  if (MediaPlayer* media = Media()) media->PlayIncorrectSound();
  if (_nativePlugin) _nativePlugin->Vibrate(VibrateMilliseconds);
}

void TryReadingPage::OnHeadClicked(engine::Component* sender) {
  // The cast relies on the corners manager passing on clicks of its UICornerAnswer entries only.
  auto* corner = static_cast<UICornerAnswer*>(sender);
  // Taps during a running step are dropped, so a quick second tap on the right head cannot count
  // the answer twice.
  if (!_currentAnimal || !corner->Animal || SequenceRunning()) return;
  if (corner->Animal->Name() == _currentAnimal->Name()) {
    StartSequence(HeadsAnswered());
    return;
  }
  SignalWrongAnswer();
  // A wrong head leaves the screen as it is and counts nothing; it only restarts the hint with its
  // own first wait.
  StartLettersHint(WrongAnswerHintSeconds);
}

void TryReadingPage::OnHelmetClicked(engine::Component* sender) {
  auto* corner = static_cast<UICornerAnswer*>(sender);
  if (!_currentAnimal || !corner->Animal || SequenceRunning()) return;
  if (corner->Animal->Name() == _currentAnimal->Name()) {
    StartSequence(HelmetAnswered());
    return;
  }
  SignalWrongAnswer();
  if (_helmetsHint) _helmetsHint->StartWithFirstInterval(TimeSpan::FromSeconds(WrongAnswerHintSeconds));
}

void TryReadingPage::StartSequence(engine::Routine routine) {
  // Both click handlers come here only when no step is running, so the id stopped here belongs to
  // a routine that has already ended.
  if (_sequence) StopRoutine(_sequence);
  _sequence = StartRoutine(std::move(routine));
}

// Acts on the layout active at the moment of the call, so its place before or after a switch of
// layouts matters. The heads are asked first, and with both layouts off nothing changes.
void TryReadingPage::BlockAllTouches(bool value) {
  if (HeadsLayout->Owner()->ActiveSelf())
    HeadsLayout->SetTouchStatus(!value);
  else if (HelmetsLayout->Owner()->ActiveSelf())
    HelmetsLayout->SetTouchStatus(!value);
}

// Sets the caller's flag only when the fade has run to its end. A caller that resumes with the
// flag still false has to stop there, or it would switch screens after a cancelled fade.
engine::Routine TryReadingPage::FadeOutCorners(TryReadingLayout& layout, std::shared_ptr<bool> completed) {
  StopLettersHint();
  if (MediaPlayer* media = Media()) media->StopAllSounds();
  BlockAllTouches(true);
  CornersManager* corners = layout.CornersManager.Get();
  // From where a fade-in still under way has got to: the corners never jump back to opaque.
  Storyboard* fade = corners->AnimateAlphaCorners(corners->Alpha(), 0.0f, TryReadingLayout::CornersFadeMilliseconds);
  auto faded = WatchCompletion(fade);
  co_await StoryboardCompleted(fade);
  // The wait can also end with the fade cut short. Touches then stay blocked until a layout is set
  // up again.
  if (!*faded) co_return;
  BlockAllTouches(false);
  *completed = true;
}

engine::Routine TryReadingPage::HeadsAnswered() {
  auto faded = std::make_shared<bool>(false);
  co_await FadeOutCorners(*HeadsLayout, faded);
  if (!*faded) co_return;
  // The layouts are swapped only now that the head corners have faded out.
  ShowHelmetsActivity();
  Storyboard* ride = HelmetsLayout->AnimateOnSkateEnter();
  auto arrived = WatchCompletion(ride);
  if (MediaPlayer* media = Media()) {
    media->DeferredSoundPlay(_currentAnimal->GetSoundName(), NameVoiceDelayMs, true);
    if (_isFirstHelmetsRun) media->DeferredSoundPlay(SoundName::TryReadingHelmetsIntro, HelmetsIntroDelayMs, false);
  }
  // Cleared even without a media player, so the introduction belongs to the first ride of a visit
  // and is not made up for later.
  _isFirstHelmetsRun = false;
  co_await StoryboardCompleted(ride);
  if (!*arrived) co_return;
  // The helmets have been inactive since ShowHelmetsActivity. This turns them on and fades them
  // in, so they cannot be tapped during the ride.
  HelmetsLayout->ShowLayout();
  _helmetsHint->StartWithFirstInterval(TimeSpan::FromSeconds(HelmetsHintSeconds));
}

void TryReadingPage::ShowHelmetsActivity() {
  // An animal counts as two levels, one here for its head and one in HelmetAnswered. InitPage
  // therefore halves the levels for a reward to get the stars: six levels make three.
  IncreasePassedLevelCount();
  AnimateUpdateProgressBar(nullptr, TimeSpan::FromSeconds(HeadStarDelaySeconds));
  _currentTaskAnimals = _tasksManager->GetCurrentAnimals(*_currentAnimal);
  HeadsLayout->Owner()->SetActive(false);
  HelmetsLayout->Owner()->SetActive(true);
  // Hidden before they get their new answers, and kept so until the animal has arrived.
  HelmetsLayout->CornersManager->SetCornersActive(false);
  HelmetsLayout->SetCorners(_currentTaskAnimals);
  HelmetsLayout->SetTouchStatus(true);
  HelmetsLayout->ShowOnSkate(*_currentAnimal);
}

engine::Routine TryReadingPage::HelmetAnswered() {
  auto faded = std::make_shared<bool>(false);
  co_await FadeOutCorners(*HelmetsLayout, faded);
  if (!*faded) co_return;
  IncreasePassedLevelCount();
  _currentTaskIndex = TryReadingTasksManager::NextWordIndex(_currentTaskIndex);
  // Stored at once as well: the level count already is, and the two must not disagree after a crash.
  if (Application::AppOptions) Application::AppOptions->SetTryReading_CurrentWordIndex(_currentTaskIndex);
  TryGiveRewardPiece();
  // Kept in a local so that the grey home button here and the choice in FinalizeTask, made after
  // the ride, follow the same answer.
  const bool handOverDue = NeedShowAchivement();
  if (handOverDue)
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  if (MediaPlayer* media = Media()) media->DeferredSoundPlay(_currentAnimal->GetInHelmetSoundName(), NameVoiceDelayMs, true);
  // The stored index already points to the next animal, but _currentAnimal is still the one riding
  // away until ShowNextTask replaces it.
  HelmetsLayout->ShowOnSkateInHelmet(*_currentAnimal);
  AnimateUpdateProgressBar(nullptr, TimeSpan::FromSeconds(HelmetStarDelaySeconds));
  Storyboard* ride = HelmetsLayout->AnimateOnSkateMoveAway();
  auto gone = WatchCompletion(ride);
  HelmetsLayout->CornersManager->SetCornersActive(false);
  // FadeOutCorners has lifted its own block, so touches are blocked again for the ride and the
  // pause after it.
  BlockAllTouches(true);
  co_await StoryboardCompleted(ride);
  // A ride cut short ends the step here, and no next animal or hand-over follows.
  if (!*gone) co_return;
  co_await engine::WaitSeconds(NextAnimalSeconds);
  FinalizeTask(handOverDue);
}

void TryReadingPage::FinalizeTask(bool handOverDue) {
  // This still runs inside HelmetAnswered. Dropping the id first makes SequenceRunning report
  // false for the task that starts below.
  _sequence = 0;
  if (handOverDue)
    OnGameFinish();
  else
    ShowNextTask();
}

void TryReadingPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<TryReadingPage, RewardablePageBase>("TryReadingPage")
      .Field("HeadsLayout", &TryReadingPage::HeadsLayout)
      .Field("HelmetsLayout", &TryReadingPage::HelmetsLayout)
      .Field("TapHandHint", &TryReadingPage::TapHandHint)
      .Field("TasksManager", &TryReadingPage::TasksManager)
      .Field("CorrectAnswer", &TryReadingPage::CorrectAnswer)
      .Field("IncorrectAnswers", &TryReadingPage::IncorrectAnswers);
}
