/*
 * Turns paths relative to the resources folder into files and reads them. ReadText goes through
 * FindFile, which calls Resolve, which checks the path before joining it to the root. The root is
 * shared by the whole process and read at each call, so it must be set before the first lookup.
 * ReadFile opens the name it is given, with no check or root.
 */
#include "engine/resources.h"

#include <SDL.h>

#include <filesystem>

#include "engine/log.h"

namespace engine {
namespace {
std::string& RootStorage() {
  static std::string root;
  return root;
}
}  // namespace

void Resources::SetRoot(std::string directory) { RootStorage() = std::move(directory); }
const std::string& Resources::Root() { return RootStorage(); }

bool Resources::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.size() > 1 && path[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // After a trailing separator start equals the size: "a/" yields "a", then an empty part, which
  // passes.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Whole parts are compared, so "a/../b" is refused but "a..b" is accepted.
    if (part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::string Resources::Resolve(std::string_view path) {
  if (!IsSafeRelativePath(path)) {
    LogError("Resources: refused the path '" + std::string(path) + "': it leaves the resources folder");
    return {};
  }
  const std::string& root = Root();
  // An accepted path is never empty, so an empty result means refusal.
  return root.empty() ? std::string(path) : root + "/" + std::string(path);
}

std::string Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
  const std::string base = Resolve(path);
  if (base.empty()) return {};
  std::error_code ec;
  for (const char* ext : extensions) {
    // The first match wins, so the order of the extensions sets their priority.
    std::string candidate = base + ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

std::optional<std::string> Resources::ReadText(std::string_view path) {
  const std::string file = FindFile(path, {"", ".json", ".txt"});
  if (file.empty()) return std::nullopt;
  return ReadFile(file);
}

std::optional<std::string> Resources::ReadFile(const std::string& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string text;
  char buf[16384];
  size_t n;
  while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) text.append(buf, n);
  SDL_RWclose(rw);
  return text;
}

}  // namespace engine
