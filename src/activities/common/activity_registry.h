#pragma once
// What makes an activity part of the game. Each activity folder has one registration function
// that adds one ActivityRegistration here; the composition root calls those functions once, in
// one list. Everything else that must know the activities (the scene types, the rewards
// relations, the content build, the services handed to the activities at start-up) reads it from
// this registry, so a new activity changes no shared file.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "activities/common/required_content.h"

namespace engine {
class TypeRegistry;
}
class OptionsProvider;
class MediaPlayer;

// What the running application hands to the activities once it exists. Any may be unset (tests).
struct ActivityServices {
  OptionsProvider* Options = nullptr;
  MediaPlayer* Media = nullptr;
  // The built resources folder, where data files are read from.
  std::string ResourcesFolder;

  bool operator==(const ActivityServices&) const = default;
};

// The voices, effects and pictures only this activity asks for by name, beyond the shared sound
// catalogue and the word lists (which RequiredContent walks for every activity).
struct ActivityContent {
  std::vector<RequiredVoice> Voices;     // relative to "Sounds/"
  std::vector<std::string> Effects;      // relative to "Sounds/SoundEffects/"
  std::vector<RequiredSprite> Sprites;   // atlas sprites switched by name
  std::vector<std::string> Pictures;     // relative to the resources folder ("Images/...")
};

struct ActivityRegistration {
  // The registered type name of the activity's page ("RocketPage"): the key of the rewards
  // relations, as the page reports it through ActivityType().
  std::string PageType;
  // The toy parts it gives, in turn: the first one the current toy lacks.
  std::vector<std::string> RewardParts;
  // Registers the scene component types and the tasks managers by name. May be empty.
  std::function<void(engine::TypeRegistry&)> RegisterTypes;
  ActivityContent Content;
  // Receives the application's services at start-up, and empty services when that application
  // goes. May be empty.
  std::function<void(const ActivityServices&)> SetServices;
};

class ActivityRegistry {
 public:
  // The game's one registry.
  static ActivityRegistry& Instance();

  // False, with a log line, for an empty or already registered page type: the first one stays.
  bool Add(ActivityRegistration registration);
  // Takes an activity out again (tests); its types stay known to the type registries it taught.
  bool Remove(std::string_view pageType);
  // Null for an unknown page type.
  const ActivityRegistration* Find(std::string_view pageType) const;
  const std::vector<ActivityRegistration>& All() const { return _activities; }

  // Every activity's scene types; a type registry learns each activity's types once.
  void RegisterTypes(engine::TypeRegistry& types);
  // Hands the services to every activity and remembers them.
  void SetServices(const ActivityServices& services);
  // Takes the services back, unless others were handed over since (a newer application).
  void ClearServices(const ActivityServices& services);
  const ActivityServices& Services() const { return _services; }

 private:
  void Teach(const ActivityRegistration& activity, engine::TypeRegistry& types);
  std::vector<ActivityRegistration> _activities;
  std::vector<engine::TypeRegistry*> _typesServed;
  std::set<std::pair<std::string, const engine::TypeRegistry*>> _taught;
  ActivityServices _services;
};
