/*
 * Runs the activity's page: it shows a picture, hands its word to the row of cubes and judges the
 * row on submit. InitPage builds the cube row and both repeating hints, OnNavigatedTo shows the
 * first sheet, and the introduction then asks its word. A right answer leads through OnSolved and
 * FinalizeTask to the next sheet or the achievement; a wrong one leads to OnWrong, which names the
 * missing letter and gives touches back on a timer. Late callbacks test a handle to the page, and
 * counters tell stale ones from current ones.
 */
#include "activities/make_words/make_words_page.h"

#include <algorithm>

#include "activities/common/child_touch.h"
#include "activities/make_words/cube3d.h"
#include "activities/make_words/make_words_services.h"
#include "app/application.h"
#include "app/entry_point_base.h"
#include "app/navigation_controller_base.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/screen.h"
#include "engine/serialize/type_registry.h"
#include "engine/ui/touch_box.h"
#include "engine/ui/ui_event_camera.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "timing/dispatcher_timer.h"
#include "ui_kit/swipe_hand_hint.h"
#include "ui_kit/tap_hand_hint.h"

namespace {

constexpr const char* PicturesFolder = "Images/Things/";
// Where the submit hand starts, in world units.
constexpr glm::vec2 OkHandStart{0.0f, 0.2f};
// The cube camera stands this far in front of the container (container units), looking at it.
constexpr float CameraDistance = 500.0f;

// The cast cuts off the fraction, so half a millisecond is added to round to the nearest: 0.0016 s
// becomes 2.1 and then 2. This holds for zero and positive times.
int Milliseconds(double seconds) { return static_cast<int>(seconds * 1000.0 + 0.5); }

}  // namespace

// ---- layout

float MakeWordsPage::ContainerScale(glm::vec2 screenUi, glm::vec2 initScreenSize, float initScale) {
  // These sizes are divisors below; with one of them at zero or less the initial scale is kept.
  if (screenUi.y <= 0.0f || initScreenSize.x <= 0.0f || initScreenSize.y <= 0.0f) return initScale;
  // The smaller of the two ratios, screen to initial size, sets the scale, so the container fits
  // the tighter side. With an initial 1000 by 500 and scale 1, a screen of 1500 by 500 is wider (3
  // against 2) and gives 500 / 500 = 1; one of 800 by 500 gives 800 / 1000 = 0.8.
  if (screenUi.x / screenUi.y > initScreenSize.x / initScreenSize.y) return initScale * screenUi.y / initScreenSize.y;
  return initScale * screenUi.x / initScreenSize.x;
}

glm::vec4 MakeWordsPage::CubeViewport(glm::vec2 containerUi, glm::vec2 screenUi) {
  if (screenUi.x <= 0.0f || screenUi.y <= 0.0f) return glm::vec4(0.0f);
  // Fractions of the screen: left, bottom, width, height. Halving the free width centres the row:
  // a container 600 wide on a screen of 1000 starts at 400 / 2000 = 0.2 and is 0.6 wide, which
  // leaves 0.2 on the right.
  return {(screenUi.x - containerUi.x) / (2.0f * screenUi.x), ViewportBottom, containerUi.x / screenUi.x,
          containerUi.y / screenUi.y};
}

void MakeWordsPage::LayoutCubes() {
  engine::Widget* container = CubeContainerWidget.Get();
  engine::Camera* camera = Camera3D.Get();
  if (!container || !camera) return;
  const glm::vec2 screen(engine::Screen::UiWidth(), engine::Screen::UiVirtualHeight);
  const float scale = ContainerScale(screen, InitScreenSize, InitScale);
  engine::SceneObject* box = container->Owner();
  box->SetLocalScale(glm::vec3(scale));
  const glm::vec2 size(static_cast<float>(container->Width()) * scale, static_cast<float>(container->Height()) * scale);
  // The page is centred on the screen: the row sits centred, just above the bottom edge.
  box->SetLocalPosition(glm::vec3(0.0f, -screen.y * 0.5f + ViewportBottom * screen.y + size.y * 0.5f, 0.0f));
  camera->SetProjection(engine::ProjectionType::Orthographic);
  camera->SetViewport(CubeViewport(size, screen));
  // Half the container's scaled height, taken through the UI root's scale, to match the viewport,
  // which is just as high as the container.
  camera->SetOrthographicSize(size.y * 0.5f * engine::Screen::UiRootScale());
  camera->Owner()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -CameraDistance));
  // Kept in screen size so that OnUpdate lays out again only after a change. An early return above
  // leaves it untouched, and the next update tries again.
  _laidOutFor = {engine::Screen::Width(), engine::Screen::Height()};
}

