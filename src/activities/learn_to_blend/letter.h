#pragma once
// A letter tile of the bridge: it shows its letter's picture, normal or lit. At most one tile of
// the game is lit at a time; a lit tile goes back to normal after HighlightMilliseconds (its own
// timer), when another tile lights, or when Gusto has walked past it. A tap lights it and says
// the letter's sound.
//
// Pictures: "Images/Letters/letter_<l>_al" and "..._hl_al", loaded when the letter is set and
// released by UnloadTextures. The sound: "shared/sounds/sound_<l>", by the small letter.
#include <string>

#include <glm/glm.hpp>

#include "activities/learn_to_blend/playable_component.h"
#include "engine/handle.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_texture.h"
#include "engine/ui/widget.h"
#include "timing/dispatcher_timer.h"

class Letter : public PlayableComponent {
 public:
  static constexpr const char* ImagePath = "Images/Letters/letter_";
  static constexpr const char* StateNormalSuffix = "_al";
  static constexpr const char* StateHightlightSuffix = "_hl_al";
  static constexpr int HighlightMilliseconds = 700;

  // The letter widget's width and height, as every tile last saw it (the tiles share one size).
  static inline glm::vec2 Frame{0.0f};
  // The lit tile, or null.
  static Letter* HightlightedLetter() { return _hightlighedLetter.Get(); }

  const char* TypeName() const override { return "Letter"; }

  // The tile behind the letter (optional) and the letter's picture.
  engine::Handle<engine::Widget> BackgroundWidget;
  engine::Handle<engine::UiTexture> LetterWidget;
  // A press lights the tile and says its sound.
  bool HightlightWhenPress = true;

  const std::string& LetterName() const { return _letterName; }
  // Loads the new letter's two pictures and shows it normal.
  void SetLetterName(const std::string& name);

  // Lights this tile (putting out the lit one) for HighlightMilliseconds; says its sound when asked.
  void HightlightLetterAndSay(bool sayLetter);
  void Dehightlight();
  bool IsHightlighted() const { return HightlightedLetter() == this; }
  // Hands both pictures back to the loader; the tile shows nothing until a letter is set again.
  void UnloadTextures();

  DispatcherTimer* Timer() const { return _timer.Get(); }
  // The sound a tap says.
  std::string LetterSound() const;

  static void RegisterType(engine::TypeRegistry& registry);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnPress(bool pressed) override;

 private:
  void Show(const engine::TexturePtr& texture);

  static inline engine::Handle<Letter> _hightlighedLetter;

  std::string _letterName;
  engine::TexturePtr _letterStateNormalTexture;
  engine::TexturePtr _letterStateHightlightTexture;
  engine::Handle<DispatcherTimer> _timer;
};
