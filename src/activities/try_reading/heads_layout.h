#pragma once
// The first screen of an animal: its name spelled by letter tiles standing on the skateboard, and
// four heads in the corners. The tiles sit side by side with no gaps, the word centred.
#include <optional>
#include <string>
#include <vector>

#include "activities/learn_to_blend/letter.h"
#include "activities/try_reading/try_reading_layout.h"

class HeadsLayout : public TryReadingLayout {
 public:
  const char* TypeName() const override { return "HeadsLayout"; }

  // One tile per letter of the longest name; tiles beyond the name are hidden.
  std::vector<engine::Handle<Letter>> Letters;
  std::optional<SkateAnimal> Animal;

  void SetCorners(const std::vector<SkateAnimal>& animals) override;
  // Spells the animal's name and fades the heads in.
  void ShowLayout() override;
  void SetTouchStatus(bool enableTouches) override;
  void UnloadLetterTextures();
  // The first tile of the name, or null.
  Letter* FirstLetter() const;

  // The centres of tiles of these widths laid side by side, the row centred on 0.
  static std::vector<float> LetterCentres(const std::vector<int>& widths);

  static void RegisterType(engine::TypeRegistry& registry);

 private:
  void LayOutName(const std::string& name);
};