void MakeWordsPage::OnUpdate() {
  RewardablePageBase::OnUpdate();
  if (_ready && _laidOutFor != glm::ivec2(engine::Screen::Width(), engine::Screen::Height())) LayoutCubes();
  if (!_ready || !ChildTouchesScreen()) return;
  // Done in each update that sees a touch, so a long drag keeps re-arming both hints.
  if (_repeatCubeHindHand) _repeatCubeHindHand->Rearm(TimeSpan::FromSeconds(CubeHintRegularSeconds));
  if (_repeatOkHintHand) _repeatOkHintHand->Rearm(TimeSpan::FromSeconds(OkHintSeconds));
}

// ---- set-up

void MakeWordsPage::SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) {
  // The cast also yields null for a null pointer, so that is refused too, and a manager set before
  // stays in place.
  auto manager = std::dynamic_pointer_cast<MakeWordsTasksManager>(tasksManager);
  if (!manager) {
    engine::LogError("MakeWordsPage::SetTasksManager: not a make-words tasks manager");
    return;
  }
  TasksManager = std::move(manager);
}

// InitPage lets this decide _ready. ShowTask relies on it: it uses the sheet without a null test.
bool MakeWordsPage::CheckScene() const {
  if (!Canvas || !CubeContainerWidget || !SubmitButton || !Camera3D || !Cube3DTemplate.IsSet()) {
    engine::LogError("MakeWordsPage: the scene needs the sheet, the cube container, the submit button, the cube "
                     "camera and the cube template");
    return false;
  }
  if (Camera3D->Owner()->GetComponent<engine::UiEventCamera>() == nullptr) {
    engine::LogError("MakeWordsPage: the cube camera has no UiEventCamera: the cubes could not be touched");
    return false;
  }
  // LayoutCubes sets the camera's local position, which puts it in front of the cubes only if the
  // container is its parent.
  if (Camera3D->Owner()->Parent() != CubeContainerWidget->Owner()) {
    engine::LogError("MakeWordsPage: the cube camera must be a child of the cube container");
    return false;
  }
  return true;
}

void MakeWordsPage::InitPage() {
  // Create below asks for the manager by name, so the names have to be registered by then.
  RegisterMakeWordsTasksManagers();
  // A manager given through SetTasksManager before this point is kept; the scene's name is used
  // only when there is none.
  if (!TasksManager) {
    std::shared_ptr<TasksManagerBase> made = TasksManagerBase::Create(TasksManagerName);
    if (auto exercise = std::dynamic_pointer_cast<OrbistoMakeWordsTasksManager>(made)) {
      // Words past the end of the hidden-letter list hide one letter: three words with the list
      // {2} hide 2, 1 and 1.
      for (size_t i = 0; i < ExerciseWords.size(); ++i)
        exercise->Tasks.push_back({ExerciseWords[i], i < ExerciseHiddenLetters.size() ? ExerciseHiddenLetters[i] : 1});
    }
    if (made) SetTasksManager(made);
  }
  const bool managerReady = TasksManager && TasksManager->Init();
  RewardablePageBase::InitPage();
  _ready = managerReady && CheckScene();
  // From here on nothing is built, so the cube row and both hints stay null. OnNavigatedTo sees
  // _ready false and refuses the visit.
  if (!_ready) return;

  _cubesManager = std::make_unique<CubesManager>(Cube3DTemplate);
  engine::Handle<MakeWordsPage> self(this);
  _repeatCubeHindHand = std::make_unique<RepeatHint>(
      Owner(), TimeSpan::FromSeconds(CubeHintFirstSeconds), TimeSpan::FromSeconds(CubeHintRegularSeconds),
      HintsMaxCount, [self] { return self ? self->ShowCubeHint() : TimeSpan::Zero(); });
  LayoutCubes();
  _repeatOkHintHand = std::make_unique<RepeatHint>(Owner(), TimeSpan::FromSeconds(OkHintSeconds),
                                                   TimeSpan::FromSeconds(OkHintSeconds), HintsMaxCount,
                                                   [self] { return self ? self->ShowOkHint() : TimeSpan::Zero(); });
  // The handlers are added at set-up and not on each visit; otherwise a second visit would answer
  // one tap twice.
  _cubesManager->CubeRotated += [self] {
    if (self) self->OnCubeRotated();
  };
  SubmitButton->Clicked += [self](engine::TouchBox&) {
    if (self) self->OnTapSubmitAnswer();
  };
  for (engine::UiTexture* picture : {Canvas->ThingPicture.Get(), Canvas->ThingPictureAssistant.Get()})
    if (picture)
      if (auto* box = picture->Owner()->GetComponent<engine::TouchBox>())
        box->Clicked += [self](engine::TouchBox&) {
          if (self) self->OnTapTaskImage();
        };
}

