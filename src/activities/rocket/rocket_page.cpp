/*
 * Runs the rounds of the rocket activity by linking the tasks manager, the rocket, the draggable
 * tiles and the hint hand. InitPage prepares the manager, checks the scene and connects the
 * events; the other steps rely on the _ready flag it sets. A solved tile goes through
 * CheckIfLetterAttached to the rocket, whose events lead on to FinalizeTask, the launch or a
 * restart after a crash. Delayed steps and hint callbacks hold a handle to the page and test it
 * before use. _handOverDue carries the decision made when the letters are done over to the end of
 * the launch.
 */
#include "activities/rocket/rocket_page.h"

#include <cmath>

#include "activities/common/scene_object_extended_method.h"
#include "activities/rocket/orbisto_rocket_tasks_manager.h"
#include "activities/rocket/rocket_services.h"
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
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"
#include "ui_kit/scaler.h"

void RocketPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  // A manager of another kind is logged and dropped, and the one already set stays in place.
  auto manager = std::dynamic_pointer_cast<RocketTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("RocketPage::SetTasksManager: not a rocket tasks manager");
    return;
  }
  TasksManager = std::move(manager);
}

// Later code dereferences the rocket, its countdown, its parts and the tiles without testing them
// again, so a scene that lacks one of these must fail here.
bool RocketPage::CheckScene() const {
  ::Rocket* rocket = Rocket.Get();
  if (!rocket || !rocket->TimeBar) {
    engine::LogError("RocketPage: no rocket or no countdown in the scene");
    return false;
  }
  if (rocket->Parts.size() != ::Rocket::PartsInRocketCount ||
      rocket->PlacesParts.size() != ::Rocket::PartsInRocketCount ||
      ConstructorsPanelLetters.size() != ::Rocket::PartsInRocketCount) {
    engine::LogError("RocketPage: the scene needs " + std::to_string(::Rocket::PartsInRocketCount) +
                     " parts, places and tiles");
    return false;
  }
  for (const auto& part : rocket->Parts)
    if (!part) return false;
  for (const auto& letter : ConstructorsPanelLetters)
    if (!letter) return false;
  return true;
}

// A manager that was set beforehand is kept; otherwise one is created by name. Its letters or
// words must be filled in before Init is called on it.
void RocketPage::InitPage() {
  RegisterRocketTasksManagers();
  if (!TasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManagerName);
    if (auto letters = std::dynamic_pointer_cast<OrbistoRocketTasksManager>(made)) {
      // Each string is one round and each of its characters one question, so "abc" gives a round
      // with the questions a, b and c.
      for (const std::string& round : ExerciseLetters)
        letters->RocketQuestionses.push_back(RocketQuestions{std::vector<char>(round.begin(), round.end())});
    } else if (auto words = std::dynamic_pointer_cast<OrbistoRocketWordsTasksManager>(made)) {
      words->Words = ExerciseWords;
    }
    if (made) SetTasksManager(made);
  }
  const bool managerReady = TasksManager && TasksManager->Init();
  RewardablePageBase::InitPage();
  // CheckScene runs only when the manager is ready. If either fails, no handler is connected and
  // the page stays refused.
  _ready = managerReady && CheckScene();
  if (!_ready) return;

  ::Rocket* rocket = Rocket.Get();
  // The last tile is already on its part here, so the letter hint stops without sending a tile
  // back.
  Connect(rocket->LettersOnPlacesEvent, [this] {
    FinalizeTask();
    StopLettersHint(false);
  });
  Connect(rocket->CompleteBuiltEvent, [this] { BlastOffAndShowAchievementIfNeed(); });
  Connect(rocket->RocketCrumbledEvent, [this] { VoiceInformAndRestartAgain(); });
  // Once the crash starts nothing may be dragged, and a tile still carried by the hint hand goes
  // back to the panel.
  Connect(rocket->StartCrumbleEvent, [this] {
    StopLettersHint(true);
    SetTouches(false);
  });
  for (const auto& letter : ConstructorsPanelLetters) {
    Connect(letter->TouchBegan, [this](engine::Component* sender) { SayTile(*static_cast<DraggableLetter*>(sender)); });
    Connect(letter->DragBegan, [this](engine::Component* sender) {
      OnLetterDragBegan(*static_cast<DraggableLetter*>(sender));
    });
    Connect(letter->TouchEnded, [this](engine::Component* sender) {
      CheckIfLetterAttached(*static_cast<DraggableLetter*>(sender));
    });
  }
  for (const auto& part : rocket->Parts) {
    Connect(part->DragBegan, [this](engine::Component* sender) { OnPartDragBegan(*static_cast<RocketPart*>(sender)); });
  }
  float scale = 1.0f;
  if (engine::Widget* background = Background.Get()) {
    if (auto* scaler = background->Owner()->GetComponent<Scaler>()) scaler->Scale();
    // The scale is read after Scale() has run, so tiles and parts get the final value; without a
    // background it stays 1.
    scale = background->Owner()->LocalScale().x;
  }
  for (const auto& letter : ConstructorsPanelLetters) letter->ScaleCoeff = scale;
  for (const auto& part : rocket->Parts) part->ScaleCoeff = scale;
}

