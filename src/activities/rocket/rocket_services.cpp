#include "activities/rocket/rocket_services.h"

#include <SDL.h>

#include "engine/log.h"

std::optional<std::string> RocketServices::LoadTextFile(const std::string& name) {
  const std::string path = (ResourcesFolder.empty() ? std::string() : ResourcesFolder + "/") + name + ".json";
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) {
    engine::LogError("RocketServices: cannot open '" + path + "': " + SDL_GetError());
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  size_t read = 0;
  while ((read = SDL_RWread(file, buffer, 1, sizeof buffer)) > 0) text.append(buffer, read);
  SDL_RWclose(file);
  return text;
}