void MakeWordsPage::GoBackToMenu(const std::string& why) {
  engine::LogError("MakeWordsPage: " + why + "; back to the previous page");
  // Without a controller the page only logs and stays where it is.
  if (auto& controller = EntryPointBase::NavigationController) controller->GoBack();
}

void MakeWordsPage::ShowAchievement() {
  auto* app = dynamic_cast<Application*>(EntryPointBase::Current.Get());
  if (!app || !app->RewardsWorkshopPage) {
    GoBackToMenu("the game has no workshop page for the hand-over");
    return;
  }
  RewardablePageBase::ShowAchievement();
}

// ---- navigation

void MakeWordsPage::OnNavigatedTo(const PageArgs& arg) {
  RewardablePageBase::OnNavigatedTo(arg);
  _refused = !_ready;
  // A refused visit only hides the cubes here; OnNavigatedToCompleted goes back, once the
  // transition is over.
  if (_refused) {
    if (CubeContainerWidget) CubeContainerWidget->Owner()->SetActive(false);
    return;
  }
  _wordsCompletedInRound = 0;
  _achievementDue = false;
  _judging = false;
  ShowTask(true);
  if (MediaPlayer* media = MakeWordsServices::Media) {
    media->PlayBackgroundMusicIfEnabled();
    media->MakeBackgroundMusicQuiet();
  }
  // The cubes come alive with the page, once its transition has ended.
  SetCubeCamera(false);
}

void MakeWordsPage::OnNavigatedToCompleted() {
  RewardablePageBase::OnNavigatedToCompleted();
  if (_refused) {
    GoBackToMenu("the make-words activity cannot start");
    return;
  }
  // ShowTask has just opened the touches. They stay shut through the introduction until
  // AskCurrentWord's callback opens them, or at once if there is no media.
  BlockAllTouches(true);
  StartRoutine(Introduction());
  // The first visit of this page object has its own wait before the swipe hand; later visits use
  // the other one.
  if (_firstCubeHintHand) {
    _firstCubeHintHand = false;
    StartCubeHint(CubeHintFirstSeconds);
  } else {
    StartCubeHint(CubeHintLaterSeconds);
  }
  SetCubeCamera(true);
}

void MakeWordsPage::OnNavigatedFrom() {
  RewardablePageBase::OnNavigatedFrom();
  if (!_ready) return;
  if (MediaPlayer* media = MakeWordsServices::Media) {
    media->StopAllSounds();
    media->StopAllSoundEffects();
    media->Clear();
  }
  // Nothing of this visit may go on into the next: the sheet rests, every cube is on a face.
  StopCubeHint();
  StopOkHint();
  DestroyWrongAnswerTimer();
  if (_cubesManager) _cubesManager->SettleAllCubes();
  // Inside this class the member Canvas hides the type of the same name, hence the leading colons.
  if (::Canvas* canvas = Canvas.Get()) {
    canvas->Settle();
    canvas->Unload();
  }
  SetCubeCamera(false);
  // If JudgeWhenStill did not reach its end, a flag left true would make every submit of the next
  // visit do nothing.
  _judging = false;
  _wordsAsked += 1;  // a word still to come belongs to this visit
  _missingSaidFor.clear();
  // Makes a ForgetMissingAfter that is still waiting out of date, so it cannot clear an answer
  // remembered on the next visit.
  _missingLines += 1;
}

