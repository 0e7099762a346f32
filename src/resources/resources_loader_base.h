#pragma once
// The application's resource loader as start-up and navigation see it. The loaders themselves
// (by load type: built-in store, bytes, streaming folder) derive from it.
class NavigationControllerBase;

class ResourcesLoaderBase {
 public:
  virtual ~ResourcesLoaderBase() = default;
  // Start-up hands over the navigation controller once it exists.
  virtual void SetNavigationController(NavigationControllerBase* controller) {}
  // Releases every loaded asset that nothing references any more.
  virtual void UnloadUnusedAssets() {}
};
