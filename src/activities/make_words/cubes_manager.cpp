/*
 * Builds a row of letter cubes for a word task, checks the letters they show against the answers
 * and plays the closing sequence of a solved task. SetTask has to come before AttachCubes, which
 * creates one cube per entry of the stored task and passes on their turn events. The answer checks
 * pair cubes and task entries by index, and a cube's answer is whatever its visible face says. The
 * cubes are kept as handles, which are checked before use, since the scene may destroy the
 * objects.
 */
#include "activities/make_words/cubes_manager.h"

#include <cmath>
#include <memory>

#include "activities/make_words/cube3d.h"
#include "activities/make_words/make_words_services.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/widget.h"
#include "media/media_player.h"
#include "media/sound_name.h"

CubesManager::CubesManager(engine::TemplateRef cube3DTemplate) : _cube3DTemplate(std::move(cube3DTemplate)) {}

std::vector<float> CubesManager::CubeCentersX(float containerWidth, int count) {
  std::vector<float> xs;
  // The row is `count` cubes with gaps of half a cube, 1.5 * count - 0.5 sizes in all. If the size
  // were 100, three cubes in a width of 1000 would take 400 and leave 600, putting the first
  // centre at 300 + 50 = 350.
  const float free = containerWidth - CubeSizeInScale * (1.5f * static_cast<float>(count) - 0.5f);
  const float first = std::trunc(free) * 0.5f + CubeSizeInScale * 0.5f;
  for (int i = 0; i < count; ++i) xs.push_back(first + CubeStep * static_cast<float>(i));
  return xs;
}

// Changes the stored task alone; the cubes on screen still belong to the old one until AttachCubes
// runs.
void CubesManager::SetTask(const MakeWordTask& task) {
  _makeWordCubes = task.Cubes;
  _cubesCount = static_cast<int>(_makeWordCubes.size());
  _word = task.Word;
}

void CubesManager::DestroyOldCubes() {
  for (auto& cube : _cubes3D)
    if (Cube3D* c = cube.Get()) c->GetScene()->Destroy(c->Owner());
  _cubes3D.clear();
}

void CubesManager::AttachCubes(engine::Widget* cubesParent, int countUnknownLetters) {
  // Done before the container is checked, so a failed call leaves no old cubes behind.
  DestroyOldCubes();
  if (!cubesParent) {
    engine::LogError("CubesManager::AttachCubes: no container");
    return;
  }
  const float width = static_cast<float>(cubesParent->Width());
  const std::vector<float> xs = CubeCentersX(width, _cubesCount);
  for (int i = 0; i < _cubesCount; ++i) {
    const MakeWordCube& letters = _makeWordCubes[static_cast<size_t>(i)];
    engine::SceneObject* object = _cube3DTemplate.Instantiate(cubesParent->Owner());
    Cube3D* cube = object ? object->GetComponent<Cube3D>() : nullptr;
    if (!cube) {
      engine::LogError("CubesManager::AttachCubes: the cube template has no Cube3D");
      if (object) object->GetScene()->Destroy(object);
      continue;
    }
    object->SetName("Cube" + std::to_string(i));
    object->SetLayerRecursively(engine::layers::Object3D);
    object->SetLocalScale(glm::vec3(CubeSizeInScale));
    // Laid out from the container's left edge; the container's origin is its centre.
    object->SetLocalPosition(glm::vec3(xs[static_cast<size_t>(i)] - width * 0.5f, 0.0f, CubeSizeInScale * 0.5f));
    // The unknown letters are the leftmost ones: with a count of 2, cubes 0 and 1 can be turned
    // and start on the "unknown" sprite. The rest stand fixed with their answer in front, so they
    // count as answered from the start.
    const bool hidden = i + 1 <= countUnknownLetters;
    cube->RotationEnabled = hidden;
    cube->SetFaces({{Cube3D::LeftFace, std::string(1, letters.Left)},
                    {Cube3D::RightFace, std::string(1, letters.Right)},
                    {Cube3D::BackFace, std::string(1, letters.Back)},
                    {Cube3D::TopFace, Cube3D::BlankSprite},
                    {Cube3D::BottomFace, Cube3D::BlankSprite},
                    {Cube3D::FrontFace, hidden ? std::string(Cube3D::UnknownSprite) : std::string(1, letters.Answer)}});
    cube->ClickOnCube += [](Cube3D& clicked) {
      const std::string letter = clicked.VisibleFaceString();
      // Letters have one-character sprite names. The "unknown" sprite and a cube between faces,
      // whose name is empty, make no sound.
      if (letter.size() != 1) return;
      if (MediaPlayer* media = MakeWordsServices::Media) media->PlaySound(SoundName::SharedSoundsPrefix + letter, true);
    };
    // Captures this manager itself, so it has to live as long as its cubes can turn.
    cube->CubeRotated += [this](Cube3D&) { CubeRotated.Raise(); };
    _cubes3D.emplace_back(cube);
  }
}