engine::Routine MakeWordsPage::Introduction() {
  if (MediaPlayer* media = MakeWordsServices::Media) {
    // Timed by the clip's length, as every voice of the game is, not by the audio device.
    // (The wait holds only `this`: a closure with an owning capture inside co_await is destroyed
    // twice by the compiler we build with.)
    const int said = _introductionsSaid;
    engine::Handle<MakeWordsPage> self(this);
    media->DeferredSoundPlay(SoundName::MakeWordsIntro, Milliseconds(IntroductionDelaySeconds),
                             [self] {
                               if (self) self->_introductionsSaid += 1;
                             },
                             true);
    // Waits for the counter to change, not for a fixed value. `said` was read before the sound was
    // requested, so a callback that runs at once is noticed too.
    co_await engine::Until([this, said] { return _introductionsSaid != said; });
  }
  AskCurrentWord(WordAfterIntroductionSeconds);
}

// ---- tasks

void MakeWordsPage::ShowTask(bool firstTime) {
  // Opens the touches first; on later sheets AskCurrentWord, further down, shuts them again until
  // the word is said.
  BlockAllTouches(false);
  if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonColorful();
  _currentTask = TasksManager->GetCurrentTaks();
  if (!_currentTask) {
    GoBackToMenu("no task to show");
    return;
  }
  ::Canvas* canvas = Canvas.Get();
  canvas->SetTexture(PicturesFolder + _currentTask->Word, firstTime);
  // The first sheet does not flip, and its word and hint come from the introduction and
  // OnNavigatedToCompleted. Asking here as well would say the word twice.
  if (!firstTime) {
    canvas->StartFlipping();
    AskCurrentWord(WordAfterFlipSeconds);
    StartCubeHint(CubeHintLaterSeconds);
  }
  // Comes after SetTexture, so the new picture is already in use when unused ones are dropped.
  if (engine::RenderDevice* device = engine::RenderDevice::Main()) device->Textures().UnloadUnused();
  _cubesManager->SetTask(*_currentTask);
  _cubesManager->AttachCubes(CubeContainerWidget.Get(), TasksManager->GetUnknownLetters());
  // These cubes did not exist yet when AskCurrentWord shut the touches, so the block is applied to
  // them now.
  if (_touchesBlocked) _cubesManager->DisableTouchOfCubes();
}

void MakeWordsPage::SayCurrentWord(double delaySeconds) {
  if (!_currentTask) return;
  if (MediaPlayer* media = MakeWordsServices::Media)
    media->DeferredSoundPlay(SoundName::SharedWordsPrefix + _currentTask->Word, Milliseconds(delaySeconds), true);
}

// Touches stay off until the sheet's word has been said: a tap on submit meanwhile (always wrong
// on a fresh sheet) would cut the word and answer a question the child never heard.
void MakeWordsPage::AskCurrentWord(double delaySeconds) {
  MediaPlayer* media = MakeWordsServices::Media;
  // With no sound there would be no callback to open the touches, so they are opened here.
  if (!_currentTask || !media) {
    BlockAllTouches(false);
    return;
  }
  BlockAllTouches(true);
  // Only the latest request may open the touches. If request 3 is followed by 4, the callback of 3
  // finds 4 and does nothing. OnNavigatedFrom raises the number too, which silences the callbacks
  // of a visit that has ended.
  const int asked = ++_wordsAsked;
  engine::Handle<MakeWordsPage> self(this);
  media->DeferredSoundPlay(SoundName::SharedWordsPrefix + _currentTask->Word, Milliseconds(delaySeconds),
                           [self, asked] {
                             if (self && self->_wordsAsked == asked) self->BlockAllTouches(false);
                           },
                           true);
}

void MakeWordsPage::OnTapTaskImage() { SayCurrentWord(0.0); }

