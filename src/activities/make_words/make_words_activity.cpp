/*
 * Adds the make-words activity to the registry as one record: its page type, reward part, type
 * registration, content list and services setter. The content list is built on the spot, when the
 * activity is added, while the registration and the setter are passed as function pointers and run
 * when they are called through the record. The page reads what the setter stores, through
 * MakeWordsServices.
 */
#include "activities/make_words/make_words_activity.h"

#include "activities/common/activity_registry.h"
#include "activities/make_words/canvas.h"
#include "activities/make_words/cube3d.h"
#include "activities/make_words/make_words_page.h"
#include "activities/make_words/make_words_services.h"
#include "activities/make_words/make_words_tasks_manager.h"
#include "engine/serialize/type_registry.h"

namespace {

void RegisterMakeWordsTypes(engine::TypeRegistry& registry) {
  Cube3D::RegisterType(registry);
  Canvas::RegisterType(registry);
  MakeWordsPage::RegisterType(registry);
  RegisterMakeWordsTasksManagers();
}

ActivityContent MakeWordsContent() {
  ActivityContent content;
  // The cube faces: every letter, the question face and the blank top and bottom.
  for (char c = 'a'; c <= 'z'; ++c) content.Sprites.push_back({"cubes", std::string(1, c)});
  content.Sprites.push_back({"cubes", "unknown"});
  content.Sprites.push_back({"cubes", "cube_bg"});
  content.Sprites.push_back({"make_words", "button_submit"});
  content.Pictures = {"Images/Backgrounds/make_words", "Images/MakeWords/sheet"};
  // The button's hint, once the cubes make the word.
  content.Voices = {{MakeWordsPage::PressButtonVoice, VoiceKind::Prompt, ""}};
  return content;
}

// These are shared statics, so a later call replaces them for the whole activity. The page tests
// Media for null before it plays anything, so without it the page's own lines are silent.
void SetMakeWordsServices(const ActivityServices& services) {
  MakeWordsServices::Options = services.Options;
  MakeWordsServices::Media = services.Media;
}

}  // namespace

void RegisterMakeWordsActivity(ActivityRegistry& activities) {
  activities.Add({.PageType = "MakeWordsPage",
                  .RewardParts = {"3"},
                  .RegisterTypes = &RegisterMakeWordsTypes,
                  .Content = MakeWordsContent(),
                  .SetServices = &SetMakeWordsServices});
}