// Starts a round on each visit, or only marks the page as refused and hides the rocket and tiles.
// Leaving the page waits for OnNavigatedToCompleted.
void RocketPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = false;
  if (!_ready) {
    // Nothing to play: the page is left as soon as it has arrived.
    _refused = true;
    if (Rocket) Rocket->Owner()->SetActive(false);
    for (const auto& letter : ConstructorsPanelLetters)
      if (letter) letter->Owner()->SetActive(false);
    return;
  }
  SetTouches(true);
  StartNextRound();
  if (MediaPlayer* media = RocketServices::Media) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
}

void RocketPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (_refused) {
    GoBackToMenu("the rocket activity cannot start");
    return;
  }
  engine::Handle<RocketPage> self(this);
  // The manager decides when the first letter hint is due and may pass a callback that runs with
  // each hint shown.
  TasksManager->PlayIntrouctionScene([self](TimeSpan firstInterval, std::function<void()> callback) {
    if (self) self->InitAndStartRepeatLettersHint(firstInterval, std::move(callback));
  });
}

void RocketPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  // A page that is not ready started nothing, and its Rocket may be null, so the cleanup below
  // must not run.
  if (!_ready) return;
  Rocket->StopCrashTiming();
  CancelAllAnimations();
  if (MediaPlayer* media = RocketServices::Media) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Clear();
  }
  IntroductionLine.reset();
}