void MakeWordsPage::BlockAllTouches(bool value) {
  // The flag outlives this call: ShowTask applies it to new cubes, SayHint keeps quiet by it and
  // OnCubeRotated starts no hint while it is set.
  _touchesBlocked = value;
  if (engine::TouchBox* submit = SubmitButton.Get()) submit->SetEnabled(!value);
  if (::Canvas* canvas = Canvas.Get()) canvas->SetTouchDetection(!value);
  if (!_cubesManager) return;
  if (value)
    _cubesManager->DisableTouchOfCubes();
  else
    _cubesManager->EnableTouchOfCubes();
}

void MakeWordsPage::SetCubeCamera(bool enabled) {
  engine::Camera* camera = Camera3D.Get();
  if (!camera) return;
  camera->SetEnabled(enabled);
  // The event camera is switched along with the camera, so touch on the cubes follows their
  // drawing.
  if (auto* events = camera->Owner()->GetComponent<engine::UiEventCamera>()) events->SetEnabled(enabled);
}

// ---- hints

void MakeWordsPage::StartCubeHint(double firstIntervalSeconds) {
  if (_repeatCubeHindHand) _repeatCubeHindHand->StartWithFirstInterval(TimeSpan::FromSeconds(firstIntervalSeconds));
}

void MakeWordsPage::StopCubeHint() {
  if (_repeatCubeHindHand) _repeatCubeHindHand->Stop();
  if (SwipeHandHint* hand = CubeSwipeHintHand.Get()) hand->Stop();
  _hintedCube.Reset();
}

TimeSpan MakeWordsPage::ShowCubeHint() {
  const TimeSpan length = TimeSpan::FromSeconds(CubeHintLengthSeconds);
  // A word with no hidden letter left has nothing to turn: no hint.
  Cube3D* cube = _cubesManager ? _cubesManager->GetLeftmostUnansweredCube() : nullptr;
  // The usual length is returned even when no hand is shown.
  if (!cube || !cube->RotationEnabled) return length;
  if (!cube->ShowTurnHint()) return length;
  _hintedCube = cube;
  if (SwipeHandHint* hand = CubeSwipeHintHand.Get()) {
    hand->Init(glm::vec2(cube->Owner()->Position()), SwipeDirection::RightToLeft, false);
    hand->Play();
  }
  if (!_currentTask) return length;
  // The hint lasts as long as the longer of hand and voice: a hand of 2 s with a word of 3 s gives
  // 3 s.
  return std::max(length, SayHint(SoundName::SharedWordsPrefix + _currentTask->Word));
}

// While the page says its own lines (touches are off then) the hand shows alone.
TimeSpan MakeWordsPage::SayHint(const std::string& voice) {
  MediaPlayer* media = MakeWordsServices::Media;
  // Zero leaves the hand's own length as the result of the callers' max.
  if (!media || _touchesBlocked) return TimeSpan::Zero();
  media->PlaySound(voice, true);
  return media->GetSoundDuration(voice);
}

void MakeWordsPage::StartOkHintHand() {
  if (!_repeatOkHintHand) return;
  // ShowOkHint clears this flag, not this method, so the first-time wait is used again until the
  // hand has really been shown.
  if (_firstOkHintHand)
    _repeatOkHintHand->StartWithFirstInterval(TimeSpan::FromSeconds(FirstOkHintSeconds));
  else
    _repeatOkHintHand->Start();
}

void MakeWordsPage::StopOkHint() {
  if (_repeatOkHintHand) _repeatOkHintHand->Stop();
  if (::TapHandHint* hand = TapHandHint.Get()) hand->Stop();
}

TimeSpan MakeWordsPage::ShowOkHint() {
  _firstOkHintHand = false;
  ::TapHandHint* hand = TapHandHint.Get();
  engine::TouchBox* submit = SubmitButton.Get();
  if (hand && submit) {
    hand->Init(OkHandStart, glm::vec2(submit->Owner()->Position()), TimeSpan::FromSeconds(OkHandMovingSeconds), false);
    hand->Play();
  }
  return std::max(TimeSpan::FromSeconds(OkHintLengthSeconds), SayHint(PressButtonVoice));
}

