/*
 * Spells a name by giving the first tiles a letter each, hiding the rest and placing them in a row
 * by the widths of their widgets. Animal has to be set before ShowLayout; without it the tiles
 * stay as they were and only the corners fade in. A change of touch status reaches the tiles here
 * and the corners through the base class.
 */
#include "activities/try_reading/heads_layout.h"

#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"

std::vector<float> HeadsLayout::LetterCentres(const std::vector<int>& widths) {
  float total = 0.0f;
  for (int w : widths) total += static_cast<float>(w);
  std::vector<float> centres;
  float s = 0.0f;
  for (size_t i = 0; i < widths.size(); ++i) {
    // Neighbouring centres are half of both widths apart. Widths 100, 100 and 60 total 260, so s
    // runs 50, 150, 230 and the centres are -80, 20 and 100.
    s += i == 0 ? 0.5f * static_cast<float>(widths[i]) : 0.5f * static_cast<float>(widths[i - 1] + widths[i]);
    centres.push_back(s - total / 2.0f);
  }
  return centres;
}

void HeadsLayout::SetCorners(const std::vector<SkateAnimal>& animals) {
  if (::CornersManager* corners = CornersManager.Get()) corners->SetCorners(animals, false);
}

void HeadsLayout::ShowLayout() {
  if (Animal) LayOutName(Animal->Name());
  ShowCorners();
}

void HeadsLayout::LayOutName(const std::string& name) {
  // Our tiles are square and Andika's m and w fit them, so every tile takes the room it is drawn
  // with; a wider tile would only need a wider widget here.
  std::vector<Letter*> tiles;
  std::vector<int> widths;
  for (size_t i = 0; i < Letters.size(); ++i) {
    Letter* tile = Letters[i].Get();
    if (!tile) continue;
    const bool used = i < name.size();
    tile->Owner()->SetActive(used);
    if (!used) continue;
    tiles.push_back(tile);
    const engine::UiTexture* widget = tile->LetterWidget.Get();
    // A tile without a widget takes no room, so its neighbours close up around it.
    widths.push_back(widget ? widget->Width() : 0);
  }
  const std::vector<float> centres = LetterCentres(widths);
  for (size_t i = 0; i < tiles.size(); ++i) {
    Letter* tile = tiles[i];
    const glm::vec3 p = tile->Owner()->LocalPosition();
    tile->Owner()->SetLocalPosition({centres[i], p.y, p.z});
    tile->SetLetterName(std::string(1, name[i]));
    tile->HightlightWhenPress = true;
  }
}

void HeadsLayout::SetTouchStatus(bool enableTouches) {
  for (const auto& tile : Letters)
    if (tile) tile->SetIsUserInteractionEnabled(enableTouches);
  TryReadingLayout::SetTouchStatus(enableTouches);
}

void HeadsLayout::UnloadLetterTextures() {
  for (const auto& tile : Letters)
    if (tile) tile->UnloadTextures();
}

// Tiles are used from the front of the list, so the first active one carries the first letter.
Letter* HeadsLayout::FirstLetter() const {
  for (const auto& tile : Letters)
    if (tile && tile->Owner()->ActiveInHierarchy()) return tile.Get();
  return nullptr;
}

void HeadsLayout::RegisterType(engine::TypeRegistry& registry) {
  registry.RegisterComponent<HeadsLayout, TryReadingLayout>("HeadsLayout").Field("Letters", &HeadsLayout::Letters);
}
