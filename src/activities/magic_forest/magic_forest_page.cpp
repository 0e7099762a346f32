/*
 * Runs the magic forest game from the welcome to the reward. Dropping the right letter on a pot
 * fills it and turns the rocks to new letters; once four are filled, the pots are dragged into an
 * ellipse around the cauldron and poured one by one. The fourth return starts the stir, whose end
 * brings fireworks and then a new round or the achievement. Control passes along through animation
 * callbacks, and the shared touch switches, _pouring, _rocksTurning and the two pot counters keep
 * the steps from overlapping.
 */
#include "activities/magic_forest/magic_forest_page.h"

#include <algorithm>
#include <cmath>

#include "activities/common/scene_object_extended_method.h"
#include "activities/magic_forest/magic_forest_services.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/anim/animation_system.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "storage/options_provider.h"
#include "timing/dispatcher_timer.h"
#include "timing/storyboard.h"

namespace {
// All four are multiples of the cauldron's width. A width of 100 gives axes of 215 and 161 and a
// centre at x = -10, 30 above the cauldron's own y.
constexpr float RegionWidth = 2.15f;
constexpr float RegionHeight = 1.61f;
constexpr float RegionLeft = -0.1f;
constexpr float RegionAbove = 0.3f;
}  // namespace

// A manager of another kind is logged and the present one stays. Call this before InitPage to
// replace the manager named in the scene, because InitPage creates one only when none is set.
void MagicForestPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  auto manager = std::dynamic_pointer_cast<MagicForestTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("MagicForestPage::SetTasksManager: not a magic-forest tasks manager");
    return;
  }
  TasksManager = std::move(manager);
}

// Scene time in seconds, or 0 without a scene. The end of the pouring voice is stored and compared
// on this one clock.
double MagicForestPage::Now() const {
  const engine::Scene* scene = GetScene();
  return scene ? scene->Time().time : 0.0;
}

// The rest of the page uses pots, rocks, cauldron, wizard and pouring points without null checks,
// so it depends on this having passed. The first failure is logged and ends the check.
bool MagicForestPage::CheckScene() const {
  auto fail = [](const std::string& why) {
    engine::LogError("MagicForestPage: " + why);
    return false;
  };
  if (Pots.size() < static_cast<size_t>(PotsCount) || Rocks.size() < static_cast<size_t>(PotsCount))
    return fail("the scene needs four pots and four rocks");
  for (const auto& pot : Pots)
    if (!pot || !pot->IsValid()) return fail("a pot is missing or has no labels");
  for (const auto& rock : Rocks)
    if (!rock || !rock->IsValid()) return fail("a rock is missing, has no label or stone, or its Id is not 1 to 4");
  if (!Cauldron || !Cauldron->IsValid()) return fail("no cauldron, or it has not four soup controllers");
  if (!Gusto || !PouringRegion || !PouringPointLeft || !PouringPointRight)
    return fail("no wizard, pouring region or pouring points");
  return true;
}

