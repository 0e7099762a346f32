#pragma once
// The try-reading activity run as a host application's exercise: the host names the animal to find
// and the distractors; levels are not stored, and the one animal completes the exercise.
//
// The host's names are checked when the manager starts: unknown names, repeats and the right
// animal among the distractors are dropped (logged). An unknown right animal, or fewer than three
// distractors left, refuses the activity: four corners need four different animals.
#include <string>
#include <vector>

#include "activities/common/orbisto_tasks_manager.h"
#include "activities/try_reading/try_reading_tasks_manager.h"

class OrbistoTryReadingTasksManager : public OrbistoTasksManager<TryReadingTasksManager> {
 public:
  static constexpr const char* Name = "OrbistoTryReadingTasksManager";

  std::string CorrectAnswer = "pig";
  std::vector<std::string> IncorrectAnswers{"ant", "bat", "cat"};

  int RoundCount() override { return 1; }
  bool Init(int storedWordIndex) override;
  // Always the right animal, whatever the index.
  std::optional<SkateAnimal> GetAnimal(int index) override;

 private:
  std::optional<SkateAnimal> _correct;
};
