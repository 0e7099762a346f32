/*
 * Runs a lesson in which Gusto crosses a bridge of letter tiles three ways for each word: with a
 * cane, in sneakers and on a skateboard. InitPage checks the scene and fills the shared mode
 * table, and OnNavigatedTo restores the mode and word from the options. A press on Gusto either
 * starts a crossing or brings him back from the far side; AfterGustoCrossedBridge counts the level
 * and moves to the next mode. The skateboard run also advances the word and sends in the plane.
 * IsAnimate blocks presses meanwhile, and _ready must be true before the scene's parts may be used
 * unchecked.
 */
#include "activities/learn_to_blend/learn_to_blend_page.h"

#include "activities/common/child_touch.h"
#include "engine/anim/animation_system.h"
#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "storage/options_provider.h"

void LearnToBlendPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  // A manager of another kind is refused and the one already set stays in place.
  auto manager = std::dynamic_pointer_cast<LearnToBlendTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("LearnToBlendPage::SetTasksManager: not a learn-to-blend tasks manager");
    return;
  }
  TasksManager = std::move(manager);
}

// Checks what the rest of the page uses without null tests: Gusto and his two points, the plane
// with its markers and picture, and the exact number of tiles. HandHint and HomeButton are left
// out because they are optional and tested wherever they are used.
bool LearnToBlendPage::CheckScene() const {
  const ::Turtle* turtle = Turtle.Get();
  if (!turtle || !turtle->InitialPositionPoint || !turtle->TargetPositionPoint) {
    engine::LogError("LearnToBlendPage: no Gusto, or Gusto without his start and end on the bridge");
    return false;
  }
  const ::Airplane* plane = Airplane.Get();
  if (!plane || !plane->InitialPoint || !plane->CenterPoint || !plane->EndPoint || !plane->AnswerTexture) {
    engine::LogError("LearnToBlendPage: no plane, or a plane without its way or its picture");
    return false;
  }
  if (Letters.size() != LearnToBlendTasksManager::LettersInWord) {
    engine::LogError("LearnToBlendPage: the bridge needs " + std::to_string(LearnToBlendTasksManager::LettersInWord) +
                     " letter tiles");
    return false;
  }
  for (const auto& letter : Letters)
    if (!letter || !letter->LetterWidget) {
      engine::LogError("LearnToBlendPage: a letter tile is missing or has no picture");
      return false;
    }
  return true;
}

void LearnToBlendPage::InitPage() {
  RegisterLearnToBlendTasksManagers();
  // A manager set from outside beforehand wins over the one named in the scene.
  if (!TasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManagerName);
    // The exercise's words have to be in place before Init runs below.
    if (auto host = std::dynamic_pointer_cast<OrbistoLearnToBlendTasksManager>(made)) host->Words = ExerciseWords;
    if (made) SetTasksManager(made);
  }
  const bool managerReady = TasksManager && TasksManager->Init();
  // The base page is set up even if the manager failed, because the page still arrives and must be
  // able to leave again.
  RewardablePageBase::InitPage();
  _ready = managerReady && CheckScene();
  if (!_ready) return;

  InitializeModes();
  Mode::SetCurrentModeType(ModeType::Cane);
  engine::Handle<LearnToBlendPage> self(this);
  // The callbacks stored in other objects and in the static mode table hold a handle, so they do
  // nothing once the page is gone.
  Turtle->Pressed = [self] {
    if (self) self->OnPressTurtle();
  };
  Turtle->Letters = Letters;
  Turtle->MoveToInitialPosition();
}

