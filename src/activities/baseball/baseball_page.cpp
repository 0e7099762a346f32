/*
 * Runs the baseball exercise from arrival to hand-over. InitPage makes the tasks manager and
 * checks the scene, and _ready records whether both succeeded. On arrival a routine plays the
 * intro and the request, then PushBall pitches the first ball. Each ball reports back: a miss
 * normally brings the next ball, a wrong hit a reminder and another ball, a right hit a new word
 * and either the next request or the hand-over. Routines wait for sounds through Done flags.
 * Leaving stops all routines and sets _leaving, which keeps PushBall from pitching.
 */
#include "activities/baseball/baseball_page.h"

#include <memory>

#include "activities/baseball/baseball_services.h"
#include "activities/common/child_touch.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/anim/animation_system.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/trace.h"
#include "engine/ui/anchor.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_panel.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/dispatcher_timer.h"

namespace {

// A flag a callback sets and a routine waits for; shared, so that a callback that outlives the
// routine writes to nothing freed.
struct Done {
  std::shared_ptr<bool> flag = std::make_shared<bool>(false);
  std::function<void()> Callback() const {
    return [f = flag] { *f = true; };
  }
  // Reads the same shared flag that the callback sets, so a sound that ends before the wait begins
  // is not missed.
  engine::Until Wait() const {
    return engine::Until([f = flag] { return *f; });
  }
};

// The host's repeat button takes this share of the screen's width, in the bottom-left corner.
constexpr float BlockerScreenShare = 0.09f;

}  // namespace

void BaseballPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  auto manager = std::dynamic_pointer_cast<BaseballTasksManager>(tasksManager);
  // A null pointer and a manager of another kind both end here, and the manager already set stays
  // in place.
  if (!manager) {
    engine::LogError("BaseballPage::SetTasksManager: not a baseball tasks manager");
    return;
  }
  TasksManager = std::move(manager);
}

bool BaseballPage::CheckScene() const {
  ::BallsGenerator* generator = BallsGenerator.Get();
  BaseballGusto* gusto = Gusto.Get();
  if (!generator || !gusto) {
    engine::LogError("BaseballPage: no pitching machine or no batter in the scene");
    return false;
  }
  // Both log what they lack.
  const bool pitching = generator->IsReady();
  // Asked before the return rather than inside it, since && would skip the batter's report once
  // the pitching machine had failed.
  const bool batting = gusto->IsReady();
  return pitching && batting;
}

void BaseballPage::InitPage() {
  RegisterBaseballTasksManagers();
  // A manager given beforehand through SetTasksManager is kept, and the scene's exercise fields
  // are then not applied to it.
  if (!TasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManagerName);
    // The scene has one set of exercise fields, and each kind of manager takes those it uses. This
    // one has a single answer, so it gets the first of the list, or an empty text when the list is
    // empty.
    if (auto letters = std::dynamic_pointer_cast<OrbistoBaseballTasksManager>(made)) {
      letters->CorrectAnswer = ExerciseAnswers.empty() ? std::string() : ExerciseAnswers.front();
      letters->IncorrectAnswer = ExerciseWrongAnswers;
      letters->Rounds = ExerciseRounds;
      letters->SoundType = ExerciseSoundType;
    } else if (auto numbers = std::dynamic_pointer_cast<OrbistoBaseballNumbersTasksManager>(made)) {
      numbers->CorrectAnswers = ExerciseAnswers;
      numbers->IncorrectAnswer = ExerciseWrongAnswers;
    } else if (auto words = std::dynamic_pointer_cast<OrbistoBaseballWordsTasksManager>(made)) {
      words->CorrectAnswers = ExerciseAnswers;
      words->IncorrectAnswer = ExerciseWrongWords;
    }
    if (made) SetTasksManager(made);
  }
  const bool managerReady = TasksManager && TasksManager->Init();
  RewardablePageBase::InitPage();
  // The manager is tested first, so when it fails the scene is not checked and logs nothing of its
  // own.
  _ready = managerReady && CheckScene();
  engine::Handle<BaseballPage> self(this);
  // The hint calls back long after this method has returned, so it holds the page by handle and
  // gets a zero length if the page is gone.
  _waitHint = std::make_unique<RepeatHint>(Owner(), TimeSpan::FromSeconds(WaitHintSeconds),
                                           TimeSpan::FromSeconds(WaitHintSeconds), WaitHintsMaxCount,
                                           [self] { return self ? self->ShowWaitHint() : TimeSpan::Zero(); });
}

