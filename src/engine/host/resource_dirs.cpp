/*
 * Builds the list of folders that may hold the content and picks the first that exists; an
 * explicit option is returned unchecked.
 */
#include "engine/host/resource_dirs.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

std::vector<std::string> ResourceCandidates(const std::string& exeDir, const std::string& shareName,
                                            const std::string& compiledDefault) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (!exeDir.empty()) {
    const fs::path exe(exeDir);
    out.push_back((exe / "resources").lexically_normal().string());
    // parent_path of "P/games/" is "P/games": strip the trailing separator first.
    const fs::path prefix = (exe / ".").lexically_normal().parent_path().parent_path();
    // With exeDir "/opt/g/bin/" the prefix is "/opt/g", giving "/opt/g/share/" plus shareName.
    out.push_back((prefix / "share" / shareName).lexically_normal().string());
  }
  if (!compiledDefault.empty()) out.push_back(compiledDefault);
  return out;
}

std::string FindResourcesDir(const std::string& option, const std::string& exeDir, const std::string& shareName,
                             const std::string& compiledDefault) {
  if (!option.empty()) return option;
  for (const std::string& dir : ResourceCandidates(exeDir, shareName, compiledDefault)) {
    std::error_code ec;
    // The error_code overload keeps an unreadable path from throwing; it just counts as no folder.
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
  return compiledDefault;
}

std::string ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // Copied first, because SDL's buffer must be freed here.
  std::string dir(base);
  SDL_free(base);
  return dir;
}

}  // namespace engine
