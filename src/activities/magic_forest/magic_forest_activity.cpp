/*
 * Describes the magic forest to the activity registry: its page type, reward part, component
 * types, media list and the hook that hands over the services. The content list is built at once
 * during registration, while type registration and service setup are passed as functions for the
 * registry's user to call.
 */
#include "activities/magic_forest/magic_forest_activity.h"

#include <string>

#include "activities/common/activity_registry.h"
#include "activities/magic_forest/areas.h"
#include "activities/magic_forest/cauldron.h"
#include "activities/magic_forest/firework_bursts.h"
#include "activities/magic_forest/magic_forest_page.h"
#include "activities/magic_forest/magic_forest_services.h"
#include "activities/magic_forest/magic_forest_tasks_manager.h"
#include "activities/magic_forest/pot.h"
#include "activities/magic_forest/rock.h"
#include "activities/magic_forest/sprite_animation.h"
#include "activities/magic_forest/wizard.h"
#include "engine/serialize/type_registry.h"
#include "media/sound_name.h"

namespace {

// Numbers run from 1 to count inclusive, with no leading zeros: a count of 3 adds the prefix
// followed by 1, 2 and 3.
void AddNumbered(ActivityContent& content, std::string_view prefix, int count) {
  for (int i = 1; i <= count; ++i)
    content.Voices.push_back({std::string(prefix) + std::to_string(i), VoiceKind::Prompt, ""});
}

void RegisterMagicForestTypes(engine::TypeRegistry& registry) {
  Pot::RegisterType(registry);
  Rock::RegisterType(registry);
  Cauldron::RegisterType(registry);
  Wizard::RegisterType(registry);
  EllipseArea::RegisterType(registry);
  VerticalAngle::RegisterType(registry);
  Ellipse::RegisterType(registry);
  Line::RegisterType(registry);
  SpriteChange::RegisterType(registry);
  Sprite2DAnimation2::RegisterType(registry);
  Sprite2DAnimation::RegisterType(registry);
  FireworkBursts::RegisterType(registry);
  MagicForestPage::RegisterType(registry);
  RegisterMagicForestTasksManagers();
}

// The frames of a rock's turn after the middle repeat earlier pictures, so the first five of nine
// are listed: the entry starting at 11 adds 11 to 15. Four rock entries give 20 pictures, and four
// soup colours with three frames give 12.
ActivityContent MagicForestContent() {
  ActivityContent content;
  content.Effects = {
      "act5/forest_ambience",  // the magic forest's looping background
      "act5/pot_bubbles",      // a filled pot bubbling
      "act5/pot_pouring",      // a pot poured into the cauldron
  };
  // The counts are the page's own constants, so the list grows with the numbers the page picks
  // from.
  AddNumbered(content, SoundName::MagicForestIncorrectPrefix, MagicForestPage::IncorrectSoundsCount);
  AddNumbered(content, SoundName::MagicForestPourBowlsPrefix, MagicForestPage::PourVoicesCount);
  AddNumbered(content, SoundName::MagicForestIntroL, MagicForestPage::FindLetterVoicesCount);
  // The rocks' turning frames (the stones' pictures switched by name).
  for (const RocksAnimationData& entry : RocksAnimationData::Data())
    for (int k = 0; k <= RocksAnimationData::MiddleFrame - 1; ++k)
      content.Sprites.push_back({"forest", entry.Sprites[static_cast<size_t>(k)]});
  // The soup's frames in each pot colour, named by the soup clips.
  for (const char* colour : {"yellow", "pink", "blue", "brown"})
    for (int frame = 1; frame <= 3; ++frame)
      content.Sprites.push_back({"forest", std::string("soup_") + colour + std::to_string(frame)});
  return content;
}

// The page reads both pointers afresh where it needs them and checks them for null, so it can run
// without sound or stored options.
void SetMagicForestServices(const ActivityServices& services) {
  MagicForestServices::Options = services.Options;
  MagicForestServices::Media = services.Media;
}

}  // namespace

void RegisterMagicForestActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "MagicForestPage",
                  .RewardParts = {"5"},
                  .RegisterTypes = &RegisterMagicForestTypes,
                  .Content = MagicForestContent(),
                  .SetServices = &SetMagicForestServices});
}