void BaseballPage::OnUpdate() {
  RewardablePageBase::OnUpdate();
  if (!_ready || !ChildTouchesScreen()) return;
  if (_waitHint) _waitHint->Rearm(TimeSpan::FromSeconds(WaitHintSeconds));
  if (_machineWaiting) {
    // Cleared before the pitch, so a finger held down over many frames brings one ball and not one
    // a frame.
    _machineWaiting = false;
    PushBall();
  }
}

// Balls are pitched and the word has been asked: the child's turn, watched for a wait.
void BaseballPage::StartWaitHint() {
  _waitHandDue = false;
  if (_waitHint) _waitHint->Start();
}

TimeSpan BaseballPage::ShowWaitHint() {
  // The hand is owed from here on. If the ball in flight carries the right word it is shown at
  // once and the debt is cleared; otherwise PushBall pays it with the next right ball.
  _waitHandDue = true;
  engine::AnimationSystem::Of(*GetScene()).WakeAll();
  Ball2D* ball = _currentBall.Get();
  if (ball && ball->Word() == TasksManager->GetRightWord())
    if (TapHandHint* hand = HandHint.Get()) {
      hand->Play();
      _waitHandDue = false;
    }
  TasksManager->VoiceReminderToFind(TimeSpan::Zero(), [] {});
  MediaPlayer* media = BaseballServices::Media;
  if (!media) return TimeSpan::Zero();
  // Tells the hint how long the speech lasts: a reminder of 2 seconds and a word of 1 second give
  // 3. Without a media player there is nothing to hear and the length is zero.
  return media->GetSoundDuration(TasksManager->ReminderVoice()) + media->GetSoundDuration(TasksManager->TargetSound());
}

void BaseballPage::SetServiceButtons() {
  RewardablePageBase::SetServiceButtons();
  if (!TasksManager) return;
  engine::Handle<BaseballPage> self(this);
  // This button and the sprite button hooked up in OnNavigatedTo both end in RepeatTask.
  TasksManager->SetRepeatAssignmentButton(
      nullptr,
      [self] {
        if (self) self->RepeatTask();
      },
      GetScene(), Position::LeftBottom);
}

void BaseballPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = false;
  _leaving = false;
  if (!_ready) {
    // Nothing to play: the page is left as soon as it has arrived.
    _refused = true;
    if (Gusto) Gusto->Owner()->SetActive(false);
    return;
  }
  BaseballGusto* gusto = Gusto.Get();
  // Has to come before SetToInitPlace below, which uses the waiting place worked out here.
  gusto->Init();

  SetRepeatButtonActive(false);
  if (RepeatButton) {
    if (auto* button = RepeatButton->Owner()->GetComponent<UIButtonSimpleBase>()) {
      // The page can be entered again with the same button. Without taking off the earlier
      // handler, a second visit would make one click repeat the task twice.
      if (_repeatClick.Get() == button) button->Click -= _repeatToken;
      engine::Handle<BaseballPage> self(this);
      _repeatToken = button->Click += [self](engine::Component*) {
        if (self) self->RepeatTask();
      };
      _repeatClick = button;
    }
  }
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
  // False when the page was left in mid-round. Then the word stays the same and the batter is
  // already at his place, so there is no new task and no walk.
  if (_playNewRoundOnEnter) {
    TasksManager->GenerateWordTask();
    gusto->SetToInitPlace();
  }
  if (MediaPlayer* media = BaseballServices::Media) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
  UpdateScoreboard();
}

void BaseballPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (_refused) {
    GoBackToMenu("the baseball activity cannot start");
    return;
  }
  StartRoutine(ArrivalSequence(_playNewRoundOnEnter));
}

