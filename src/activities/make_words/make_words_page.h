#pragma once
// The make-words activity: a picture on a paper sheet and, below it, the letter cubes of its
// name, the leftmost ones hidden behind a question face. The child turns the hidden cubes to the
// right letters and presses submit. Right: every cube sounds its letter and pulses, the word and a
// praise are said, a star lights up and the sheet flips to the next picture (or the workshop
// opens at the end of a cycle). Wrong: Gusto says what he is looking for and the letter needed.
// A child who waits is shown the cube to turn, with the sheet's word, or the button, with its
// line, a few times on every sheet; a touch re-arms the wait.
//
// The cubes are 3D objects on their own layer, drawn by an orthographic camera fitted to the cube
// container, so they sit exactly where the interface has them and hands and scripts find them.
// When the tasks manager has nothing to play or the scene lacks a piece, the page refuses the
// activity (back to the page that opened it).
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "activities/common/repeat_hint.h"
#include "activities/common/rewardable_page_base.h"
#include "activities/make_words/canvas.h"
#include "activities/make_words/cubes_manager.h"
#include "activities/make_words/make_words_tasks_manager.h"
#include "engine/handle.h"
#include "engine/serialize/template_ref.h"

namespace engine {
class Camera;
class TouchBox;
class TypeRegistry;
class Widget;
}  // namespace engine
class TapHandHint;
class SwipeHandHint;
class DispatcherTimer;

class MakeWordsPage : public RewardablePageBase {
 public:
  static constexpr double IntroductionDelaySeconds = 0.5;
  static constexpr double WordAfterIntroductionSeconds = 0.5;
  static constexpr double WordAfterFlipSeconds = 0.7;
  static constexpr double CubeHintFirstSeconds = 3.0;
  static constexpr double CubeHintRegularSeconds = 8.0;
  static constexpr double CubeHintLaterSeconds = 8.0;
  static constexpr double CubeHintLengthSeconds = 2.0;
  static constexpr double OkHintSeconds = 10.0;
  static constexpr double FirstOkHintSeconds = 2.0;
  static constexpr double OkHintLengthSeconds = 4.0;
  static constexpr double OkHandMovingSeconds = 1.0;
  static constexpr int HintsMaxCount = 3;
  static constexpr const char* PressButtonVoice = "act3/act3_press_button";
  static constexpr double WrongAnswerVoiceDelaySeconds = 0.5;
  static constexpr double WrongAnswerTimerSeconds = 0.5;
  // Where the cube camera's viewport starts above the screen's bottom edge, as a part of its height.
  static constexpr float ViewportBottom = 0.02f;

  const char* TypeName() const override { return "MakeWordsPage"; }

  // ---- scene settings
  // The screen (in its pixels) the container's sizes were made for, and its scale there.
  glm::vec2 InitScreenSize{800.0f, 480.0f};
  float InitScale = 1.2f;
  engine::TemplateRef Cube3DTemplate;
  std::string CubesAtlas = "Atlases/cubes";
  engine::Handle<::Canvas> Canvas;
  engine::Handle<engine::Widget> CubeContainerWidget;
  engine::Handle<engine::TouchBox> SubmitButton;
  // Draws the cubes; a UiEventCamera beside it makes them touchable.
  engine::Handle<engine::Camera> Camera3D;
  engine::Handle<::TapHandHint> TapHandHint;
  engine::Handle<SwipeHandHint> CubeSwipeHintHand;
  std::string TasksManagerName = MakeWordsTasksManager::Name;
  // For the exercise manager: the words, and how many letters each hides (1 where not given).
  std::vector<std::string> ExerciseWords;
  std::vector<int> ExerciseHiddenLetters;

  std::shared_ptr<MakeWordsTasksManager> TasksManager;

