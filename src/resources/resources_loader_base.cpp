/*
 * Picks, registers and hands out the application's one current loader, and holds the path helpers
 * that loaders share. The registered pointer lives in FrameworkServices; Current falls back to a
 * default loader while it is null, so callers always get a loader.
 */
#include "resources/resources_loader_base.h"

#include "app/framework_services.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "resources/alternative/resources_loader_bytes.h"
#include "resources/alternative/resources_loader_streaming_assets.h"
#include "resources/resources_loader_default.h"

namespace {
std::shared_ptr<ResourcesLoaderBase>& Registered() { return FrameworkServices::Instance().CurrentResourcesLoader; }
}  // namespace

std::shared_ptr<ResourcesLoaderBase> ResourcesLoaderBase::Create(int loadType) {
  switch (loadType) {
    case 1:
      return std::make_shared<ResourcesLoaderBytes>();
    case 2:
      // This constructor looks for its helper in the current scene, so the scene should exist
      // before the loader is created.
      return std::make_shared<ResourcesLoaderStreamingAssets>();
    default:
      return std::make_shared<ResourcesLoaderDefault>();
  }
}

ResourcesLoaderBase& ResourcesLoaderBase::Current() {
  // The reference is valid only while that loader stays registered or is owned elsewhere. Setting
  // a null loader brings back the fallback.
  if (auto& loader = Registered()) return *loader;
  static ResourcesLoaderDefault fallback;
  return fallback;
}

void ResourcesLoaderBase::SetCurrent(std::shared_ptr<ResourcesLoaderBase> loader) { Registered() = std::move(loader); }

void ResourcesLoaderBase::UnloadUnusedAssets() { engine::ResourceStore::UnloadUnused(); }

bool ResourcesLoaderBase::IsPathAllowed(const std::string& path, const char* who) {
  if (engine::Resources::IsSafeRelativePath(path)) return true;
  engine::LogError(std::string(who) + ": refused the path '" + path + "': it leaves the resources folder");
  return false;
}

std::string PathWithoutExtension(const std::string& path) {
  // Backslashes are turned first, so that a dot in a folder name is not taken for an extension:
  // "ui.v2\icon" gives "ui.v2/icon".
  std::string slashed = path;
  for (char& c : slashed)
    if (c == '\\') c = '/';
  const size_t slash = slashed.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : slashed.substr(0, slash);
  std::string name = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
  // A dot at the start of the name is not an extension, so ".cfg" stays whole; "icon.big.png"
  // loses only ".png".
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return directory.empty() ? name : directory + "/" + name;
}