// The walk is started but not waited for, so the intro plays while he comes in. The request waits
// for the intro to end, and the first ball for the request.
engine::Routine BaseballPage::ArrivalSequence(bool walkIn) {
  BaseballGusto* gusto = Gusto.Get();
  if (walkIn) {
    const glm::vec3 at = gusto->Owner()->LocalPosition();
    engine::Handle<BaseballGusto> batter(gusto);
    gusto->AnimateGoToPoint(glm::vec2(gusto->GustoGameLocalPositionX, at.y), WalkSeconds, [batter] {
      if (batter) batter->StartBlink();
    });
  } else {
    gusto->StartBlink();
  }
  Done intro;
  TasksManager->SoundIntro(intro.Callback());
  co_await intro.Wait();
  Done request;
  TraceRequest();
  TasksManager->VoiceIntroductionToFind(TimeSpan::FromSeconds(RequestAfterIntroSeconds), request.Callback());
  co_await request.Wait();
  TakeFirstBall();
}

void BaseballPage::TraceRequest() const {
  if (engine::Trace::Enabled()) engine::Trace::Line("baseball asks for " + TasksManager->GetRightWord());
}

void BaseballPage::TakeFirstBall() {
  SetRepeatButtonActive(true);
  // Only now does the round count as begun. If the page is left during the intro or the request,
  // the next visit picks a new word and has him walk in again.
  _playNewRoundOnEnter = false;
  if (BaseballGusto* gusto = Gusto.Get()) gusto->RotateToField();
  PushBall();
  StartWaitHint();
}

void BaseballPage::PushBall() {
  // Ball events and routines can still call this while the page slides away or is hidden, and a
  // ball pitched then would belong to nobody.
  if (!_ready || _leaving || !Owner()->ActiveInHierarchy()) return;
  Ball2D* ball = BallsGenerator->PushBall(TasksManager->GetWord());
  if (!ball) return;
  // Kept so that ShowWaitHint can see whether the ball in flight is the right one.
  _currentBall = ball;
  ++_ballsPushed;
  // Two reasons for the hand: no ball has been hit yet while the hint is on, or a reminder has
  // found no right ball to point at. Only the second is a debt to clear.
  if ((_playHandHint || _waitHandDue) && ball->Word() == TasksManager->GetRightWord())
    if (TapHandHint* hand = HandHint.Get()) {
      hand->Play();
      _waitHandDue = false;
    }
  engine::Handle<BaseballPage> self(this);
  ball->HitEvent += [self](Ball2D* hit) {
    if (self && hit) self->OnBallHit(*hit);
  };
  ball->OutEvent += [self] {
    if (self) self->OnBallOut();
  };
}

// A missed ball: the next comes at once while the child may still be watching. Once the reminders
// of the wait are over, balls flying for nobody would only keep the screen busy: the machine waits
// for a touch.
void BaseballPage::OnBallOut() {
  // Armed but no longer running means the reminders are used up. Before the wait starts, or while
  // it still runs, a miss goes straight on to the next ball.
  if (_waitHint && _waitHint->IsArmed() && !_waitHint->IsRunning()) {
    _machineWaiting = true;
    return;
  }
  PushBall();
}

void BaseballPage::OnBallHit(Ball2D& ball) {
  // A hit of either kind shows that the child knows how to play, so the hand stops coming with
  // right balls until a reminder calls for it.
  _playHandHint = false;
  _waitHandDue = false;
  if (_waitHint) _waitHint->Stop();
  if (TapHandHint* hand = HandHint.Get()) hand->Stop();
  BaseballGusto* gusto = Gusto.Get();
  // Compared by text with the word being asked, so this has to come before GenerateWordTask
  // replaces that word below. A wrong hit leaves the word and the count as they are.
  if (ball.Word() != TasksManager->GetRightWord()) {
    gusto->BeatBall(ball, true);
    if (MediaPlayer* media = BaseballServices::Media) media->PlayIncorrectSound();
    StartRoutine(WrongHitSequence());
    return;
  }
  gusto->BeatBall(ball, false);
  engine::Handle<BaseballGusto> batter(gusto);
  gusto->RotateToUsAndBlink([batter] {
    if (batter) batter->Smile();
  });
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  // Off before the word changes. NextStepSequence turns the button on again only after the new
  // word has been voiced, so a click cannot give it away early.
  SetRepeatButtonActive(false);
  // Decided here and kept, because NextStepSequence needs the answer only after the cheering and
  // the progress bar.
  _handOverDue = NeedShowAchivement();
  if (_handOverDue)
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  UpdateScoreboard();
  TasksManager->GenerateWordTask();
  StartRoutine(RightHitSequence());
}