void MakeWordsPage::OnCubeRotated() {
  // A turn can also end while touches are blocked, because blocking lets go of a held cube. No
  // hint starts then, as the answer is about to be judged.
  if (_cubesManager && _cubesManager->IsTaskSolved() && !_touchesBlocked) StartOkHintHand();
  // From now on OnWrong no longer brings the swipe hand back by itself.
  _neverRotatedCube = false;
  // Has to come before the start below, which it would otherwise cancel.
  StopCubeHint();
  // Letters still to find: the next wait for the child begins.
  if (_cubesManager && !_cubesManager->IsTaskSolved() && !_touchesBlocked) StartCubeHint(CubeHintRegularSeconds);
}

// ---- answers

engine::Routine MakeWordsPage::ForgetMissingAfter(double seconds, int line) {
  co_await engine::WaitSeconds(seconds);
  // Each line said has its own number. If a newer line has begun, or the visit has ended, the
  // number differs and the remembered answer is left alone.
  if (_missingLines == line) _missingSaidFor.clear();
}

// The row as one string, for comparing two answers. The bar after each cube keeps the places
// apart, and a cube that is gone adds an empty part: "a", none and "t" give "a||t|".
std::string MakeWordsPage::ShownFaces() const {
  std::string faces;
  if (_cubesManager)
    for (const auto& cube : _cubesManager->Cubes()) faces += (cube ? cube->VisibleFaceString() : std::string()) + "|";
  return faces;
}

void MakeWordsPage::OnTapSubmitAnswer() {
  if (!_ready || _judging || !_cubesManager) return;
  // The same wrong answer again while Gusto still says what he looks for: he is not cut off to
  // start again; a cube turned since is judged at once.
  if (!_missingSaidFor.empty() && _missingSaidFor == ShownFaces()) return;
  StopOkHint();
  // Blocking lets go of a held cube, which then snaps to its face.
  BlockAllTouches(true);
  if (_cubesManager->AnyCubeTurning()) {
    // Keeps another submit from starting a second judgement while the cubes come to rest.
    _judging = true;
    StartRoutine(JudgeWhenStill());
    return;
  }
  Judge();
}

engine::Routine MakeWordsPage::JudgeWhenStill() {
  co_await engine::Until([this] { return !_cubesManager || !_cubesManager->AnyCubeTurning(); });
  _judging = false;
  Judge();
}

// Both callers get here only when no cube is turning, so the faces that are read are final.
void MakeWordsPage::Judge() {
  if (_cubesManager->IsTaskSolved())
    OnSolved();
  else
    OnWrong();
}

void MakeWordsPage::OnSolved() {
  StopCubeHint();
  _wordsCompletedInRound += 1;
  IncreasePassedLevelCount();
  TryGiveRewardPiece();
  // Kept in a member because FinalizeTask needs it only after the animations, when the counts have
  // already moved on.
  _achievementDue = NeedShowAchivement();
  if (_achievementDue) {
    // The tasks manager moves on before the animation, while the solved word is still on screen.
    // That is harmless to the sheet: ShowTask fetches the next task only from FinalizeTask.
    TasksManager->NextRound();
    _wordsCompletedInRound = 0;
    if (ColorableHomeButton* home = HomeButton.Get()) home->MakeNavigationButtonGray();
  } else if (_wordsCompletedInRound >= TasksManager->GetPassedLevelsForReward()) {
    TasksManager->NextRound();
    _wordsCompletedInRound = 0;
  }
  TasksManager->NextWordInRound();
  BlockAllTouches(true);
  engine::Handle<MakeWordsPage> self(this);
  // The steps run in a chain: the solved word, the progress bar, then FinalizeTask. Each callback
  // tests the handle again, since the page may go away between two steps. Touches stay shut until
  // ShowTask opens them.
  StartRoutine(_cubesManager->AnimateSolvedTask([self] {
    if (!self) return;
    self->AnimateUpdateProgressBar(
        [self] {
          if (self) self->FinalizeTask();
        },
        TimeSpan::Zero());
  }));
}

void MakeWordsPage::FinalizeTask() {
  _finales += 1;
  if (_achievementDue)
    OnGameFinish();
  else
    ShowTask(false);
}