void LearnToBlendPage::InitializeModes() {
  engine::Handle<LearnToBlendPage> self(this);
  auto praise = [self] {
    if (self) self->PraiseAndHints();
  };
  // The table is static and shared, so it is emptied first; a second page would otherwise add the
  // same three modes again.
  Mode::Modes.clear();
  Mode cane;
  cane.Type = ModeType::Cane;
  cane.SoundEffectOnMoving = WalkWithoutShoesSound;
  cane.IsAudioClipLooped = true;
  // On the slow crossings the letters are said one by one; the skateboard run turns this off and
  // says the word as a whole.
  cane.SayLettersSeparated = true;
  cane.AnimationName = Turtle::TurtleSlowAnimationName;
  cane.AnimationDuration = Turtle::TurtleSlowAnimationDuration;
  cane.BridgeCrossedAction = praise;
  Mode::Modes.push_back(cane);

  Mode sneakers;
  sneakers.Type = ModeType::Sneakers;
  sneakers.SoundEffectOnMoving = WalkInShoesSound;
  sneakers.IsAudioClipLooped = true;
  sneakers.SayLettersSeparated = true;
  sneakers.AnimationName = Turtle::TurtleNormalAnimationName;
  sneakers.AnimationDuration = Turtle::TurtleNormalAnimationDuration;
  sneakers.BridgeCrossedAction = praise;
  // Played when Gusto is brought back to the start for this mode, and only while the tutorial is
  // unfinished. The cane has no such step, as PlayTutorial introduces it on arrival.
  sneakers.TutorialAfterGustoPressedAction = [self] {
    if (self) self->IntroduceMode(SoundName::LearnToBlendTutorialSneakers);
  };
  Mode::Modes.push_back(sneakers);

  Mode skate;
  skate.Type = ModeType::Skateboard;
  skate.SoundEffectOnMoving = ScateboardingSound;
  skate.IsAudioClipLooped = false;
  skate.SayLettersSeparated = false;
  skate.AnimationName = Turtle::TurtleFastAnimationName;
  skate.AnimationDuration = Turtle::TurtleFastAnimationDuration;
  // There is no BridgeCrossedAction here: after a skateboard run the plane takes over, and that
  // branch never asks for one.
  skate.TutorialAfterGustoPressedAction = [self] {
    if (self) self->IntroduceMode(SoundName::LearnToBlendTutorialSkate);
  };
  Mode::Modes.push_back(skate);
}

void LearnToBlendPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = false;
  if (!_ready) {
    // Nothing to play: the page is left as soon as it has arrived.
    _refused = true;
    if (Turtle) Turtle->Owner()->SetActive(false);
    if (Airplane) Airplane->Owner()->SetActive(false);
    for (const auto& letter : Letters)
      if (letter) letter->Owner()->SetActive(false);
    return;
  }
  if (HandHint) HandHint->Stop();
  // Missing options count as zero passed levels and word index 0.
  OptionsProvider* options = LearnToBlendServices::Options;
  // The mode follows the default game's stored count, whichever manager runs.
  Mode::SetCurrentModeType(Mode::ForPassedLevels(options ? options->LearnToBlend_PassedLevelsCountToReward() : 0));
  PrepareTurtle(Mode::CurrentModeType());
  // The stored index is shared by all managers, and their word lists can differ in length, so it
  // is fitted to this manager's word count before use.
  _currentTaskIndex = LearnToBlendTasksManager::WordIndexInRange(options ? options->LearnToBlend_CurrentWordIndex() : 0,
                                                                 TasksManager->GetWordsCount());
  DrawCurrentTask();
  // Leaving in the middle of a crossing must not leave presses blocked on the next visit.
  IsAnimate = false;
  SetLettersTouchable(true);
  if (MediaPlayer* media = LearnToBlendServices::Media) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
}

void LearnToBlendPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  // Going back waits until this point because the arrival has to be finished before the page can
  // be left.
  if (_refused) {
    GoBackToMenu("the learn-to-blend activity cannot start");
    return;
  }
  Airplane->MoveToStartPosition();
  Turtle->MoveToInitialPosition();
  // Without options the tutorial counts as unfinished, so it is played on each arrival.
  if (TutorialIsFinished())
    ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(LaterVisitHintSeconds));
  else
    PlayTutorial();
}

void LearnToBlendPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  // An unready page returns before the clean-up, since the plane, Gusto or a tile may be missing.
  if (!_ready) return;
  if (OptionsProvider* options = LearnToBlendServices::Options) options->SetLearnToBlend_CurrentWordIndex(_currentTaskIndex);
  // Hints go first, so that none of them speaks or moves the hand during the rest of the clean-up.
  StopAllHints();
  if (HandHint) HandHint->Stop();
  // Also stops a flight in progress, whose end would otherwise call AfterPlaneLeft on a page no
  // longer shown.
  Airplane->Reset();
  Turtle->StopAllAnimations();
  Turtle->ClearMovingAnimations();
  Turtle->SetIsUserInteractionEnabled(true);
  IsAnimate = false;
  for (const auto& letter : Letters) {
    letter->SetIsUserInteractionEnabled(true);
    letter->UnloadTextures();
  }
  if (MediaPlayer* media = LearnToBlendServices::Media) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Finalize();
  }
}

void LearnToBlendPage::GoBackToMenu(const std::string& why) {
  engine::LogError("LearnToBlendPage: " + why + "; back to the previous page");
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void LearnToBlendPage::ShowAchievement() {
  // The hand-over needs a workshop page to go to. Without one the child is taken back to the
  // previous page instead of staying on a finished activity.
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

bool LearnToBlendPage::TutorialIsFinished() const {
  const OptionsProvider* options = LearnToBlendServices::Options;
  return options && options->TutorialIsFinished();
}

// Picks Gusto's props and movement for the mode. The switch has no default, so an unknown value
// falls through to the log line.
void LearnToBlendPage::PrepareTurtle(ModeType type) {
  switch (type) {
    case ModeType::Cane:
      Turtle->PrepareForCane();
      return;
    case ModeType::Sneakers:
      Turtle->PrepareForSneakers();
      return;
    case ModeType::Skateboard:
      Turtle->PrepareForScate();
      return;
  }
  engine::LogError("LearnToBlendPage: no such mode " + std::to_string(static_cast<int>(type)));
}

void LearnToBlendPage::DrawCurrentTask() {
  const std::string word = TasksManager->GetWord(_currentTaskIndex);
  // Tiles beyond the word's length get an empty name: for "at", tiles 0 and 1 get "a" and "t", and
  // a third gets nothing. The word is split by bytes, so each letter must be a single-byte
  // character.
  for (size_t i = 0; i < Letters.size(); ++i)
    Letters[i]->SetLetterName(i < word.size() ? std::string(1, word[i]) : std::string());
  Turtle->MoveToInitialPosition();
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
}

void LearnToBlendPage::SetLettersTouchable(bool touchable) {
  for (const auto& letter : Letters)
    if (letter) letter->SetIsUserInteractionEnabled(touchable);
}

void LearnToBlendPage::SetInteractability() {
  IsAnimate = false;
  SetLettersTouchable(true);
}

// ---- hints

void LearnToBlendPage::PlayTutorial() {
  // The introduction follows the current mode, so a child who left the tutorial halfway hears
  // about the prop now in use, not about the cane again.
  const char* intro = SoundName::LearnToBlendTutorialCane;
  if (Mode::CurrentModeType() == ModeType::Sneakers) intro = SoundName::LearnToBlendTutorialSneakers;
  if (Mode::CurrentModeType() == ModeType::Skateboard) intro = SoundName::LearnToBlendTutorialSkate;
  if (MediaPlayer* media = LearnToBlendServices::Media)
    media->PlaySoundsLine({intro, SoundName::LearnToBlendTapOnGustoHint});
  // The line above already ends with the tap prompt, so the first hint shows only the hand and the
  // voice joins from the second.
  ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(TutorialHintFirstSeconds), false);
}

// Used after the slow crossings while the tutorial runs: praise at once, then a whispered prompt,
// and behind both the repeating hint, whose first round is silent.
void LearnToBlendPage::PraiseAndHints() {
  if (MediaPlayer* media = LearnToBlendServices::Media) media->PlaySound(SoundName::LearnToBlendGreat, true);
  ShowTapOnGustoHintWhispers(TimeSpan::FromSeconds(WhisperSeconds));
  ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(TutorialStepHintSeconds), false);
}