engine::Routine BaseballPage::WrongHitSequence() {
  Done reminder;
  // The next ball waits until the reminder has been said. The wait hint, stopped by the hit,
  // starts afresh after that ball.
  TasksManager->VoiceReminderToFind(TimeSpan::FromSeconds(ReminderAfterWrongHitSeconds), reminder.Callback());
  co_await reminder.Wait();
  PushBall();
  StartWaitHint();
}

engine::Routine BaseballPage::RightHitSequence() {
  co_await engine::WaitSeconds(CheeringDelaySeconds);
  // The clip's length on the game's clock (a completion callback), not the audio device's.
  if (MediaPlayer* media = BaseballServices::Media) {
    Done cheered;
    media->PlaySound(SoundName::BaseballKidsCheeringEffect, cheered.Callback(), false);
    co_await cheered.Wait();
  }
  engine::Handle<BaseballPage> self(this);
  // The bar reports its end through a plain callback, so the sequence finishes here and NextStep
  // carries on in a routine of its own.
  AnimateUpdateProgressBar(
      [self] {
        if (self) self->NextStep();
      },
      TimeSpan::Zero());
}

void BaseballPage::NextStep() { StartRoutine(NextStepSequence()); }

engine::Routine BaseballPage::NextStepSequence() {
  if (_handOverDue) {
    TasksManager->LockRepeatButton();
    // Set before the closing words, so that leaving while they play still makes the next visit a
    // new round.
    _playNewRoundOnEnter = true;
    if (MediaPlayer* media = BaseballServices::Media) {
      Done said;
      media->PlaySound(SoundName::BaseballIntroFinishRound, said.Callback(), true);
      co_await said.Wait();
    }
    OnGameFinish();
    // No request and no ball follow, as the page is being handed over.
    co_return;
  }
  SetRepeatButtonActive(false);
  Done request;
  TraceRequest();
  TasksManager->VoiceIntroductionToFind(TimeSpan::FromSeconds(NextRequestSeconds), request.Callback());
  co_await request.Wait();
  SetRepeatButtonActive(true);
  PushBall();
  if (BaseballGusto* gusto = Gusto.Get()) gusto->RotateToField();
  StartWaitHint();
}

void BaseballPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  if (!_ready) return;
  // Set before the clean-up, so that a ball event arriving during it pitches no new ball.
  _leaving = true;
  // The sequences end here, not when the slide away has ended.
  StopAllRoutines();
  if (_waitHint) _waitHint->Stop();
  _waitHandDue = false;
  _machineWaiting = false;
  if (BaseballGusto* gusto = Gusto.Get()) {
    // Removes the walk and the head routine, and ResetSwing then deals with the bat. Together they
    // leave him standing with the bat on his shoulder, even if the page was left in mid-swing.
    gusto->CancelAllAnimations();
    gusto->ResetSwing();
  }
  if (TapHandHint* hand = HandHint.Get()) hand->Stop();
  BallsGenerator->RemoveAllBalls();
  if (MediaPlayer* media = BaseballServices::Media) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Clear();
  }
  engine::Scene* scene = GetScene();
  // A timer still pending on the page would otherwise fire after the child has left.
  for (DispatcherTimer* timer : Owner()->GetComponents<DispatcherTimer>()) scene->Destroy(timer);
}

void BaseballPage::OnNavigatedFromCompleted() {
  // Done once the slide has ended, so he does not vanish from a page still in view. In mid-round
  // he stays at bat, since the next visit has no walk to bring him back.
  if (_ready && _playNewRoundOnEnter)
    if (BaseballGusto* gusto = Gusto.Get()) gusto->SetToInitPlace();
  RewardablePageBase::OnNavigatedFromCompleted();
}