void MakeWordsPage::OnWrong() {
  StopCubeHint();
  BlockAllTouches(true);
  MediaPlayer* media = MakeWordsServices::Media;
  // Silences what is still being said, such as a hint's word, so that it does not run into the
  // line below.
  if (media) media->StopAllSounds();
  Cube3D* wrong = _cubesManager->GetLeftmostUnansweredCube();
  if (wrong && media) {
    const std::vector<std::string> line{SoundName::MakeWordsLookingForLetter,
                                        SoundName::SharedSoundsPrefix + _cubesManager->GetCorrectAnswerForCube(*wrong)};
    media->PlaySoundsLine(TimeSpan::FromSeconds(WrongAnswerVoiceDelaySeconds), TimeSpan::Zero(), line);
    // Adds up when the line ends: a delay of 0.5 s with voices of 1.5 s and 0.5 s gives 2.5 s. The
    // gap passed to PlaySoundsLine is zero, so nothing is added between the voices.
    double seconds = WrongAnswerVoiceDelaySeconds;
    for (const std::string& voice : line) seconds += media->GetSoundDuration(voice).TotalSeconds();
    // OnTapSubmitAnswer compares the row with this and ignores the same answer until the line is
    // over.
    _missingSaidFor = ShownFaces();
    StartRoutine(ForgetMissingAfter(seconds, ++_missingLines));
  }
  // At most one timer runs, so an earlier tick cannot open the touches too soon.
  DestroyWrongAnswerTimer();
  auto* timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromSeconds(WrongAnswerTimerSeconds);
  timer->IsLooped = false;
  timer->DestroyOnDisable = true;
  _wrongAnswerTimer = timer;
  engine::Handle<Cube3D> cube(wrong);
  engine::Handle<MakeWordsPage> self(this);
  timer->Tick += [self, cube](engine::Component* sender) {
    // The timer removes itself first, even when the page is already gone.
    sender->GetScene()->Destroy(sender);
    if (!self) return;
    self->_wrongAnswerTimer.Reset();
    // With a single hidden letter there is no choice of cube to point out, so the pulse is kept
    // for two or more. The handle is tested because the row may have been replaced since.
    if (self->TasksManager->GetUnknownLetters() > 1 && cube) cube->SetScaleAnimation(2);
    // The hint was stopped above; it comes back here only for a child who has not turned a cube
    // yet.
    if (self->_neverRotatedCube) self->StartCubeHint(CubeHintLaterSeconds);
    // Touches follow this timer and not the end of the voice, so the child may turn cubes while
    // the line is still playing.
    self->BlockAllTouches(false);
  };
  timer->Begin();
}

void MakeWordsPage::DestroyWrongAnswerTimer() {
  if (DispatcherTimer* timer = _wrongAnswerTimer.Get()) timer->GetScene()->Destroy(timer);
  _wrongAnswerTimer.Reset();
}

void MakeWordsPage::RegisterType(engine::TypeRegistry& registry) {
  // The field named TasksManager fills TasksManagerName, a name and not the manager itself;
  // InitPage creates the manager from it.
  registry.RegisterComponent<MakeWordsPage, RewardablePageBase>("MakeWordsPage")
      .Field("InitScreenSize", &MakeWordsPage::InitScreenSize)
      .Field("InitScale", &MakeWordsPage::InitScale)
      .Field("Cube3DTemplate", &MakeWordsPage::Cube3DTemplate)
      .Field("CubesAtlas", &MakeWordsPage::CubesAtlas)
      .Field("Canvas", &MakeWordsPage::Canvas)
      .Field("CubeContainerWidget", &MakeWordsPage::CubeContainerWidget)
      .Field("SubmitButton", &MakeWordsPage::SubmitButton)
      .Field("Camera3D", &MakeWordsPage::Camera3D)
      .Field("TapHandHint", &MakeWordsPage::TapHandHint)
      .Field("CubeSwipeHintHand", &MakeWordsPage::CubeSwipeHintHand)
      .Field("TasksManager", &MakeWordsPage::TasksManagerName)
      .Field("ExerciseWords", &MakeWordsPage::ExerciseWords)
      .Field("ExerciseHiddenLetters", &MakeWordsPage::ExerciseHiddenLetters);
}
