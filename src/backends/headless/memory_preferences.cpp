/*
 * Answers preference calls from an in-memory map, so both kinds of write report success.
 */
#include "backends/headless/memory_preferences.h"

#include <algorithm>

namespace twofold {

bool MemoryPreferences::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }

std::optional<int32_t> MemoryPreferences::GetInt(std::string_view key) {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool MemoryPreferences::SetInt(std::string_view key, int32_t value) {
  values_[std::string(key)] = value;
  return true;
}

bool MemoryPreferences::RaiseInt(std::string_view key, int32_t value) {
  auto [it, inserted] = values_.try_emplace(std::string(key), value);
  // A new key already holds the value; an existing one only rises: 50 raised with 30 stays 50,
  // with 80 becomes 80.
  if (!inserted) it->second = std::max(it->second, value);
  return true;
}

}  // namespace twofold
