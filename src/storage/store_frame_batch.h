#pragma once
// One write of the options store per frame: every option set while a frame runs (a touch, a
// finished level, a page that arrives) reaches storage in one flush at the end of that frame,
// before it is presented, so what the child sees is already kept. Sets outside a frame (start-up,
// the exit) flush at once, as before.
#include <memory>
#include <optional>

#include "engine/prefs/preferences.h"
#include "engine/scene.h"

class StoreFrameBatch : public engine::SceneSystem {
 public:
  explicit StoreFrameBatch(std::shared_ptr<engine::Preferences> store) : _store(std::move(store)) {}
  StoreFrameBatch(const StoreFrameBatch&) = delete;
  StoreFrameBatch& operator=(const StoreFrameBatch&) = delete;
  ~StoreFrameBatch() override = default;

  // Adds the batch to the scene once; later calls for the same store keep the first.
  static StoreFrameBatch& Of(engine::Scene& scene, std::shared_ptr<engine::Preferences> store);

  // The first phase of the frame opens the batch; the last one writes what it collected.
  void OnInput() override;
  void OnFrameEnd() override;

  bool Batching() const { return _hold.has_value(); }
  const std::shared_ptr<engine::Preferences>& Store() const { return _store; }

 private:
  // Declared before the hold: a batch still open when the scene goes writes before the store can.
  std::shared_ptr<engine::Preferences> _store;
  std::optional<engine::Preferences::FlushHold> _hold;
};