void RocketPage::GoBackToMenu(const std::string& why) {
  engine::LogError("RocketPage: " + why + "; back to the previous page");
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void RocketPage::ShowAchievement() {
  // The workshop page is looked up first, because the base class's hand-over is only started when
  // there is a page to receive it.
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

void RocketPage::SetTouches(bool enabled) {
  DraggableLetter::SetEnableTouches(enabled);
  RocketPart::SetEnableTouches(enabled);
}

void RocketPage::RestoreTouchesAfterIntroduction() {
  // The introduction can end after the child has left the page; touches are shared by all tiles
  // and parts, so they must not be switched on from an inactive page.
  if (!_ready || !Owner()->ActiveInHierarchy()) return;
  // A crash or a finished round keeps its own touches: they come back with the next round.
  if (Rocket->IsCrashing() || Rocket->RocketPartWaitsBuildIndex() >= ::Rocket::PartsInRocketCount) return;
  SetTouches(true);
  // The first hints may be over (or were seen on an earlier visit): the line's end is not the
  // end of help.
  if (!_repeatLettersHintHand || !_repeatLettersHintHand->IsRunning())
    HintLettersAfter(TimeSpan::FromSeconds(RocketTasksManager::HintAfterVoiceSeconds));
}

// An existing hint is restarted with the new wait and keeps its callback; only when there is none
// yet is one created. Nothing happens while the rocket takes no letters.
void RocketPage::HintLettersAfter(TimeSpan wait) {
  if (!_ready || !Rocket->AcceptsLetters()) return;
  if (_repeatLettersHintHand)
    _repeatLettersHintHand->StartWithFirstInterval(wait);
  else
    InitAndStartRepeatLettersHint(wait, nullptr);
}

void RocketPage::PlayRoundPrompt(const std::string& voice) {
  double seconds = 0.0;
  if (MediaPlayer* media = RocketServices::Media) {
    media->PlaySound(voice);
    seconds = media->GetSoundDuration(voice).TotalSeconds();
  }
  // The wait is the whole seconds of the voice plus the usual pause: a voice of 2.7 s counts as 2
  // s. Without a media player only the pause is left.
  HintLettersAfter(TimeSpan::FromSeconds(std::floor(seconds) + RocketTasksManager::HintAfterVoiceSeconds));
}

void RocketPage::SayTile(const DraggableLetter& letter) {
  MediaPlayer* media = RocketServices::Media;
  if (!media || letter.Text().empty()) return;
  // Praise that is still playing is cut off so that the tile's own voice can be heard.
  Rocket->StopPraise();
  media->PlaySound(TasksManager->TileVoice(letter.Text()));
}

// NewRoundTask has to come before the preparation, which reads the answers and the model of the
// current round. The home button gets back the colour that FinalizeTask may have taken away.
void RocketPage::StartNextRound() {
  StopAssembleHint();
  _handOverDue = false;
  TasksManager->NewRoundTask();
  PrepareGameElementsForStartingRound();
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
}

// Sets up tiles, rocket and countdown for the manager's current round without moving on to
// another. A crash can therefore call it alone to replay the round.
void RocketPage::PrepareGameElementsForStartingRound() {
  // One shuffle for all the tiles (a shuffle per tile could repeat a beginning and lose another).
  const std::vector<std::string> answers = TasksManager->GetAnswers();
  if (answers.size() < ConstructorsPanelLetters.size())
    engine::LogError("RocketPage: " + std::to_string(answers.size()) + " answers for " +
                     std::to_string(ConstructorsPanelLetters.size()) + " tiles");
  for (size_t i = 0; i < ConstructorsPanelLetters.size(); ++i) {
    DraggableLetter* letter = ConstructorsPanelLetters[i].Get();
    // With two answers for three tiles, the third gets an empty text and is hidden, and the round
    // still starts.
    letter->SetText(i < answers.size() ? answers[i] : std::string());
    letter->Owner()->SetActive(i < answers.size());
    letter->ReturnToInitialPosition(false);
  }
  ::Rocket* rocket = Rocket.Get();
  TasksManager->InitRocket(*rocket);
  rocket->TuneRocketWithModel(TasksManager->CurrentModel());
  // Puts the rocket back upright at its parent's origin, whatever the previous launch or crash did
  // to its position and rotation.
  rocket->Owner()->SetLocalPosition(glm::vec3(0.0f));
  rocket->Owner()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  rocket->TimeBar->InitTimer();
}

void RocketPage::InitAndStartRepeatLettersHint(TimeSpan firstInterval, std::function<void()> callback) {
  engine::Handle<RocketPage> self(this);
  // Replaces any earlier letter hint, so the count of repeats starts afresh. The function returns
  // how long the shown hint lasts, or zero when the page is gone.
  _repeatLettersHintHand = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(LettersHintFirstSeconds), TimeSpan::FromSeconds(LettersHintRegularSeconds),
      HintsMaxCount, [self, callback = std::move(callback)] {
        if (!self) return TimeSpan::Zero();
        const TimeSpan length = self->InitAndShowLettersHintHand();
        if (callback) callback();
        return length;
      });
  _repeatLettersHintHand->StartWithFirstInterval(firstInterval);
}

// Takes the first visible tile and the first waiting part that this tile completes. If the hand,
// tile or part is missing, nothing is shown, but the normal length is still returned.
TimeSpan RocketPage::InitAndShowLettersHintHand() {
  DragHandHint* hand = HintHand.Get();
  DraggableLetter* tile = nullptr;
  for (const auto& letter : ConstructorsPanelLetters)
    if (letter && letter->Owner()->ActiveInHierarchy()) {
      tile = letter.Get();
      break;
    }
  RocketPart* target = nullptr;
  if (tile)
    for (const auto& part : Rocket->Parts)
      if (part && part->Status == RocketPartStatus::ReadyToAttachPrefix &&
          TasksManager->MatchPrefixSuffix(tile->Text(), part->Word)) {
        target = part.Get();
        break;
      }
  if (!hand || !tile || !target) return TimeSpan::FromSeconds(LettersHintLengthSeconds);

  _tutorialLetter = tile;
  const glm::vec2 from(tile->Owner()->Position());
  // The hand stops short of the part: from x 100 to a part at x 300, a carry of 0.7 ends at 240.
  const glm::vec2 to = from + (glm::vec2(target->Owner()->Position()) - from) * LettersHintCarry;
  engine::Handle<RocketPage> self(this);
  hand->Stopped = [self] {
    if (self) self->_tutorialLetter.Reset();
  };
  // When the hand lets go, the tile jumps home without a slide, so the hint solves nothing for the
  // child.
  hand->Unpressed = [self] {
    if (!self) return;
    if (DraggableLetter* carried = self->_tutorialLetter.Get()) carried->ReturnToInitialPosition(false);
    self->_tutorialLetter.Reset();
  };
  DraggableLetter::SetEnableTouches(true);
  // The option is set only here, after the early return, so a hint that could not be shown does
  // not count as seen.
  if (OptionsProvider* options = RocketServices::Options) options->SetRocketHandHintLetterShowedFirstTime(true);
  tile->BringDepthDrag();
  hand->Init(from, to, TimeSpan::FromSeconds(HandMovingSeconds), tile->Owner(), false);
  hand->Play();
  return TimeSpan::FromSeconds(LettersHintLengthSeconds);
}

void RocketPage::StopLettersHint(bool returnTile) {
  if (_repeatLettersHintHand) _repeatLettersHintHand->Stop();
  // The tile is fetched before the hand stops, because the hand's Stopped handler clears
  // _tutorialLetter and the tile could then no longer be returned.
  DraggableLetter* carried = _tutorialLetter.Get();
  if (DragHandHint* hand = HintHand.Get(); hand && carried) hand->Stop();
  if (returnTile && carried) carried->ReturnToInitialPosition(false);
  _tutorialLetter.Reset();
}

void RocketPage::StopAssembleHint() {
  if (_repeatAssembleHintHand) _repeatAssembleHintHand->Stop();
  RocketPart* carried = _tutorialPart.Get();
  if (DragHandHint* hand = HintHand.Get(); hand && carried) hand->Stop();
  _tutorialPart.Reset();
}

// Shows the part with sequence id 0 moving towards the first place, since the lowest stage is
// built first. The hand appears only while that part is ready to drag.
TimeSpan RocketPage::InitAndShowAssembleHintHand() {
  DragHandHint* hand = HintHand.Get();
  RocketPart* part = nullptr;
  for (const auto& p : Rocket->Parts)
    if (p && p->SequenceId() == 0) part = p.Get();
  engine::Widget* place = Rocket->PlacesParts.empty() ? nullptr : Rocket->PlacesParts[0].Get();
  if (!hand || !part || !place || part->Status != RocketPartStatus::ReadyToDrag)
    return TimeSpan::FromSeconds(AssembleHintLengthSeconds);

  _tutorialPart = part;
  const glm::vec2 from(part->Owner()->Position());
  // With a carry of 0.75, a part at x 0 and its place at x 200 give a release point of 150.
  const glm::vec2 to = from + (glm::vec2(place->Owner()->Position()) - from) * AssembleHintCarry;
  engine::Handle<RocketPage> self(this);
  hand->Stopped = [self] {
    if (self) self->_tutorialPart.Reset();
  };
  hand->Unpressed = [self] {
    if (!self) return;
    // Unlike a tile, the part slides back, and it cannot be dragged until that slide has ended.
    if (RocketPart* carried = self->_tutorialPart.Get()) carried->ReturnToInitialPosition(true);
    self->_tutorialPart.Reset();
  };
  RocketPart::SetEnableTouches(true);
  part->BringDepthDrag();
  hand->Init(from, to, TimeSpan::FromSeconds(HandMovingSeconds), part->Owner(), false, TimeSpan::Zero(),
             glm::vec2(0.0f, 0.15f), false);
  hand->Play();
  return TimeSpan::FromSeconds(AssembleHintLengthSeconds);
}

// A tile counts only if it is dropped near a part that still waits for a beginning, the rocket
// accepts letters and the two halves match. Otherwise it returns to the panel.
void RocketPage::CheckIfLetterAttached(DraggableLetter& letter) {
  if (!_ready) return;
  ::Rocket* rocket = Rocket.Get();
  RocketPart* part = rocket->GetRocketPartNearLetterDrop(letter.Owner());
  if (part && part->Status == RocketPartStatus::ReadyToAttachPrefix && rocket->AcceptsLetters() &&
      TasksManager->MatchPrefixSuffix(letter.Text(), part->Word)) {
    // Hiding the solved tile also keeps the letter hint from choosing it again, because the hint
    // looks only at active tiles.
    letter.Owner()->SetActive(false);
    rocket->StopPraise();
    TasksManager->RocketPartQuestionSolved(*part, letter.Text());
    rocket->QuestionSolved();
    HintLettersAfter(TimeSpan::FromSeconds(LettersHintRegularSeconds));
    return;
  }
  // The error sound is for a drop on a part; a tile let go over empty space returns silently.
  if (part)
    if (MediaPlayer* media = RocketServices::Media) media->PlayIncorrectSound();
  rocket->ReturnLetterToPanel(letter);
  HintLettersAfter(TimeSpan::FromSeconds(LettersHintRegularSeconds));
}

void RocketPage::OnLetterDragBegan(DraggableLetter& letter) {
  // A tile carried by the hand goes home if the child grabs a different one. If it is the same
  // tile, it stays under the finger. This must come before StopLettersHint, which forgets the
  // carried tile.
  if (DraggableLetter* carried = _tutorialLetter.Get(); carried && carried != &letter)
    carried->ReturnToInitialPosition(false);
  StopLettersHint(false);
  if (MediaPlayer* media = RocketServices::Media) {
    if (IntroductionLine) media->StopSoundsLine(IntroductionLine);
    media->StopSound(SoundName::RocketIntro2);
  }
}

void RocketPage::OnPartDragBegan(RocketPart& part) {
  // The touch check keeps this hint from appearing while letters are locked, for example during a
  // crash.
  if (part.Status < RocketPartStatus::ReadyToDrag && DraggableLetter::EnableTouches()) {
    // The child tries the parts before the letters: show at once what comes first.
    StopLettersHint(true);
    InitAndStartRepeatLettersHint(TimeSpan::Zero(), nullptr);
    return;
  }
  if (RocketPart* carried = _tutorialPart.Get(); carried && carried != &part) carried->ReturnToInitialPosition(false);
  StopAssembleHint();
  Rocket->StopAssembleVoiceInstruction();
}

void RocketPage::FinalizeTask() {
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  // The answer is stored now because the launch comes later; BlastOffAndShowAchievementIfNeed
  // reads it after its delay.
  _handOverDue = NeedShowAchivement();
  if (_handOverDue)
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  engine::Handle<RocketPage> self(this);
  _repeatAssembleHintHand = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(AssembleHintFirstSeconds), TimeSpan::FromSeconds(AssembleHintRegularSeconds),
      HintsMaxCount, [self] { return self ? self->InitAndShowAssembleHintHand() : TimeSpan::Zero(); });
  OptionsProvider* options = RocketServices::Options;
  // The short first wait of 4 s is for a child who has not seen this hint. Without an options
  // provider nothing can be remembered, so the short wait is used each time.
  if (options && options->RocketHandHintAssembleShowed()) {
    _repeatAssembleHintHand->Start();
  } else {
    if (options) options->SetRocketHandHintAssembleShowed(true);
    _repeatAssembleHintHand->StartWithFirstInterval(TimeSpan::FromSeconds(FirstAssembleHintSeconds));
  }
}

