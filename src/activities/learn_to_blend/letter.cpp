/*
 * Swaps a tile between its normal and lit pictures and keeps the one lit tile in a handle shared
 * by the class. Lighting puts out the previous tile, changes the picture, may play the sound and
 * starts a one-shot timer whose tick leads back to Dehightlight. The pictures come from the
 * resource loader: SetLetterName loads the pair, and Release hands them back.
 */
#include "activities/learn_to_blend/letter.h"

#include <cctype>

#include "activities/learn_to_blend/learn_to_blend_services.h"
#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/serialize/type_registry.h"
#include "media/media_player.h"
#include "media/sound_name.h"
#include "resources/resources_loader_base.h"

namespace {

engine::TexturePtr LoadPicture(const std::string& path) {
  engine::TexturePtr texture = ResourcesLoaderBase::Current().Load<engine::Texture>(path);
  if (!texture) engine::LogError("Letter: missing picture " + path);
  return texture;
}

// Also used on pictures never loaded or already released: an empty pointer skips the loader.
void Release(engine::TexturePtr& texture) {
  if (texture) ResourcesLoaderBase::Current().Unload(Asset(texture));
  texture.reset();
}

}  // namespace

void Letter::OnCreate() {
  PlayableComponent::OnCreate();
  DispatcherTimer* timer = Owner()->GetComponent<DispatcherTimer>();
  if (!timer) timer = Owner()->AddComponent<DispatcherTimer>();
  timer->Interval = TimeSpan::FromMilliseconds(HighlightMilliseconds);
  timer->IsLooped = false;
  // The tick captures a handle and tests it, so a tick that outlives the tile does nothing.
  engine::Handle<Letter> self(this);
  timer->Tick += [self](engine::Component*) {
    if (self) self->Dehightlight();
  };
  _timer = timer;
}

void Letter::OnUpdate() {
  PlayableComponent::OnUpdate();
  if (const engine::UiTexture* widget = LetterWidget.Get()) Frame = glm::vec2(widget->Width(), widget->Height());
}

void Letter::OnDisable() {
  // A tile that leaves the screen lit would stay the lit one.
  if (IsHightlighted()) Dehightlight();
  PlayableComponent::OnDisable();
}

void Letter::SetLetterName(const std::string& name) {
  _letterName = name;
  ResourcesLoaderBase::Current().UnloadUnusedAssets();
  Release(_letterStateHightlightTexture);
  Release(_letterStateNormalTexture);
  // An empty name leaves both pictures null, so the tile goes blank.
  if (!name.empty()) {
    _letterStateHightlightTexture = LoadPicture(ImagePath + name + StateHightlightSuffix);
    _letterStateNormalTexture = LoadPicture(ImagePath + name + StateNormalSuffix);
  }
  // Besides showing the new normal picture, this ends a highlight still running for the previous
  // letter.
  Dehightlight();
}

std::string Letter::LetterSound() const {
  std::string small = _letterName;
  // std::tolower is undefined for negative char values, hence the cast to unsigned char.
  for (char& c : small) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return SoundName::SharedSoundsPrefix + small;
}

void Letter::HightlightLetterAndSay(bool sayLetter) {
  // Has to precede the next assignment: once the handle is overwritten the old tile can't be found
  // here and would stay lit until its own timer ticks.
  if (Letter* lit = HightlightedLetter(); lit && lit != this) lit->Dehightlight();
  _hightlighedLetter = this;
  Show(_letterStateHightlightTexture);
  if (sayLetter && !_letterName.empty())
    if (MediaPlayer* media = LearnToBlendServices::Media) media->PlaySound(LetterSound(), true);
  if (DispatcherTimer* timer = _timer.Get()) timer->Begin();
}

void Letter::Dehightlight() {
  if (DispatcherTimer* timer = _timer.Get()) timer->Stop();
  Show(_letterStateNormalTexture);
  // Tiles that are not lit come here too, from SetLetterName for instance, and must not clear the
  // handle while another tile is lit.
  if (IsHightlighted()) _hightlighedLetter.Reset();
}

// The letter name is kept, so LetterSound still answers afterwards. The widget lets go of its
// picture before the loader takes both back.
void Letter::UnloadTextures() {
  if (IsHightlighted()) _hightlighedLetter.Reset();
  if (DispatcherTimer* timer = _timer.Get()) timer->Stop();
  Show(nullptr);
  Release(_letterStateHightlightTexture);
  Release(_letterStateNormalTexture);
}

void Letter::Show(const engine::TexturePtr& texture) {
  if (engine::UiTexture* widget = LetterWidget.Get()) widget->SetTexture(texture);
}

void Letter::OnPress(bool pressed) {
  if (pressed && HightlightWhenPress) HightlightLetterAndSay(true);
}

void Letter::RegisterType(engine::TypeRegistry& registry) {
  // LetterName is registered through its setter, so setting the field also loads the pictures.
  registry.RegisterComponent<Letter, PlayableComponent>("Letter")
      .Field("BackgroundWidget", &Letter::BackgroundWidget)
      .Field("LetterWidget", &Letter::LetterWidget)
      .Field("HightlightWhenPress", &Letter::HightlightWhenPress)
      .Field("LetterName", [](const Letter& l) { return l.LetterName(); },
             [](Letter& l, const std::string& name) { l.SetLetterName(name); });
}
