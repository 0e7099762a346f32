#pragma once
// A page's resource settings: the image files the page shows and, for each, the components that
// show it. The images are loaded through the application's loader when the settings are enabled
// (the page's object activated) and released when they are disabled, unless the flags hand those
// steps to the page's navigation events.
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "resources/access_resources.h"
#include "resources/asset_to_load.h"

class ResourcesLoaderSettingsBase : public engine::Component {
 public:
  static constexpr std::string_view PathToResources = "Assets/Resources/";

  const char* TypeName() const override { return "ResourcesLoaderSettingsBase"; }

  // Candidates collected in the editor; at run time only their LoadedTexture is cleared.
  std::vector<AssetToLoad> DetectedImages;
  std::vector<AssetToLoad> ImagesToLoad;
  std::vector<AssetToLoad> DetectedMaterials;
  std::vector<AssetToLoad> MaterialsToLoad;
  // True: the settings load by themselves when enabled, so the page does not ask.
  bool LoadOnEnable = true;
  // True: the settings unload by themselves when disabled, so the page does not ask.
  bool UnloadOnDisable = true;
  // True: the page unloads once it has been left rather than when it starts being left.
  bool UnloadOnNavigateFromCompleted = false;

  engine::Event<> LoadStarted;
  engine::Event<> LoadFinished;
  engine::Event<> UnloadStarted;
  engine::Event<> UnloadFinished;

  // Components of exactly these types are served by their accessors; others by named field.
  std::map<std::type_index, std::vector<AccessResources>> ComponentsWithoutReflection;

  virtual void LoadAssets();
  virtual void UnloadAssets();
  // Decodes the listed pictures ahead of LoadAssets, on workers: a page about to be shown.
  void PrefetchAssets() const;
  // For build tooling: each listed asset file and its metadata file, a line break before each.
  std::string GetLoadUnloadRules() const;
  // Loads, then removes the settings at once, leaving the images in place.
  void RemoveSafely();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void OnLoadStarted() { LoadStarted.Raise(); }
  virtual void OnLoadFinished() { LoadFinished.Raise(); }
  virtual void OnUnloadStarted() { UnloadStarted.Raise(); }
  virtual void OnUnloadFinished() { UnloadFinished.Raise(); }
  // Registers the accessors of the sprite renderer.
  virtual void InitComponentsWithoutReflection();

 private:
  void LoadMaterials();
  void LoadImages();
  void ResetMaterials();
  void ResetImages();
  const std::vector<AccessResources>* AccessorsOf(const engine::Component& component) const;

  bool _removing = false;
};
