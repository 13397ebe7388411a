// The browser's store keeps what every store keeps to (store_contract.h).
#include "engine/store_contract.h"

#include "backends/web/browser_store.h"
#include "backends/web/fake_page.h"
#include "engine/held_write_preferences.h"

namespace twofold::testing {
namespace {

class BrowserMaker {
 public:
  static constexpr bool kCanLock = true;
  std::unique_ptr<Preferences> Open(StoreSink sink) {
    return std::make_unique<HeldWritePreferences>(std::make_unique<BrowserStore>(page_, sink), sink);
  }
  void PutText(const std::string& key, const std::string& text) { page_.stored[key] = text; }
  void Remove(const std::string& key) { page_.stored.erase(key); }
  // A full storage refuses every write until there is room again.
  void Lock(bool locked) { page_.storageWritable = !locked; }
  std::optional<std::string> Text(const std::string& key) {
    const auto found = page_.stored.find(key);
    if (found == page_.stored.end()) return std::nullopt;
    return found->second;
  }

 private:
  FakePage page_;
};

}  // namespace
}  // namespace twofold::testing

namespace twofold::store_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Browser, StoreContract, twofold::testing::BrowserMaker);
}  // namespace twofold::store_contract
