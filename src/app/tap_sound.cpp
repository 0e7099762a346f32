#include "app/tap_sound.h"

#include <string>

#include "app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "media/media_player.h"
#include "media/sound_name.h"

namespace {
constexpr const char* TapSourceName = "Tap Sound";
}

void PlayTapSound() {
  auto& player = Application::MediaPlayer;
  engine::SceneObject* root = player ? player->Root() : nullptr;
  if (!root) return;
  // A source of its own beside the player's effects: the page a tap opens stops those on arrival,
  // and the tap that opened it must still be heard.
  engine::SceneObject* host = root->Find(TapSourceName);
  if (!host) host = root->GetScene()->CreateObject(TapSourceName, root);
  auto* source = host->GetComponent<engine::AudioSource>();
  if (!source) {
    auto* audio = root->GetScene()->GetSystem<engine::AudioSystem>();
    if (!audio) return;
    source = host->AddComponent<engine::AudioSource>();
    source->SetClip(audio->LoadClip(std::string("Sounds/SoundEffects/") + SoundName::ClickEffect));
  }
  source->Play();
}
