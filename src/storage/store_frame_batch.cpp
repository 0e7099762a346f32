/*
 * Keeps a flush hold on the store from a frame's input phase until its end.
 */
#include "storage/store_frame_batch.h"

StoreFrameBatch& StoreFrameBatch::Of(engine::Scene& scene, std::shared_ptr<engine::Preferences> store) {
  // A batch made for another store is not reused.
  if (auto* batch = scene.GetSystem<StoreFrameBatch>(); batch && batch->Store() == store) return *batch;
  return *scene.AddSystem<StoreFrameBatch>(std::move(store));
}

void StoreFrameBatch::OnInput() {
  if (_store && !_hold) _hold.emplace(*_store);
}

void StoreFrameBatch::OnFrameEnd() { _hold.reset(); }
