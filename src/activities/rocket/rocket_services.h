#pragma once
// What the rocket activity takes from the running application: the options store, the media
// player and where data files are read from. The application sets them once at start-up (tests
// set and reset them). Any may be unset: the countdown length is then neither read nor stored, no
// sound plays, and data files are read from the working folder.
#include <functional>
#include <optional>
#include <string>

class OptionsProvider;
class MediaPlayer;

struct RocketServices {
  // A text resource by name ("Rockets"); nothing when it cannot be read.
  using TextLoader = std::function<std::optional<std::string>(const std::string& name)>;

  static inline OptionsProvider* Options = nullptr;
  static inline MediaPlayer* Media = nullptr;
  // The built resources folder; data files are ResourcesFolder + "/" + name + ".json".
  static inline std::string ResourcesFolder;

  // Reads ResourcesFolder + "/" + name + ".json"; nothing, with a log line, when it cannot.
  static std::optional<std::string> LoadTextFile(const std::string& name);
  static TextLoader DefaultTextLoader() { return &LoadTextFile; }
};
