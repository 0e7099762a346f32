#pragma once
// A path to an asset below the resources folder, kept as written ("Images/Things/cat"); the
// component that holds it loads the asset when it needs it.
#include <string>

namespace engine {

struct AssetPath {
  std::string path;

  AssetPath() = default;
  AssetPath(std::string p) : path(std::move(p)) {}  // NOLINT(google-explicit-constructor)
  bool Empty() const { return path.empty(); }
  bool operator==(const AssetPath&) const = default;
};

}  // namespace engine
