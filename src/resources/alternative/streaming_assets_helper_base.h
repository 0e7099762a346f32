#pragma once
// What a build that ships asset packages puts in its scene: it decides which packages the
// package loader opens, and when (at start, or as the navigation moves between pages).
#include "engine/component.h"

class NavigationControllerBase;
class ResourcesLoaderStreamingAssets;

class StreamingAssetsHelperBase : public engine::Component {
 public:
  const char* TypeName() const override { return "StreamingAssetsHelperBase"; }

  // Called once by the package loader when it is built.
  virtual void Init(ResourcesLoaderStreamingAssets* loader) = 0;
  // Called with the navigation controller once it exists.
  virtual void InitNavigationControllerActions(NavigationControllerBase* navigationController) = 0;
};
