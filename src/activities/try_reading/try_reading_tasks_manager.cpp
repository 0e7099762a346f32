/*
 * Picks the animal for each word index and the animals that share the corners with it. Init comes
 * first: it fills TasksAnimals, which the later steps draw from, and returns false when there is
 * nothing to play. GetAnimal then gives the animal to find, and GetCurrentAnimals mixes it with
 * distractors from that list. The second manager keeps this path but works from the host's names,
 * so the index has no effect there.
 */
#include "activities/try_reading/try_reading_tasks_manager.h"

#include <algorithm>
#include <climits>
#include <set>

#include "activities/common/passed_levels_counter.h"
#include "activities/try_reading/orbisto_try_reading_tasks_manager.h"
#include "engine/log.h"
#include "ui_kit/list_extended_methods.h"

namespace {

std::optional<SkateAnimal> FindAnimal(const std::string& name) {
  for (const SkateAnimal& animal : ListWords::Animals())
    if (animal.Name() == name) return animal;
  return std::nullopt;
}

}  // namespace

// ---- TryReadingTasksManager

int TryReadingTasksManager::RoundCount() { return activity_tasks::TryReading.roundCount; }
int TryReadingTasksManager::GetPassedLevelsCount() { return activity_tasks::TryReading.counter.Load(); }
void TryReadingTasksManager::SavePassedLevelsCount(int levelsCount) {
  activity_tasks::TryReading.counter.Save(levelsCount);
}

bool TryReadingTasksManager::Init(int storedWordIndex) {
  TasksAnimals = ListWords::Animals();
  // The shuffled order is not stored, so resuming in a later pass draws a fresh one: with 11
  // animals, a stored 14 shuffles here and a stored 10 keeps list order.
  if (storedWordIndex >= static_cast<int>(TasksAnimals.size())) ListExtendedMethods::Shuffle(TasksAnimals);
  return !TasksAnimals.empty();
}

std::optional<SkateAnimal> TryReadingTasksManager::GetAnimal(int index) {
  // A stored index can be anything; a negative one would make the remainder negative.
  index = std::max(index, 0);
  const int n = static_cast<int>(ListWords::Animals().size());
  if (n == 0) return std::nullopt;
  if (index < n) TasksAnimals = ListWords::Animals();
  if (static_cast<int>(TasksAnimals.size()) != n) TasksAnimals = ListWords::Animals();
  // Shuffling just at a multiple of n keeps one order for the whole pass: with n = 11, index 11
  // shuffles and takes slot 0, then index 14 takes slot 3 of that order.
  if (index > 0 && index % n == 0) ListExtendedMethods::Shuffle(TasksAnimals);
  return TasksAnimals[static_cast<size_t>(index % n)];
}

std::vector<SkateAnimal> TryReadingTasksManager::GetIncorrectAnimals(const SkateAnimal& currentAnimal) {
  std::vector<SkateAnimal> others;
  for (const SkateAnimal& animal : TasksAnimals)
    if (animal.Name() != currentAnimal.Name()) others.push_back(animal);
  ListExtendedMethods::Shuffle(others);
  // Cutting the tail after the shuffle leaves a random three; a shorter list stays whole.
  if (others.size() > static_cast<size_t>(DistractorsCount)) others.erase(others.begin() + DistractorsCount, others.end());
  return others;
}

std::vector<SkateAnimal> TryReadingTasksManager::GetCurrentAnimals(const SkateAnimal& currentAnimal) {
  std::vector<SkateAnimal> answers{currentAnimal};
  for (SkateAnimal& other : GetIncorrectAnimals(currentAnimal)) answers.push_back(std::move(other));
  ListExtendedMethods::Shuffle(answers);
  return answers;
}

// INT_MAX - 1 already wraps, so the addition can't overflow; a negative index also gives 0.
int TryReadingTasksManager::NextWordIndex(int index) { return index >= INT_MAX - 1 || index < 0 ? 0 : index + 1; }

// ---- OrbistoTryReadingTasksManager

bool OrbistoTryReadingTasksManager::Init(int) {
  TasksAnimals.clear();
  _correct = FindAnimal(CorrectAnswer);
  if (!_correct) {
    engine::LogError("OrbistoTryReadingTasksManager: the host's animal '" + CorrectAnswer + "' is not one of ours");
    return false;
  }
  // Holds accepted names only. With pig to find, the names ant, ant, bat, cat lose the second ant
  // and still make three; ant, ant, bat leave two, and Init fails below.
  std::set<std::string> seen;
  for (const std::string& name : IncorrectAnswers) {
    std::string why;
    if (name == CorrectAnswer)
      why = "is the animal to find";
    else if (seen.contains(name))
      why = "is named twice";
    else if (!FindAnimal(name))
      why = "is not one of ours";
    if (!why.empty()) {
      engine::LogWarning("OrbistoTryReadingTasksManager: dropped the distractor '" + name + "': it " + why);
      continue;
    }
    seen.insert(name);
  }
  // In list order, as the corners have always been drawn from.
  for (const SkateAnimal& animal : ListWords::Animals())
    if (seen.contains(animal.Name())) TasksAnimals.push_back(animal);
  if (static_cast<int>(TasksAnimals.size()) < DistractorsCount) {
    engine::LogError("OrbistoTryReadingTasksManager: " + std::to_string(TasksAnimals.size()) +
                     " distractors for '" + CorrectAnswer + "'; the corners need " +
                     std::to_string(DistractorsCount));
    return false;
  }
  return true;
}

std::optional<SkateAnimal> OrbistoTryReadingTasksManager::GetAnimal(int) { return _correct; }

void RegisterTryReadingTasksManagers() {
  static bool done = false;
  if (done) return;
  done = true;
  TasksManagerBase::Register(TryReadingTasksManager::Name, [] { return std::make_shared<TryReadingTasksManager>(); });
  TasksManagerBase::Register(OrbistoTryReadingTasksManager::Name,
                             [] { return std::make_shared<OrbistoTryReadingTasksManager>(); });
}
