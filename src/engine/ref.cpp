#include "engine/ref.h"

namespace twofold::detail {

SlotTable& SlotTable::Instance() {
  static SlotTable table;
  return table;
}

SlotTable::Id SlotTable::Acquire(Handled* occupant) {
  uint32_t index;
  if (free_.empty()) {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  } else {
    index = free_.back();
    free_.pop_back();
  }
  slots_[index].occupant = occupant;
  return {index, slots_[index].generation};
}

void SlotTable::Release(Id id) {
  Slot& slot = slots_[id.index];
  slot.occupant = nullptr;
  // Generation 0 is never handed out, so a wrapped counter cannot revive a zeroed handle.
  if (++slot.generation == 0) slot.generation = 1;
  free_.push_back(id.index);
}

}  // namespace twofold::detail
