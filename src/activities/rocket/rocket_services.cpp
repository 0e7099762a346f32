/*
 * Reads a named JSON text resource into a string; a failed read is logged with SDL's last error
 * and comes back as nothing.
 */
#include "activities/rocket/rocket_services.h"

#include <SDL.h>

#include "engine/log.h"
#include "engine/resources.h"

std::optional<std::string> RocketServices::LoadTextFile(const std::string& name) {
  const std::string path = (ResourcesFolder.empty() ? std::string() : ResourcesFolder + "/") + name + ".json";
  auto text = engine::Resources::ReadFile(path);
  if (!text) engine::LogError("RocketServices: cannot open '" + path + "': " + SDL_GetError());
  return text;
}