  RewardablePageTasksManager* GetTasksManager() override { return TasksManager.get(); }
  void SetTasksManager(std::shared_ptr<TasksManagerBase> tasksManager) override;
  int GetRoundCount() override { return TasksManager ? TasksManager->GetPassedLevelsForReward() : 0; }
  bool RoundCountFollowsTasks() const override { return true; }

  void InitPage() override;
  void OnNavigatedTo(const PageArgs& arg) override;
  void OnNavigatedToCompleted() override;
  void OnNavigatedFrom() override;
  // Without a workshop page in the game: logged, and back to the page that opened the activity.
  void ShowAchievement() override;

  // ---- bound in the scene
  void OnTapTaskImage();
  void OnTapSubmitAnswer();

  // ---- state, for tests and the scene
  bool IsReady() const { return _ready; }
  CubesManager* Cubes() const { return _cubesManager.get(); }
  const MakeWordTask* CurrentTask() const { return _currentTask; }
  RepeatHint* CubeHint() const { return _repeatCubeHindHand.get(); }
  RepeatHint* OkHint() const { return _repeatOkHintHand.get(); }
  DispatcherTimer* WrongAnswerTimer() const { return _wrongAnswerTimer.Get(); }
  bool TouchesBlocked() const { return _touchesBlocked; }
  bool NeverRotatedCube() const { return _neverRotatedCube; }
  int WordsCompletedInRound() const { return _wordsCompletedInRound; }
  // How many times a solved word has ended its animation (the finale).
  int FinalesCount() const { return _finales; }

  // ---- layout rules, in the interface's units
  // The container's scale on a screen of this size.
  static float ContainerScale(glm::vec2 screenUi, glm::vec2 initScreenSize, float initScale);
  // The cube camera's normalised viewport for a container of this size (already scaled).
  static glm::vec4 CubeViewport(glm::vec2 containerUi, glm::vec2 screenUi);
  // Applies both to the scene; again whenever the screen changes size.
  void LayoutCubes();

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnUpdate() override;

 private:
  bool CheckScene() const;
  void GoBackToMenu(const std::string& why);
  void ShowTask(bool firstTime);
  void SayCurrentWord(double delaySeconds);
  void AskCurrentWord(double delaySeconds);
  // Each cube's face, left to right; a cube between faces shows none.
  std::string ShownFaces() const;
  void BlockAllTouches(bool value);
  void SetCubeCamera(bool enabled);
  void StartCubeHint(double firstIntervalSeconds);
  void StopCubeHint();
  TimeSpan ShowCubeHint();
  void StartOkHintHand();
  void StopOkHint();
  TimeSpan ShowOkHint();
  // Says a hint's line when the child may answer; how long it lasts.
  TimeSpan SayHint(const std::string& voice);
  void OnCubeRotated();
  void Judge();
  void OnSolved();
  void OnWrong();
  void FinalizeTask();
  void DestroyWrongAnswerTimer();
  engine::Routine Introduction();
  engine::Routine JudgeWhenStill();
  engine::Routine ForgetMissingAfter(double seconds, int line);

  std::unique_ptr<RepeatHint> _repeatOkHintHand;
  std::unique_ptr<RepeatHint> _repeatCubeHindHand;
  const MakeWordTask* _currentTask = nullptr;
  std::unique_ptr<CubesManager> _cubesManager;
  bool _firstOkHintHand = true;
  bool _firstCubeHintHand = true;
  bool _neverRotatedCube = true;
  int _wordsCompletedInRound = 0;

  engine::Handle<DispatcherTimer> _wrongAnswerTimer;
  engine::Handle<Cube3D> _hintedCube;
  bool _ready = false;
  bool _refused = false;
  bool _achievementDue = false;
  bool _judging = false;
  bool _touchesBlocked = false;
  int _finales = 0;
  int _introductionsSaid = 0;
  int _wordsAsked = 0;
  // The faces of the wrong answer whose "looking for" line is still being said; empty when none.
  std::string _missingSaidFor;
  int _missingLines = 0;
  glm::ivec2 _laidOutFor{0, 0};
};