void BaseballPage::GoBackToMenu(const std::string& why) {
  engine::LogError("BaseballPage: " + why + "; back to the previous page");
  // Without a navigation controller the call only logs.
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void BaseballPage::ShowAchievement() {
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  // Checked before the base class starts the hand-over, so a game without the workshop page
  // returns to the previous page instead.
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

void BaseballPage::RepeatTask() {
  if (TasksManager) TasksManager->RepeatTask();
}

// The touch box holds the state, not the sprite's face. Without a button or a box the answer is
// false.
bool BaseballPage::RepeatButtonActive() const {
  engine::UiSprite* sprite = RepeatButton.Get();
  if (!sprite) return false;
  auto* box = sprite->Owner()->GetComponent<engine::TouchBox>();
  return box && box->Enabled();
}

void BaseballPage::SetRepeatButtonActive(bool active) {
  engine::UiSprite* sprite = RepeatButton.Get();
  if (!sprite) return;
  // Touch and face change together, so the button never looks active while it ignores presses. A
  // button without a box still changes its face.
  if (auto* box = sprite->Owner()->GetComponent<engine::TouchBox>()) box->SetEnabled(active);
  sprite->SetSpriteName(active ? RepeatActiveSprite : RepeatInactiveSprite);
}

// A stored size of zero means not measured yet. The height is read once, before the first text is
// set: a label drawn 40 high keeps font size 40 when "9" becomes "10".
void BaseballPage::UpdateScoreboard() {
  engine::UiLabel* label = ScoreboardLabel.Get();
  if (!label) return;
  // The height it was drawn with: the label takes its text's size.
  if (_scoreboardFontSize == 0) _scoreboardFontSize = label->Height();
  label->SetFontSize(_scoreboardFontSize);
  label->SetText(std::to_string(PassedLevelsCount()));
}

void BaseballPage::BlockToolkitTouchesOnRepeatButton() {
  // One blocker is enough, so further calls leave the existing one alone.
  if (_blocker) return;
  engine::SceneObject* blocker = Owner()->CreateChild(BlockerName);
  _blocker = blocker;
  // The share is cut to whole pixels before it is converted: a screen 1920 wide gives 172.8, so
  // 172 pixels.
  const float side = engine::Screen::PixelsToUi(
      static_cast<float>(static_cast<int>(static_cast<float>(engine::Screen::Width()) * BlockerScreenShare)));
  auto* widget = blocker->AddComponent<engine::Widget>();
  widget->SetSize(static_cast<int>(side), static_cast<int>(side));
  widget->SetDepth(engine::WidgetPanel::NextUnusedDepth());
  auto* anchor = blocker->AddComponent<engine::Anchor>();
  // The offset of half a side on both axes brings the square in from the corner, so that it lies
  // on the screen.
  anchor->SetSide(engine::AnchorSide::BottomLeft, glm::vec2(0.0f), glm::vec2(side * 0.5f));
  auto* box = blocker->AddComponent<engine::TouchBox>();
  box->SetSize(glm::vec3(side));
  box->SetSwallowTouches(true);
  blocker->AddComponent<engine::WidgetPanel>()->SetDepth(engine::WidgetPanel::NextUnusedDepth());
}

void BaseballPage::RegisterType(engine::TypeRegistry& registry) {
  // Registered ahead of the component, whose ExerciseSoundType field is of this type.
  registry.RegisterEnum<::SoundType>("SoundType",
                                     {{"LetterNames", ::SoundType::LetterNames}, {"LetterSounds", ::SoundType::LetterSounds}});
  OrbistoBaseballWordsTasksManager::RegisterTypes(registry);
  // The scene's "TasksManager" entry fills TasksManagerName, which is only a name; InitPage
  // creates the manager from it.
  registry.RegisterComponent<BaseballPage, RewardablePageBase>("BaseballPage")
      .Field("BallsGenerator", &BaseballPage::BallsGenerator)
      .Field("Gusto", &BaseballPage::Gusto)
      .Field("ScoreboardLabel", &BaseballPage::ScoreboardLabel)
      .Field("RepeatButton", &BaseballPage::RepeatButton)
      .Field("HandHint", &BaseballPage::HandHint)
      .Field("TasksManager", &BaseballPage::TasksManagerName)
      .Field("ExerciseAnswers", &BaseballPage::ExerciseAnswers)
      .Field("ExerciseWrongAnswers", &BaseballPage::ExerciseWrongAnswers)
      .Field("ExerciseWrongWords", &BaseballPage::ExerciseWrongWords)
      .Field("ExerciseRounds", &BaseballPage::ExerciseRounds)
      .Field("ExerciseSoundType", &BaseballPage::ExerciseSoundType);
}
