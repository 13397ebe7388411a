#pragma once

#include <map>
#include <string>

#include "engine/services/preferences.h"

namespace twofold {

// Preferences that last as long as the object, for tests of code above the store.
class MemoryPreferences final : public Preferences {
 public:
  bool HasKey(std::string_view key) override;
  std::optional<int32_t> GetInt(std::string_view key) override;
  bool SetInt(std::string_view key, int32_t value) override;
  bool RaiseInt(std::string_view key, int32_t value) override;

 private:
  std::map<std::string, int32_t, std::less<>> values_;
};

}  // namespace twofold