void MagicForestPage::InitPage() {
  RegisterMagicForestTasksManagers();
  if (!TasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManagerName);
    // The scene's settings are copied in before Init runs below, and only into the kind of manager
    // that has such fields.
    if (auto letters = std::dynamic_pointer_cast<OrbistoMagicForestTasksManager>(made)) {
      letters->CorrectLetter = CorrectLetter;
      letters->IncorrectLetters = IncorrectLetters;
    } else if (auto words = std::dynamic_pointer_cast<OrbistoMagicForestWordsTasksManager>(made)) {
      words->WordsFamilyName = WordsFamilyName;
    }
    if (made) SetTasksManager(made);
  }
  // With no manager this is false and the page is never ready; the base class is still initialised
  // so that the page can open and turn back.
  const bool managerReady = TasksManager && TasksManager->Init();
  RewardablePageBase::InitPage();
  _currentVoiceIndex = 0;
  _ready = managerReady && CheckScene();
  if (!_ready) return;

  // The handlers below hold a handle rather than a bare pointer, so a call that comes after the
  // page is gone finds it empty and returns.
  engine::Handle<MagicForestPage> self(this);
  for (const auto& rock : Rocks) {
    rock->DragBegan += [self](engine::Component* sender) {
      if (!self) return;
      self->StopRockHandHint(static_cast<Rock*>(sender));
      if (self->_lettersVoiceHint) self->_lettersVoiceHint->Stop();
    };
    // Letting go of a rock brings the hand and the voice back. During the welcome this is skipped,
    // because Welcome starts both hints itself when it ends.
    rock->TouchEnded += [self](engine::Component*) {
      if (!self || self->_welcomeRunning) return;
      self->StartRockHandHint(TimeSpan::FromSeconds(RockHandAfterTouchSeconds));
      if (self->TasksManager->IsPlayRockVoiceHint() && self->_lettersVoiceHint) self->_lettersVoiceHint->Start();
    };
  }
  for (const auto& pot : Pots) {
    pot->Dropped += [self](Pot& p, engine::SceneObject* dropped) {
      if (self) self->OnPotDrop(p, dropped);
    };
    pot->Dragged += [self](Pot& p, glm::vec2 delta) {
      if (self) self->OnPotDrag(p, delta);
    };
    pot->DragBegan += [self](engine::Component* sender) {
      if (self) self->StopPotHandHint(static_cast<Pot*>(sender));
    };
    pot->TouchBegan += [self](engine::Component* sender) {
      if (!self) return;
      // Touching a pot that still waits for its letter repeats the question at once.
      if (static_cast<Pot*>(sender)->CurrentState() == PotStates::WaitingForLetter) self->TasksManager->SoundQuestion(0);
    };
  }
  Cauldron->SpinStopEvent += [self] {
    if (self) self->OnSpinStopped();
  };
}

void MagicForestPage::OnUpdate() {
  // The pouring region follows the cauldron's size and place.
  if (_ready) {
    if (auto* widget = Cauldron->Owner()->GetComponent<engine::Widget>()) {
      const float w = static_cast<float>(widget->Width());
      EllipseArea* region = PouringRegion.Get();
      region->LargeAxis = static_cast<int>(RegionWidth * w);
      region->LittleAxis = static_cast<int>(RegionHeight * w);
      region->CenterPoint = glm::vec2(RegionLeft * w, Cauldron->Owner()->LocalPosition().y + RegionAbove * w);
    }
  }
  RewardablePageBase::OnUpdate();
}

void MagicForestPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = false;
  // The pots and rocks are hidden and nothing is started. The way back waits for
  // OnNavigatedToCompleted, when the page has finished coming in.
  if (!_ready) {
    _refused = true;
    for (const auto& pot : Pots)
      if (pot) pot->Owner()->SetActive(false);
    for (const auto& rock : Rocks)
      if (rock) rock->Owner()->SetActive(false);
    return;
  }
  engine::Handle<MagicForestPage> self(this);
  _lettersVoiceHint = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(VoiceHintFirstSeconds), TimeSpan::FromSeconds(VoiceHintRegularSeconds),
      VoiceHintMaxCount, [self] {
        // The soup and the pots, resting after a long wait, bubble again while the voice asks.
        if (self) engine::AnimationSystem::Of(*self->GetScene()).WakeAll();
        MediaPlayer* media = MagicForestServices::Media;
        return media ? media->PlaySoundRandomly(SoundName::MagicForestIntroL, FindLetterVoicesCount) : TimeSpan::Zero();
      });
  // Cleared before ShowNextRound, which reads _rocksTurning to decide whether the rocks may be
  // touched. ShowNextRound also switches touches on, so they have to be switched off after it.
  _rocksTurning = 0;
  _pouring = false;
  ShowNextRound();
  InitRocks();
  // Nothing moves while the page slides in: the welcome gives the touches.
  SetTouches(false);
  if (MediaPlayer* media = MagicForestServices::Media) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
  ResetPassedLevels();
}

void MagicForestPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (_refused) {
    GoBackToMenu("the magic forest cannot start");
    return;
  }
  if (MediaPlayer* media = MagicForestServices::Media) {
    media->StopBackgroundMusic();
    if (!BackgroundForestSound.empty()) media->PlaySoundEffect(BackgroundForestSound, false, true);
  }
  StartRoutine(Welcome());
}

// Stops whatever a round left running. A page that was never ready has started nothing here and
// skips the cleanup, which would otherwise use scene objects that failed the check.
void MagicForestPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  if (!_ready) return;
  SetTouches(false);
  CancelAllAnimations();
  Cauldron->Reset();
  Gusto->Hide();
  // The callbacks that would have lowered these may have been cancelled just above, so they are
  // reset by hand for the next visit.
  _welcomeRunning = false;
  _rocksTurning = 0;
  _pouring = false;
  if (MediaPlayer* media = MagicForestServices::Media) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Clear();
  }
}

void MagicForestPage::GoBackToMenu(const std::string& why) {
  engine::LogError("MagicForestPage: " + why + "; back to the previous page");
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

// The base class's achievement is shown only when the application has a workshop page; otherwise
// the player is taken back.
void MagicForestPage::ShowAchievement() {
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

// The switches are static, so one call covers all pots and rocks.
void MagicForestPage::SetTouches(bool enabled) {
  Pot::SetEnableTouches(enabled);
  Rock::SetEnableTouches(enabled);
}

// ---- rounds

void MagicForestPage::ShowNextRound() {
  // The flag goes false at the first right drop, so later rounds are asked for without the
  // tutorial.
  TasksManager->NextQuestion(_needShowRockHandHint);
  Pot::SetEnableTouches(true);
  // Rocks still turning keep their touches off until the turn has ended.
  Rock::SetEnableTouches(_rocksTurning == 0);
  Cauldron->Reset();
  InitPots();
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
}

void MagicForestPage::InitPots() {
  // Two separate counts: pots that have their letter, and pots back home after pouring. The first
  // starts the pouring stage at four, the second the stir.
  _filledPotsCount = 0;
  _returnedPotsCount = 0;
  Pot::SetEnableTouches(true);
  for (const auto& pot : Pots) {
    pot->SetCurrentState(PotStates::WaitingForLetter);
    TasksManager->InitPot(*pot);
  }
  if (::ProgressBar* bar = ProgressBar.Get(); bar && bar->Owner()->ActiveInHierarchy()) bar->FillProgress(0, false);
}

// Used on arrival only. In later rounds the letters change during the rocks' turn, through the
// callback in TurnRocks.
void MagicForestPage::InitRocks() {
  for (size_t i = 0; i < Rocks.size(); ++i) {
    TasksManager->InitRock(*Rocks[i], static_cast<int>(i));
    Rocks[i]->SetLetterAndRockToInitPose();
  }
  _incorrectSoundNumber = 1;
}

std::vector<std::string> MagicForestPage::ShortWelcome(const std::string& family) {
  return {SoundName::MagicForestIntro5, SoundName::MagicForestIntro3A, SoundName::MagicForestWordFamilyPrefix + family,
          SoundName::MagicForestIntro3B};
}

// The routines keep what they wait for in members, and their awaitables named: temporaries with
// destructors inside an awaited expression are destroyed twice by the compiler we build with.
engine::Routine MagicForestPage::PlayLine(std::vector<std::string> sounds) {
  // Without a media player the line ends at once and the welcome carries on in silence.
  MediaPlayer* media = MagicForestServices::Media;
  if (!media) co_return;
  // Lowered before the sounds start, so that an end reported straight away is not wiped out.
  _lineDone = false;
  const engine::Handle<MagicForestPage> self(this);
  media->PlaySoundsLine(TimeSpan::Zero(), [self] { if (self) self->_lineDone = true; }, sounds);
  engine::Until ended([this] { return _lineDone; });
  co_await ended;
}

// Goes step by step: an optional pause, the wizard in, the spoken line, the wizard out, then hints
// and touches. Touches stay off up to the end, and _welcomeRunning keeps the rocks' callbacks from
// switching them on or starting a hint early.
engine::Routine MagicForestPage::Welcome() {
  _welcomeRunning = true;
  SetTouches(false);
  const bool longWelcome = _runWelcomeScene;
  if (longWelcome) {
    engine::WaitSeconds delay(WizardDelaySeconds);
    co_await delay;
  }
  _wizardDone = false;
  const engine::Handle<MagicForestPage> self(this);
  Gusto->Appear([self] { if (self) self->_wizardDone = true; });
  engine::Until appeared([this] { return _wizardDone; });
  co_await appeared;
  {
    engine::Routine playing =
        PlayLine(longWelcome ? TasksManager->GetWelcomeIntroSounds() : ShortWelcome(TasksManager->GetQuestion()));
    co_await playing;
  }
  // The same flag serves both movements, so it must be lowered again; left true from the
  // appearance, the next wait would end at once.
  _wizardDone = false;
  Gusto->Disappear([self] { if (self) self->_wizardDone = true; });
  engine::Until gone([this] { return _wizardDone; });
  co_await gone;
  _welcomeRunning = false;
  StartVoiceHint(TimeSpan::FromSeconds(VoiceHintAfterWelcomeSeconds));
  StartRockHandHint(TimeSpan::Zero());
  Pot::SetEnableTouches(true);
  Rock::SetEnableTouches(_rocksTurning == 0);
  // Cleared only at the very end: a long welcome that does not get this far is played in full next
  // time.
  _runWelcomeScene = false;
}

void MagicForestPage::StartVoiceHint(TimeSpan firstInterval) {
  if (_lettersVoiceHint && TasksManager->IsPlayRockVoiceHint()) _lettersVoiceHint->StartWithFirstInterval(firstInterval);
}

// The hand leads from the first rock to the first pot, which makes sense only while the right
// letter lies on the first rock. The rock is remembered so that StopRockHandHint knows which one
// to tidy up.
void MagicForestPage::StartRockHandHint(TimeSpan firstInterval) {
  if (!_needShowRockHandHint) return;
  Rock* rock = Rocks[0].Get();
  _tutorialRock = rock;
  rock->ShowHandHint(HintHand.Get(), Pots[0]->LabelContainer->Owner(), firstInterval);
}

void MagicForestPage::StopRockHandHint(Rock* rock) {
  Rock* tutorial = _tutorialRock.Get();
  if (!tutorial) return;
  // Touching another rock, or passing null, sends the tutorial rock and its letter home. The
  // touched rock itself is left where it is, and a turning one is reset by its own callback.
  if (rock != tutorial && !tutorial->IsTurning()) tutorial->SetLetterAndRockToInitPose();
  tutorial->StopHandHint();
  _tutorialRock.Reset();
}

void MagicForestPage::StopPotHandHint(Pot* pot) {
  Pot* tutorial = _tutorialPot.Get();
  if (!tutorial) return;
  // Same rule as for the rocks: only a pot still ready to pour is put back, so one already being
  // poured is not pulled away.
  if (pot != tutorial && tutorial->CurrentState() == PotStates::ReadyToPouring) tutorial->ReturnToInitPositionImmediately();
  tutorial->StopHintHand();
  _tutorialPot.Reset();
}

void MagicForestPage::OnPotDrop(Pot& pot, engine::SceneObject* dropped) {
  // Both switches must be on, since a drop while the rocks turn could carry a letter that is about
  // to change.
  if (!Pot::EnableTouches() || !Rock::EnableTouches() || !dropped) return;
  Rock* rock = dropped->GetComponent<Rock>();
  // Only a letter the child carried here: not a rock pressed while another was in the hand.
  if (!rock || !rock->LetGoThisFrame()) return;
  engine::Log("MagicForestPage: Rock was dropped on Pot");
  if (pot.CurrentState() != PotStates::WaitingForLetter) return;  // it slides home silently
  MediaPlayer* media = MagicForestServices::Media;
  if (rock->Letter() == TasksManager->GetCorrectAnswer()) {
    rock->RemoveLetter();
    rock->SetLetterAndRockToInitPose();
    TasksManager->UpdatePot(pot);
    // Off until the word has finished growing; HandlePotFilling switches them on again. This keeps
    // a second drop from landing while the pot is still being filled.
    SetTouches(false);
    engine::Handle<MagicForestPage> self(this);
    engine::Handle<Pot> filled(&pot);
    pot.AnimateEnlargeWord([self, filled] {
      if (self && filled) self->HandlePotFilling(*filled);
    });
    // Earlier voices are silenced first; done after the next two calls, it would cut off the
    // solved word and the family.
    if (media) media->StopAllSounds();
    TasksManager->SoundSolvedPot(pot);
    TasksManager->SoundQuestion(FamilyAfterWordDelayMs);
    StopRockHandHint(rock);
    if (_lettersVoiceHint) _lettersVoiceHint->Stop();
    _needShowRockHandHint = false;
    return;
  }
  if (media) media->PlaySound(SoundName::MagicForestIncorrectPrefix + std::to_string(_incorrectSoundNumber));
  // Counts from 1 to IncorrectSoundsCount and then back to 1, never 0, to match the numbered sound
  // names.
  _incorrectSoundNumber = _incorrectSoundNumber % IncorrectSoundsCount + 1;
}

// Runs when the word has finished growing. The first three pots lead to new letters on the rocks,
// the fourth to the pouring stage. Touches are switched on before the branch, because both ways
// then turn the rocks' touches off again through TurnRocks.
void MagicForestPage::HandlePotFilling(Pot& pot) {
  pot.StartBubble();
  SetTouches(true);
  pot.SetCurrentState(PotStates::HasCorrectLetter);
  _filledPotsCount += 1;
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  if (NeedShowAchivement())
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  if (_filledPotsCount < PotsCount) {
    // Comes before the turn, because the rocks fetch their letters from the manager while turning.
    TasksManager->NextLetterSet();
    TurnRocks(false);
    StartVoiceHint(TimeSpan::FromSeconds(VoiceHintAfterPotSeconds));
    return;
  }
  MakeReadyToPouring();
  Pot* first = Pots[0].Get();
  _tutorialPot = first;
  first->BringDepthDrag();
  OptionsProvider* options = MagicForestServices::Options;
  // Once the pouring hand has been shown, as the stored option records, it comes after a fixed
  // wait instead of being timed to the voice.
  if (options && options->MagicalForest_HintHandPotFinished()) {
    first->ShowHandHint(HintHand.Get(), PouringPointLeft.Get(), TimeSpan::FromSeconds(PotHandAfterTutorialSeconds));
    return;
  }
  if (options) options->SetMagicalForest_HintHandPotFinished(true);
  // The same formula as in MakeReadyToPouring, so the length measured belongs to the voice being
  // played there.
  const int n = _currentVoiceIndex % PourVoicesCount + 1;
  MediaPlayer* media = MagicForestServices::Media;
  // Whole milliseconds, then a whole-number third: a voice of 3.5 seconds gives 3500 / 3 = 1166,
  // and PourVoiceDelayMs is added. Without a media player only that delay is left.
  const double voiceMs =
      media ? std::floor(media->GetSoundDuration(SoundName::MagicForestPourBowlsPrefix + std::to_string(n)).TotalSeconds() * 1000.0)
            : 0.0;
  // A third of the way into the pouring voice.
  first->ShowHandHint(HintHand.Get(), PouringPointLeft.Get(),
                      TimeSpan::FromMilliseconds(static_cast<double>(static_cast<long long>(voiceMs) / 3 + PourVoiceDelayMs)));
}

// Turns all rocks after a short delay. With removeLetters false, each finished turn lowers
// _rocksTurning and the last one may give the touches back; with true, each rock is counted off as
// soon as its turn starts. The caller must have _filledPotsCount up to date, since at four the
// touches stay off.
void MagicForestPage::TurnRocks(bool removeLetters) {
  Rock::SetEnableTouches(false);
  _rocksTurning = static_cast<int>(Rocks.size());
  engine::Handle<MagicForestPage> self(this);
  for (size_t i = 0; i < Rocks.size(); ++i) {
    engine::Handle<Rock> rock(Rocks[i].Get());
    const int index = static_cast<int>(i);
    SceneObjectExtendedMethod::PerformAfterDelay(
        Owner(),
        [self, rock, index, removeLetters] {
          if (!self || !rock) return;
          auto done = [self, rock] {
            if (!self) return;
            if (rock) rock->SetLetterAndRockToInitPose();
            self->_rocksTurning = std::max(0, self->_rocksTurning - 1);
            // Touches come back when the last rock has its letter, and only for letters to drag.
            if (self->_rocksTurning == 0 && !self->_welcomeRunning && self->_filledPotsCount < PotsCount)
              Rock::SetEnableTouches(true);
          };
          if (removeLetters) {
            rock->RotateAndRemoveLetter(nullptr);
            // The letters are gone for the pouring: nothing waits for these turns.
            self->_rocksTurning = std::max(0, self->_rocksTurning - 1);
          } else {
            // The first callback asks the manager for the letter when it runs, not when TurnRocks
            // was called, so a round chosen in between is the one shown.
            rock->RotateAndSetLetter(
                [self, rock, index] {
                  if (self && rock) self->TasksManager->InitRock(*rock, index);
                },
                done);
          }
        },
        TimeSpan::FromMilliseconds(RocksTurnDelayMs));
  }
  _incorrectSoundNumber = 1;
}

void MagicForestPage::MakeReadyToPouring() {
  TurnRocks(true);
  for (const auto& pot : Pots) pot->SetCurrentState(PotStates::ReadyToPouring);
  Rock::SetEnableTouches(false);
  Pot::SetEnableTouches(true);
  const std::string voice = SoundName::MagicForestPourBowlsPrefix + std::to_string(_currentVoiceIndex % PourVoicesCount + 1);
  double length = 0.0;
  if (MediaPlayer* media = MagicForestServices::Media) {
    media->DeferredSoundPlay(voice, PourVoiceDelayMs, false);
    length = media->GetSoundDuration(voice).TotalSeconds();
  }
  // The moment the voice should be over. Asked for at 10 seconds, a voice of 2 seconds ends at 12
  // plus the delay; without a player just the delay counts.
  _potVoiceHintEnded = Now() + length + PourVoiceDelayMs / 1000.0;
}

// Moves the pot with the finger until its centre enters the pouring region, then takes over and
// slides it to the pouring point. Later drag events fall out at the first line, since the state
// has changed and _pouring is set.
void MagicForestPage::OnPotDrag(Pot& pot, glm::vec2 delta) {
  if (!Pot::EnableTouches() || _pouring || pot.CurrentState() != PotStates::ReadyToPouring) return;
  if (!pot.ClaimDrag()) return;  // another pot (or another finger) has it
  pot.CallDrag(delta);
  const glm::vec2 at(pot.Owner()->LocalPosition());
  if (!PouringRegion->ContainsPoint(at)) return;
  pot.SetCurrentState(PotStates::PouringProcessing);
  Pot::SetEnableTouches(false);
  _pouring = true;
  StopPotHandHint(&pot);
  // Yellow and pink pots pour from the left point, the other types from the right.
  const bool left = pot.Type == PotType::Yellow || pot.Type == PotType::Pink;
  engine::SceneObject* point = left ? PouringPointLeft.Get() : PouringPointRight.Get();
  // The pouring point's world position is turned into the space of the pot's parent, the one its
  // LocalPosition is measured in.
  const glm::vec2 target = glm::vec2(pot.Owner()->Parent()->InverseTransformPoint(point->Position()));
  engine::Handle<MagicForestPage> self(this);
  engine::Handle<Pot> handle(&pot);
  pot.BringDepthDrag();
  pot.AnimateMovingToPoint(TimeSpan::FromSeconds(SlideToPourSeconds), TimeSpan::Zero(), target, [self, handle] {
    if (self && handle) {
      handle->BringDepthDrag();
      self->StartRoutine(self->AnimatePourToCauldron(handle.Get()));
    }
  });
}

engine::Routine MagicForestPage::AnimatePourToCauldron(Pot* potToPour) {
  // Kept as a handle, because the pot could be gone by the time the wait ends; then nothing is
  // poured.
  _pouringPot = potToPour;
  // The child hears the whole pouring voice before the first pour (the game's clock).
  const double wait = _potVoiceHintEnded - Now();
  if (wait > 0.0) {
    engine::WaitSeconds voice(wait);
    co_await voice;
  }
  if (Pot* pot = _pouringPot.Get()) Pour(*pot);
}

void MagicForestPage::Pour(Pot& pot) {
  pot.StartPouring();
  pot.AnimateHideLabel();
  // The pot type's number is used directly as the index of the soup controller, so the order of
  // PotType and of the scene's SpinControllers must agree.
  Cauldron->FillWithColor(static_cast<int>(pot.Type), TimeSpan::FromMilliseconds(SoupColourDelayMs));
  const engine::Handle<MagicForestPage> self(this);
  const engine::Handle<Pot> handle(&pot);
  Cauldron->AnimateShowWord(pot.Word(), [self, handle] {
    if (self && handle) self->TasksManager->SoundOnCauldronContaingin(*handle);
  });
  // Copied into the callback below, so the word that is hidden is the one that was shown, whatever
  // the pot holds by then.
  const std::string word = pot.Word();
  pot.AnimateMovingToPoint(TimeSpan::FromSeconds(PotHomeSeconds), TimeSpan::FromSeconds(PourSeconds), pot.InitialPosition,
                           [self, handle, word] {
                             if (!self || !handle) return;
                             self->Cauldron->AnimateHideWord(word);
                             self->FinishHandlingPot(*handle);
                             Pot::SetEnableTouches(true);
                           });
}

// Frees the way for the next pot: until _pouring is lowered here, OnPotDrag refuses to move any.
// The stir starts on exactly the fourth return, so it is asked for once a round.
void MagicForestPage::FinishHandlingPot(Pot& pot) {
  pot.SetCurrentState(PotStates::Returned);
  pot.StartIdle();
  Pot::ClearDraggingObject();
  _pouring = false;
  _returnedPotsCount += 1;
  if (::ProgressBar* bar = ProgressBar.Get(); bar && bar->Owner()->ActiveInHierarchy())
    bar->FillProgress(_returnedPotsCount, true);
  if (_returnedPotsCount == PotsCount) Cauldron->StartSpin();
}

void MagicForestPage::OnSpinStopped() {
  // Only the stir of this round's fourth pour ends the round.
  if (_returnedPotsCount < PotsCount || !Owner()->ActiveInHierarchy()) return;
  Cauldron->PlayFireworks(TimeSpan::FromSeconds(FireworksSeconds));
  engine::Handle<MagicForestPage> self(this);
  SceneObjectExtendedMethod::PerformAfterDelay(
      Owner(),
      [self] {
        if (!self) return;
        self->Cauldron->ClearAllFireworks();
        self->_currentVoiceIndex = NextVoiceIndex(self->_currentVoiceIndex);
        // Called before ShowNextRound on purpose: it raises _rocksTurning, so the new round leaves
        // the rocks' touches off until they have turned. If the achievement comes instead, the
        // filled count is still four and the touches stay off.
        self->TurnRocks(false);
        if (self->NeedShowAchivement()) {
          self->OnGameFinish();
          return;
        }
        self->ShowNextRound();
        // After ShowNextRound, so that GetQuestion names the new family and not the one just
        // finished.
        if (MediaPlayer* media = MagicForestServices::Media)
          media->PlaySoundsLine(ShortIntroduction(self->_currentVoiceIndex, self->TasksManager->GetQuestion()));
        self->StartVoiceHint(TimeSpan::FromSeconds(VoiceHintFirstSeconds));
      },
      TimeSpan::FromSeconds(NextRoundSeconds));
}

int MagicForestPage::NextVoiceIndex(int voiceIndex) { return voiceIndex >= LastVoiceIndex ? 0 : voiceIndex + 1; }

std::vector<std::string> MagicForestPage::ShortIntroduction(int voiceIndex, const std::string& family) {
  const std::string familyVoice = SoundName::MagicForestWordFamilyPrefix + family;
  // Adding 3 keeps the result between 0 and 2 for negative numbers too: -1 gives 2 and 4 gives 1.
  // The three openings take turns as the index grows.
  switch (((voiceIndex % 3) + 3) % 3) {
    case 0:
      return {SoundName::MagicForestIntro3A, familyVoice, SoundName::MagicForestIntro3B};
    case 1:
      return {SoundName::MagicForestIntro6, SoundName::MagicForestIntro3A, familyVoice, SoundName::MagicForestIntro3B};
    default:
      return {SoundName::MagicForestIntro7, familyVoice, SoundName::MagicForestIntro3B};
  }
}

// Timers and storyboards on the page's own object are destroyed, and their pending steps with
// them, including a delayed rock turn or next round. Rocks and pots then cancel their own.
void MagicForestPage::CancelAllAnimations() {
  engine::Scene* scene = GetScene();
  for (DispatcherTimer* timer : Owner()->GetComponents<DispatcherTimer>()) scene->Destroy(timer);
  for (Storyboard* board : Owner()->GetComponents<Storyboard>()) scene->Destroy(board);
  if (_lettersVoiceHint) _lettersVoiceHint->Stop();
  for (const auto& rock : Rocks) rock->CancelAllAnimations();
  for (const auto& pot : Pots) pot->CancelAllAnimations();
  // Null never equals the tutorial pot or rock, so these calls also send it home if it was left
  // part of the way. The loops after them stop the hand on all the others.
  StopPotHandHint(nullptr);
  StopRockHandHint(nullptr);
  for (const auto& rock : Rocks) rock->StopHandHint();
  for (const auto& pot : Pots) pot->StopHintHand();
}

// The scene key TasksManager fills TasksManagerName, the text InitPage creates the manager from,
// not the TasksManager pointer.
void MagicForestPage::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<MagicForestPage, RewardablePageBase>("MagicForestPage")
      .Field("Gusto", &MagicForestPage::Gusto)
      .Field("HintHand", &MagicForestPage::HintHand)
      .Field("Pots", &MagicForestPage::Pots)
      .Field("Rocks", &MagicForestPage::Rocks)
      .Field("Cauldron", &MagicForestPage::Cauldron)
      .Field("PouringRegion", &MagicForestPage::PouringRegion)
      .Field("PouringPointLeft", &MagicForestPage::PouringPointLeft)
      .Field("PouringPointRight", &MagicForestPage::PouringPointRight)
      .Field("BackgroundForestSound", &MagicForestPage::BackgroundForestSound)
      .Field("TasksManager", &MagicForestPage::TasksManagerName)
      .Field("CorrectLetter", &MagicForestPage::CorrectLetter)
      .Field("IncorrectLetters", &MagicForestPage::IncorrectLetters)
      .Field("WordsFamilyName", &MagicForestPage::WordsFamilyName);
}