void LearnToBlendPage::IntroduceMode(const char* voice) {
  if (MediaPlayer* media = LearnToBlendServices::Media) media->PlaySound(voice, true);
  ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(TutorialStepHintSeconds), false);
}

void LearnToBlendPage::ShowRepeatTapOnGustoHint(TimeSpan delay, bool voiceFirst) {
  // The old hint is stopped before it is replaced, so that only one schedule is ever prompting.
  if (_tapOnGustoCombineHint) _tapOnGustoCombineHint->Stop();
  engine::Handle<LearnToBlendPage> self(this);
  // Consumed by the first ShowRepeatedHint, which sets it to true again; voiceFirst therefore
  // affects one round only.
  _hintVoiceDue = voiceFirst;
  _tapOnGustoCombineHint = std::make_unique<RepeatHint>(
      Owner(), delay, TimeSpan::FromSeconds(HintRegularSeconds), HintsMaxCount,
      [self] { return self ? self->ShowRepeatedHint() : TimeSpan::Zero(); });
  _tapOnGustoCombineHint->Start();
}

TimeSpan LearnToBlendPage::ShowRepeatedHint() {
  ShowHandOnGusto();
  MediaPlayer* media = LearnToBlendServices::Media;
  if (!media) return TimeSpan::Zero();
  const bool speak = _hintVoiceDue;
  _hintVoiceDue = true;
  if (speak) media->PlaySound(SoundName::LearnToBlendTapOnGustoHint, true);
  // The prompt's length is returned even for a silent round, so both kinds of round take the same
  // time in the hint's schedule.
  return media->GetSoundDuration(SoundName::LearnToBlendTapOnGustoHint);
}

void LearnToBlendPage::OnUpdate() {
  RewardablePageBase::OnUpdate();
  // Any touch on the screen shows that the child is active, so the next hint is put off by the
  // regular interval.
  if (!_ready || !_tapOnGustoCombineHint || !ChildTouchesScreen()) return;
  // A silent first round is meant to follow closely on a spoken prompt. Once it has been put off,
  // that prompt is long past, so the voice is due again.
  if (_tapOnGustoCombineHint->IsArmed()) _hintVoiceDue = true;
  _tapOnGustoCombineHint->Rearm(TimeSpan::FromSeconds(HintRegularSeconds));
}

void LearnToBlendPage::ShowTapOnGustoHint(TimeSpan delay, bool playVoice, const std::string& voiceName) {
  // A newer request replaces one still waiting, so two hands or voices cannot follow each other
  // closely.
  StopRoutine(_tapOnGustoHintRoutine);
  _tapOnGustoHintRoutine = StartRoutine(TapOnGustoAfter(delay, playVoice, voiceName));
}

engine::Routine LearnToBlendPage::TapOnGustoAfter(TimeSpan delay, bool playVoice, std::string voiceName) {
  if (delay > TimeSpan::Zero()) co_await engine::WaitSeconds(delay.TotalSeconds());
  // The wait is over, so the id is cleared before the hand appears and TapOnGustoHintWaiting no
  // longer reports a pending hint.
  _tapOnGustoHintRoutine = 0;
  ShowHandOnGusto();
  if (playVoice)
    if (MediaPlayer* media = LearnToBlendServices::Media) media->PlaySound(voiceName, true);
}

