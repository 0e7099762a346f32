// Prints every asset the game can ask for, one per line, tab-separated, for the content build:
//   voice <kind> <name> <subject> | effect <name> | music <name> | picture <path> | tile <path>
#include <cstdio>

#include "activities/common/activity_registry.h"
#include "activities/common/required_content.h"
#include "game_root.h"

namespace {
const char* KindName(VoiceKind kind) {
  switch (kind) {
    case VoiceKind::Prompt: return "prompt";
    case VoiceKind::Word: return "word";
    case VoiceKind::LetterSound: return "letter_sound";
    case VoiceKind::Rime: return "rime";
    case VoiceKind::Blend: return "blend";
    case VoiceKind::LetterName: return "letter_name";
    case VoiceKind::Number: return "number";
  }
  return "prompt";
}
}  // namespace

int main() {
  RegisterActivities(ActivityRegistry::Instance());
  for (const RequiredVoice& v : RequiredContent::Voices())
    std::printf("voice\t%s\t%s\t%s\n", KindName(v.Kind), v.Name.c_str(), v.Subject.c_str());
  for (const std::string& e : RequiredContent::Effects()) std::printf("effect\t%s\n", e.c_str());
  std::printf("music\t%s\n", RequiredContent::MusicName().c_str());
  for (const std::string& p : RequiredContent::ThingPictures()) std::printf("picture\t%s\n", p.c_str());
  for (const std::string& p : RequiredContent::LetterTiles()) std::printf("tile\t%s\n", p.c_str());
  return 0;
}
