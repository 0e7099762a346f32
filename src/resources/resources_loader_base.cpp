#include "resources/resources_loader_base.h"

#include "engine/log.h"
#include "engine/resources.h"

void ResourcesLoaderBase::UnloadUnusedAssets() { engine::ResourceStore::UnloadUnused(); }

bool ResourcesLoaderBase::IsPathAllowed(const std::string& path, const char* who) {
  if (engine::Resources::IsSafeRelativePath(path)) return true;
  engine::LogError(std::string(who) + ": refused the path '" + path + "': it leaves the resources folder");
  return false;
}

std::string PathWithoutExtension(const std::string& path) {
  std::string slashed = path;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  const size_t slash = slashed.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : slashed.substr(0, slash);
  std::string name = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return directory.empty() ? name : directory + "/" + name;
}
