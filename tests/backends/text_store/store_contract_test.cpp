// The plain-file store keeps what every store keeps to (store_contract.h).
#include "engine/store_contract.h"

#include "backends/text_store/open_file_preferences.h"
#include "backends/text_store/prefs_text.h"
#include "scratch_folder.h"

namespace twofold::file_prefs_test {
namespace {

// Lets the shared store tests run on the text file. Stores come from Open, while PutText, Remove
// and Text work on the file directly, so a test can set up or inspect what is stored without going
// through the store under test.
class FileMaker {
 public:
  static constexpr bool kCanLock = false;
  // Each call opens the same path, so stores opened one after another or side by side share one
  // file.
  std::unique_ptr<Preferences> Open(StoreSink sink) { return OpenFilePreferences(path_, sink); }
  void PutText(const std::string& key, const std::string& text) {
    // A line holds no newline: a spelling with one is that spelling without it.
    std::string value = text;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    Edit(key, value);
  }
  void Remove(const std::string& key) { Edit(key, std::nullopt); }
  // Nothing to do, in keeping with kCanLock being false.
  void Lock(bool) {}
  std::optional<std::string> Text(const std::string& key) {
    std::string problem;
    for (const PrefsLine& line : Lines()) {
      if (line.key == key) return line.value;
    }
    return std::nullopt;
  }

 private:
  std::vector<PrefsLine> Lines() {
    std::string problem;
    // Before the first write there is no file, which counts as no lines; ReadBytes would fail the
    // test here.
    if (!Exists(path_)) return {};
    return ParsePrefsText(ReadBytes(path_), problem).value_or(std::vector<PrefsLine>());
  }
  // Drops the key's line and, when a value is given, adds a new one at the end. Setting A in a
  // file with A and B therefore leaves B first; without a value the key is simply gone.
  void Edit(const std::string& key, const std::optional<std::string>& value) {
    std::vector<PrefsLine> kept;
    for (PrefsLine& line : Lines()) {
      if (line.key != key) kept.push_back(std::move(line));
    }
    if (value) kept.push_back({key, *value});
    WriteBytes(path_, FormatPrefsText(kept));
  }

  // Has to stay above path_, which is built from it.
  ScratchFolder folder_;
  std::string path_ = folder_.File("prefs.txt");
};

}  // namespace
}  // namespace twofold::file_prefs_test

namespace twofold::store_contract {
INSTANTIATE_TYPED_TEST_SUITE_P(TextFile, StoreContract, twofold::file_prefs_test::FileMaker);
}  // namespace twofold::store_contract