bool CubesManager::StillPulsing(const Cube3D* cube) const {
  // By the list, not the pointer: a cube destroyed meanwhile is not read.
  for (const auto& handle : _cubes3D)
    if (handle.Get() == cube) return cube->IsPulsing();
  return false;
}

int CubesManager::IndexOf(const Cube3D& cube) const {
  for (size_t i = 0; i < _cubes3D.size(); ++i)
    if (_cubes3D[i].Get() == &cube) return static_cast<int>(i);
  return -1;
}

// A cube between faces gives an empty name and so counts as unanswered. The result is null when
// all answers match, but also when there are no cubes.
Cube3D* CubesManager::GetLeftmostUnansweredCube() const {
  for (size_t i = 0; i < _cubes3D.size() && i < _makeWordCubes.size(); ++i) {
    Cube3D* cube = _cubes3D[i].Get();
    if (cube && cube->VisibleFaceString() != std::string(1, _makeWordCubes[i].Answer)) return cube;
  }
  return nullptr;
}

std::string CubesManager::GetCorrectAnswerForCube(const Cube3D& cube) const {
  const int i = IndexOf(cube);
  if (i < 0 || i >= static_cast<int>(_makeWordCubes.size())) return {};
  return std::string(1, _makeWordCubes[static_cast<size_t>(i)].Answer);
}

bool CubesManager::IsTaskSolved() const {
  // Needed because an empty row has no unanswered cube either and would pass as solved.
  if (_cubes3D.empty()) return false;
  return GetLeftmostUnansweredCube() == nullptr;
}

bool CubesManager::AnyCubeTurning() const {
  for (const auto& cube : _cubes3D)
    if (cube && cube->IsTurning()) return true;
  return false;
}

// A cube held at this moment is let go and may begin its turn to the nearest face, so
// AnyCubeTurning can be true after this call.
void CubesManager::DisableTouchOfCubes() {
  for (const auto& cube : _cubes3D)
    if (cube) cube->SetTouchEnabled(false);
}

void CubesManager::EnableTouchOfCubes() {
  for (const auto& cube : _cubes3D)
    if (cube) cube->SetTouchEnabled(true);
}

// Ends pulses alone; turns, wobbles and drags go on. SettleAllCubes ends those as well.
void CubesManager::StopAllAnimations() {
  for (const auto& cube : _cubes3D)
    if (cube) cube->CancelTweenScaleAnimation();
}

void CubesManager::SettleAllCubes() {
  for (const auto& cube : _cubes3D)
    if (cube) cube->SettleAnimations();
}

engine::Routine CubesManager::AnimateSolvedTask(std::function<void()> onCompleteAnimation) {
  MediaPlayer* media = MakeWordsServices::Media;
  if (media) media->StopAllSounds();
  // A pulse left from a wrong answer would otherwise end inside this sequence.
  StopAllAnimations();
  _cubeIndex = -1;
  // A copy, because the list may be cleared or refilled while this routine waits, which would
  // break a loop over it.
  const std::vector<engine::Handle<Cube3D>> cubes = _cubes3D;
  for (const auto& handle : cubes) {
    _cubeIndex += 1;
    Cube3D* cube = handle.Get();
    if (!cube) continue;
    const std::string letter = cube->VisibleFaceString();
    if (media && letter.size() == 1)
      media->DeferredSoundPlay(SoundName::SharedSoundsPrefix + letter, LetterSoundDelayMs, false);
    cube->SetScaleAnimation(1);
    Cube3D* pulsing = handle.Get();
    // One cube at a time: the next letter starts when this pulse is over. StillPulsing is also
    // false once the cube has left the list, so replacing the cubes cannot leave the routine stuck
    // here.
    co_await engine::Until([this, pulsing] { return !StillPulsing(pulsing); });
  }
  _lastPraise = std::string(SoundName::ComplementsPrefix) + std::to_string(engine::Random::Range(1, ComplementsCount + 1));
  if (media) {
    // Only plain captures in the waits: the compiler we build with destroys a closure inside
    // co_await twice. The line dies with the page's media (Clear), before this manager.
    const int said = _finalesSaid;
    // Says the whole word, then the praise. The counter was read before this call, so the wait
    // below ends even if the callback runs at once.
    media->PlaySoundsLine(TimeSpan::Zero(), [this] { _finalesSaid += 1; },
                          {SoundName::SharedWordsPrefix + _word, _lastPraise});
    co_await engine::Until([this, said] { return _finalesSaid != said; });
  }
  // Without a media player the spoken line is skipped and this follows the last pulse directly.
  if (onCompleteAnimation) onCompleteAnimation();
}
