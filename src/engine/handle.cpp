/*
 * Keeps a table of numbered slots pointing at live entities. A released index is reused, latest
 * first, under a changed generation, so its old and new use can be told apart.
 */
#include "engine/handle.h"

namespace engine::detail {

std::vector<Slot>& SlotTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}
std::vector<uint32_t>& SlotTable::Free() {
  static std::vector<uint32_t> free;
  return free;
}

uint32_t SlotTable::Acquire(Entity* e) {
  auto& slots = Slots();
  auto& free = Free();
  if (!free.empty()) {
    uint32_t i = free.back();
    free.pop_back();
    // The generation was already advanced by Release.
    slots[i].ptr = e;
    return i;
  }
  slots.push_back(Slot{e, 1});
  return static_cast<uint32_t>(slots.size() - 1);
}

void SlotTable::Release(uint32_t index) {
  Slot& s = Slots()[index];
  s.ptr = nullptr;
  if (++s.generation == 0) s.generation = 1;  // 0 means "no target" in a handle
  Free().push_back(index);
}

size_t SlotTable::LiveCount() { return Slots().size() - Free().size(); }

}  // namespace engine::detail
