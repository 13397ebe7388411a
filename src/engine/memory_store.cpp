/*
 * Keeps integers in an in-memory map, so a write lands at once and needs no wait.
 */
#include "engine/memory_store.h"

#include "engine/stored_number.h"

namespace twofold {

std::optional<int32_t> MemoryStore::Read(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

WriteOutcome MemoryStore::TryWrite(WriteKind kind, std::string_view key, int32_t value, int /*waitMs*/) {
  auto [it, inserted] = values_.try_emplace(std::string(key), value);
  // A missing key takes the value under either kind: raising it to 3 stores 3.
  if (!inserted && (kind == WriteKind::Set || RaiseReplaces(it->second, value))) it->second = value;
  return WriteOutcome::Landed;
}

}  // namespace twofold