bool LearnToBlendPage::TapOnGustoHintWaiting() const {
  engine::Scene* scene = GetScene();
  // The stored id alone does not prove that the wait is still on, so the scene's routines are
  // asked as well.
  return _tapOnGustoHintRoutine != 0 && scene && scene->Routines().IsRunning(_tapOnGustoHintRoutine);
}

void LearnToBlendPage::ShowHandOnGusto() {
  TapHandHint* hand = HandHint.Get();
  // A hand already moving is left to finish; starting again would make it jump back.
  if (!hand || hand->IsAnimating()) return;
  const glm::vec2 gusto(Turtle->Owner()->Position());
  // Gusto's position is at his feet, so the target is raised to point at his body.
  const glm::vec2 to = gusto + glm::vec2(0.0f, HandAboveFeet);
  hand->Init(to - glm::vec2(HandApproach), to, TimeSpan::FromSeconds(HandMovingSeconds), false);
  hand->Play();
  // Gusto, resting after a long wait, comes alive where the hand points.
  engine::AnimationSystem::Of(*GetScene()).WakeAll();
}

void LearnToBlendPage::StopAllHints() {
  // This ends the schedules only. A hand already on the screen is stopped separately through
  // HandHint.
  if (_tapOnGustoCombineHint) _tapOnGustoCombineHint->Stop();
  StopRoutine(_tapOnGustoHintRoutine);
  _tapOnGustoHintRoutine = 0;
}

// ---- the crossings

void LearnToBlendPage::OnPressTurtle() {
  // Hints are stopped before the checks, so even a press that is ignored during a crossing
  // silences them.
  StopAllHints();
  if (HandHint) HandHint->Stop();
  // IsAnimate stays true from the start of a crossing until SetInteractability, which after a
  // skateboard run means until the plane has left and the stars have moved.
  if (IsAnimate || !_ready) return;
  MediaPlayer* media = LearnToBlendServices::Media;
  if (media) media->StopAllSounds();
  const Mode* mode = Mode::CurrentMode();
  if (!mode) return;
  ::Turtle* turtle = Turtle.Get();
  if (turtle->IsTurtleAtInitialPosition()) {
    SetLettersTouchable(false);
    IsAnimate = true;
    // Remembered now because a skateboard run marks the tutorial as finished before the plane
    // starts, and the plane's first hint depends on how things stood before.
    _tutorialFinishedBeforeCrossing = TutorialIsFinished();
    engine::Handle<LearnToBlendPage> self(this);
    turtle->AnimateMovingAndSayWord(mode->AnimationDuration, mode->SayLettersSeparated, [self] {
      if (self) self->AfterGustoCrossedBridge();
    });
    return;
  }
  // Gusto waits on the far side: back to the start, in the next mode.
  turtle->MoveToInitialPosition();
  // The mode was already moved on when Gusto landed, so this introduces the prop for the crossing
  // to come.
  if (!TutorialIsFinished() && mode->TutorialAfterGustoPressedAction) mode->TutorialAfterGustoPressedAction();
  // A new word begins with the cane.
  if (mode->Type == ModeType::Cane) DrawCurrentTask();
  PrepareTurtle(mode->Type);
  // Back at the start, a child who waits is asked again (the tutorial's steps ask for themselves).
  if (!_tapOnGustoCombineHint || !_tapOnGustoCombineHint->IsArmed())
    ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(HintRegularSeconds));
}

