#pragma once
// The row of letter cubes of one word: laid out in the container from its left edge, centred; the
// leftmost `countUnknownLetters` show a question face and turn; the others show their letter.
// It tells whether the word is spelled, and plays the solved word: each cube sounds its letter
// and pulses, left to right, then the word and a praise.
#include <functional>
#include <string>
#include <vector>

#include "activities/common/list_words.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/serialize/template_ref.h"

namespace engine {
class SceneObject;
class Widget;
}  // namespace engine
class Cube3D;

class CubesManager {
 public:
  static constexpr int ComplementsCount = 18;
  // The cube's edge and its gap, in container units.
  static constexpr float CubeSizeInScale = 117.0f;
  static constexpr float CubeStep = 175.5f;
  static constexpr int LetterSoundDelayMs = 200;

  explicit CubesManager(engine::TemplateRef cube3DTemplate);

  // The centre x of each of `count` cubes, from the left edge of a container this wide.
  static std::vector<float> CubeCentersX(float containerWidth, int count);

  void SetTask(const MakeWordTask& task);
  const std::string& Word() const { return _word; }
  const std::vector<MakeWordCube>& MakeWordCubes() const { return _makeWordCubes; }

  // Replaces the cubes by the task's, in the container (its object is their parent).
  void AttachCubes(engine::Widget* cubesParent, int countUnknownLetters);
  void DestroyOldCubes();

  // Null when every cube shows its answer.
  Cube3D* GetLeftmostUnansweredCube() const;
  std::string GetCorrectAnswerForCube(const Cube3D& cube) const;
  bool IsTaskSolved() const;
  // Some cube is turning or wobbling.
  bool AnyCubeTurning() const;
  void DisableTouchOfCubes();
  void EnableTouchOfCubes();
  // Every pulse stopped at scale one.
  void StopAllAnimations();
  // Every turn, wobble and pulse ended where it was going.
  void SettleAllCubes();

  // The solved word, as a routine of the page: the pulses left over from a wrong answer stop
  // first, each cube then sounds and pulses once after the one before, and onCompleteAnimation
  // runs once after the word and the praise.
  engine::Routine AnimateSolvedTask(std::function<void()> onCompleteAnimation);

  const std::vector<engine::Handle<Cube3D>>& Cubes() const { return _cubes3D; }
  // The praise the last solved word said.
  const std::string& LastPraise() const { return _lastPraise; }

  // Raised whenever any cube finishes a turn.
  engine::Event<> CubeRotated;

 private:
  int IndexOf(const Cube3D& cube) const;
  bool StillPulsing(const Cube3D* cube) const;

  engine::TemplateRef _cube3DTemplate;
  std::vector<engine::Handle<Cube3D>> _cubes3D;
  int _cubeIndex = -1;
  std::vector<MakeWordCube> _makeWordCubes;
  int _cubesCount = 0;
  std::string _word;
  std::string _lastPraise;
  int _finalesSaid = 0;
};