void RocketPage::BlastOffAndShowAchievementIfNeed() {
  SetTouches(false);
  StopAssembleHint();
  engine::Handle<::Rocket> rocket(Rocket.Get());
  AnimateUpdateProgressBar(
      [rocket] {
        if (rocket) rocket->BlastOff();
      },
      TimeSpan::FromSeconds(NewStarDelaySeconds));
  engine::Handle<RocketPage> self(this);
  // The 5 s run from this call and not from the lift-off, so the progress bar animation and the
  // launch share that time.
  SceneObjectExtendedMethod::PerformAfterDelay(
      Owner(),
      [self] {
        if (!self) return;
        if (self->_handOverDue) {
          self->OnGameFinish();
        } else {
          self->StartNextRound();
          // The prompt follows StartNextRound because its letter hint is scheduled only if the
          // rocket already accepts letters again.
          self->PlayRoundPrompt(NewRocketVoice);
        }
        SetTouches(true);
      },
      TimeSpan::FromSeconds(NextRoundSeconds));
}

void RocketPage::VoiceInformAndRestartAgain() {
  SetTouches(false);
  engine::Handle<RocketPage> self(this);
  SceneObjectExtendedMethod::PerformAfterDelay(
      Owner(),
      [self] {
        if (!self) return;
        // Only the elements are set up again; without NewRoundTask the child gets the same pairs
        // and the same model.
        self->PrepareGameElementsForStartingRound();
        SetTouches(true);
        self->PlayRoundPrompt(SoundName::RocketIncorrect);
      },
      TimeSpan::FromSeconds(RestartSeconds));
}

// Removes the timers and storyboards on the page's own object, then stops both hints. A tile in
// the hint hand is put back.
void RocketPage::CancelAllAnimations() {
  engine::Scene* scene = GetScene();
  for (DispatcherTimer* timer : Owner()->GetComponents<DispatcherTimer>()) scene->Destroy(timer);
  for (Storyboard* storyboard : Owner()->GetComponents<Storyboard>()) scene->Destroy(storyboard);
  StopLettersHint(true);
  StopAssembleHint();
}

void RocketPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<RocketPage, RewardablePageBase>("RocketPage")
      .Field("Background", &RocketPage::Background)
      .Field("Rocket", &RocketPage::Rocket)
      .Field("HintHand", &RocketPage::HintHand)
      .Field("ConstructorsPanelLetters", &RocketPage::ConstructorsPanelLetters)
      .Field("TasksManager", &RocketPage::TasksManagerName)
      .Field("ExerciseLetters", &RocketPage::ExerciseLetters)
      .Field("ExerciseWords", &RocketPage::ExerciseWords);
}