void LearnToBlendPage::AfterGustoCrossedBridge() {
  // The order matters: the level is counted first, then the piece is tried, and only then is it
  // asked whether the cycle is complete.
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  // Asked once and passed on by value, so the callbacks that run after the animations act on the
  // state at landing.
  const bool achievementDue = NeedShowAchivement();
  if (achievementDue)
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  const Mode* mode = Mode::CurrentMode();
  engine::Handle<LearnToBlendPage> self(this);

  if (mode && mode->Type == ModeType::Skateboard) {
    // The plane shows the word just crossed, so it is taken from Gusto; NextTask moves
    // _currentTaskIndex on to the following one.
    const std::string word = Turtle->ItemName();
    NextTask();
    if (OptionsProvider* options = LearnToBlendServices::Options) options->SetTutorialIsFinished(true);
    ::Airplane* plane = Airplane.Get();
    // Set before the flight starts, and replaced for each run, so the callback always carries this
    // run's achievementDue.
    plane->HideCompleted = [self, achievementDue] {
      if (self) self->AfterPlaneLeft(achievementDue);
    };
    plane->CurrentItemName = word;
    plane->MoveToStartPosition();
    plane->FlyToCenter(_tutorialFinishedBeforeCrossing);
  } else if (achievementDue) {
    // The cycle ends on a slow crossing (a host's exercise out of step with the stored count):
    // nothing more starts here, the hand-over follows the star row.
    AnimateUpdateProgressBar(
        [self] {
          if (self) self->OnGameFinish();
        },
        TimeSpan::Zero());
  } else {
    AnimateUpdateProgressBar(nullptr, TimeSpan::Zero());
    // After a slow crossing Gusto can be pressed at once, while the progress bar is still moving.
    SetInteractability();
    if (TutorialIsFinished())
      ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(AfterCrossingHintSeconds));
    else if (mode && mode->BridgeCrossedAction)
      mode->BridgeCrossedAction();
  }
  // The mode advances at landing, after the branches above have used the old one. The next press
  // then finds Gusto on the far side and prepares him for the new mode.
  if (const Mode* next = Mode::NextMode(true)) Mode::SetCurrentModeType(next->Type);
}

// The second half of a skateboard landing. The progress bar moves only after the plane has gone;
// then either the hand-over starts, with presses still blocked, or the child is asked to tap and
// may play on.
void LearnToBlendPage::AfterPlaneLeft(bool achievementDue) {
  engine::Handle<LearnToBlendPage> self(this);
  AnimateUpdateProgressBar(
      [self, achievementDue] {
        if (!self) return;
        if (achievementDue) {
          self->OnGameFinish();
          return;
        }
        self->ShowRepeatTapOnGustoHint(TimeSpan::FromSeconds(AfterCrossingHintSeconds));
        self->SetInteractability();
      },
      TimeSpan::Zero());
}

void LearnToBlendPage::NextTask() {
  bool wrapped = false;
  _currentTaskIndex = LearnToBlendTasksManager::NextWordIndex(_currentTaskIndex, TasksManager->GetWordsCount(), &wrapped);
  OptionsProvider* options = LearnToBlendServices::Options;
  if (!options) return;
  // Starting the word list again also sends the try-reading activity's stored index back to its
  // first word.
  if (wrapped) options->SetTryReading_CurrentWordIndex(0);
  // Kept at once: a game closed with the plane in the air goes on with the next word.
  options->SetLearnToBlend_CurrentWordIndex(_currentTaskIndex);
}

// The scene's "TasksManager" field is a plain name stored in TasksManagerName; InitPage turns it
// into an object through TasksManagerBase::Create.
void LearnToBlendPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<LearnToBlendPage, RewardablePageBase>("LearnToBlendPage")
      .Field("Turtle", &LearnToBlendPage::Turtle)
      .Field("Airplane", &LearnToBlendPage::Airplane)
      .Field("Letters", &LearnToBlendPage::Letters)
      .Field("WalkWithoutShoesSound", &LearnToBlendPage::WalkWithoutShoesSound)
      .Field("WalkInShoesSound", &LearnToBlendPage::WalkInShoesSound)
      .Field("ScateboardingSound", &LearnToBlendPage::ScateboardingSound)
      .Field("TasksManager", &LearnToBlendPage::TasksManagerName)
      .Field("ExerciseWords", &LearnToBlendPage::ExerciseWords)
      .Field("HandHint", &LearnToBlendPage::HandHint);
}
