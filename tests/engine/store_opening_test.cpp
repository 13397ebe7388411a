// The one recovery rule the file stores open through, on a scripted file: which store the game
// ends up on, the one message it says, and what it asks of the file in which order.
#include "engine/store_opening.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/memory_store.h"

namespace twofold {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Marked writes this key and the test reads it back through Preferences, so a case can tell which
// store was chosen without comparing pointers.
constexpr char kWhere[] = "where";  // which store the preferences ended on
// Marked is not called with kNowhere: it is what the test reads when the key is missing, as in a
// store from Empty.
enum Where : int32_t { kNowhere = 0, kOnFile = 1, kFresh = 2, kCopy = 3 };

// What the scripted file answers; an empty problem means the call succeeds.
struct FileScript {
  StoreFileState state = StoreFileState::Ready;
  std::string openProblem;
  std::string onFileProblem;
  // No name means the file could not be moved away; SetAside hands this back as it stands, next to
  // asideProblem.
  std::optional<std::string> aside;
  std::string asideProblem;
  std::string freshProblem;
  // Kept apart from onFileProblem because OnFile answers from this field once OpenFresh has been
  // called.
  std::string freshOnFileProblem;
  std::string copyProblem;

  // These builders return a changed copy and leave the original alone, so a case can chain them in
  // one expression, as Opens(...).AsideAs(...).FreshFails(...) does.
  FileScript OnFileFails(std::string why) const { return With(&FileScript::onFileProblem, std::move(why)); }
  FileScript AsideAs(std::string name) const { return With(&FileScript::aside, std::optional(std::move(name))); }
  FileScript AsideFails(std::string why) const { return With(&FileScript::asideProblem, std::move(why)); }
  FileScript FreshFails(std::string why) const { return With(&FileScript::freshProblem, std::move(why)); }
  FileScript FreshStoreFails(std::string why) const { return With(&FileScript::freshOnFileProblem, std::move(why)); }
  FileScript CopyFails(std::string why) const { return With(&FileScript::copyProblem, std::move(why)); }

 private:
  // T is deduced from the member pointer and from the value, and the two must agree exactly; that
  // is why AsideAs wraps its name in std::optional before the call.
  template <typename T>
  FileScript With(T FileScript::*field, T value) const {
    FileScript changed = *this;
    changed.*field = std::move(value);
    return changed;
  }
};

// With no arguments this is a ready file without problems; the damaged and read-only cases pass a
// state and the text the final message must quote.
FileScript Opens(StoreFileState state = StoreFileState::Ready, std::string problem = {}) {
  FileScript script;
  script.state = state;
  script.openProblem = std::move(problem);
  return script;
}

// Writes the marker straight into the store, before any Preferences wraps it, so the mark is there
// however the store is later used.
std::unique_ptr<KeyValueStore> Marked(const std::string& name, Where where) {
  auto store = std::make_unique<MemoryStore>(name);
  store->TryWrite(WriteKind::Set, kWhere, where, 0);
  return store;
}

// Plays the file's part from a script. Each call is logged before its answer is worked out, so a
// step that fails still shows up in the order the case checks.
class ScriptedFile final : public StoreFileAccess {
 public:
  explicit ScriptedFile(FileScript script) : script_(std::move(script)) {}

  StoreFileState Open(std::string& problem) override {
    calls.push_back("Open");
    // The out parameter is overwritten even when there is no problem, so text from an earlier step
    // cannot linger into this answer.
    problem = script_.openProblem;
    return script_.state;
  }
  std::unique_ptr<KeyValueStore> OnFile(std::string& problem) override {
    calls.push_back("OnFile");
    // The same call serves the original file and the fresh one; fresh_ decides which failure
    // applies and which mark the store gets.
    problem = fresh_ ? script_.freshOnFileProblem : script_.onFileProblem;
    if (!problem.empty()) return nullptr;
    return Marked("file", fresh_ ? kFresh : kOnFile);
  }
  std::optional<std::string> SetAside(std::string& problem) override {
    calls.push_back("SetAside");
    problem = script_.asideProblem;
    return script_.aside;
  }
  bool OpenFresh(std::string& problem) override {
    calls.push_back("OpenFresh");
    // Set before the outcome is known, so an OnFile call after a failed OpenFresh would still be
    // answered as fresh; the call list is what shows that no such call was made.
    fresh_ = true;
    problem = script_.freshProblem;
    return problem.empty();
  }
  std::unique_ptr<KeyValueStore> ReadableCopy(const std::string& name, std::string& problem) override {
    // The name goes into the log entry, so a case pins the store's name together with the order of
    // calls.
    calls.push_back("ReadableCopy " + name);
    problem = script_.copyProblem;
    if (!problem.empty()) return nullptr;
    return Marked(name, kCopy);
  }
  // The store is left without a marker, which is how the test recognises it: the lookup finds
  // nothing and falls back to kNowhere.
  std::unique_ptr<KeyValueStore> Empty(const std::string& name) override {
    calls.push_back("Empty " + name);
    return std::make_unique<MemoryStore>(name);
  }

  std::vector<std::string> calls;

 private:
  FileScript script_;
  bool fresh_ = false;
};

struct OpeningCase {
  const char* name;
  std::string path;
  FileScript script;
  // kNowhere here means an empty store that lasts for the run, not a missing one: the test
  // requires a Preferences in every case.
  Where where;
  std::vector<std::string> calls;
  std::string message;  // empty: nothing said
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const OpeningCase& c, std::ostream* out) { *out << c.name; }

class StoreOpeningTest : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(StoreOpeningTest, EndsOnTheRightStoreAndSaysItOnce) {
  const OpeningCase& c = GetParam();
  ScriptedFile file(c.script);
  std::vector<std::string> messages;
  // The callback copies each view into a string, because the text behind a string_view need not
  // outlive the call.
  std::unique_ptr<Preferences> prefs =
      OpenKeptStore(c.path, file, [&](std::string_view message) { messages.emplace_back(message); });

  // An ASSERT, since the lines below dereference prefs.
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->GetInt(kWhere).value_or(kNowhere), c.where);
  // Compares length and order as well as content, so an extra, missing or swapped call fails the
  // case.
  EXPECT_THAT(file.calls, ElementsAreArray(c.calls));
  if (c.message.empty()) {
    EXPECT_THAT(messages, IsEmpty());
  } else {
    // A list of one: the same message said twice would fail too.
    EXPECT_THAT(messages, ElementsAreArray({c.message}));
  }
  // Whatever it ended on, the run plays on it.
  EXPECT_TRUE(prefs->SetInt("best", 8));
  // Reading the value back shows that the write took effect, also in the cases whose message says
  // nothing is saved.
  EXPECT_EQ(prefs->GetInt("best"), 8);
}

// Defined above kNotUsable because that string is built from it, and globals in one file are
// initialised in order of definition. The "(bad)" there is the problem text the damaged cases
// script.
const std::string kStart = "The preferences file \"p\" ";
const std::string kNotUsable = kStart + "is not usable (bad)";

// Each row gives the script, then the expected store, calls and message. In
// DamagedSetAsideButNoFreshStore, SetAside answers "p.corrupt-1" and OpenFresh succeeds, but
// OnFile then fails with "out of memory", so Empty supplies the store and the message carries both
// the kept name and that reason. The names become test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoreOpeningTest,
    ::testing::Values(
        OpeningCase{"ReadyPlaysOnTheFile", "p", Opens(), kOnFile, {"Open", "OnFile"}, ""},
        OpeningCase{"NoPathLastsForTheRun", "", Opens(), kNowhere, {"Empty :memory:"}, ""},
        OpeningCase{"MemoryLastsForTheRun", ":memory:", Opens(), kNowhere, {"Empty :memory:"}, ""},
        OpeningCase{"ReadyButNoStore",
                    "p",
                    Opens().OnFileFails("out of memory"),
                    kNowhere,
                    {"Open", "OnFile", "Empty p (in memory)"},
                    kStart + "cannot be opened (out of memory), so nothing is saved this run."},
        OpeningCase{"UnusablePlaysWithoutSaving",
                    "p",
                    Opens(StoreFileState::Unusable, "it is a folder, not a regular file"),
                    kNowhere,
                    {"Open", "Empty p (in memory)"},
                    kStart + "cannot be opened (it is a folder, not a regular file), so nothing is saved this run."},
        OpeningCase{"DamagedIsSetAsideAndAFreshStoreStarts",
                    "p",
                    Opens(StoreFileState::Damaged, "bad").AsideAs("p.corrupt-1"),
                    kFresh,
                    {"Open", "SetAside", "OpenFresh", "OnFile"},
                    kNotUsable + "; it was kept as \"p.corrupt-1\" and a fresh store was started."},
        OpeningCase{
            "DamagedThatCannotBeSetAside",
            "p",
            Opens(StoreFileState::Damaged, "bad").AsideFails("it could not be renamed"),
            kNowhere,
            {"Open", "SetAside", "Empty p (in memory)"},
            kNotUsable + "; it could not be set aside (it could not be renamed), so nothing is saved this run."},
        OpeningCase{
            "DamagedSetAsideButNoFreshFile",
            "p",
            Opens(StoreFileState::Damaged, "bad").AsideAs("p.corrupt-2").FreshFails("its folder cannot be written"),
            kNowhere,
            {"Open", "SetAside", "OpenFresh", "Empty p (in memory)"},
            kNotUsable + "; it was kept as \"p.corrupt-2\", but a fresh store could not be created (its folder "
                         "cannot be written), so nothing is saved this run."},
        OpeningCase{"DamagedSetAsideButNoFreshStore",
                    "p",
                    Opens(StoreFileState::Damaged, "bad").AsideAs("p.corrupt-1").FreshStoreFails("out of memory"),
                    kNowhere,
                    {"Open", "SetAside", "OpenFresh", "OnFile", "Empty p (in memory)"},
                    kNotUsable + "; it was kept as \"p.corrupt-1\", but a fresh store could not be created (out of "
                                 "memory), so nothing is saved this run."},
        OpeningCase{
            "ReadOnlyShowsItsValues",
            "p",
            Opens(StoreFileState::ReadOnly, "read-only"),
            kCopy,
            {"Open", "ReadableCopy p (in memory)"},
            kStart + "cannot be written (read-only); its saved values are shown, but nothing is saved this run."},
        OpeningCase{"ReadOnlyThatCannotBeRead",
                    "p",
                    Opens(StoreFileState::ReadOnly, "read-only").CopyFails("I/O error"),
                    kNowhere,
                    {"Open", "ReadableCopy p (in memory)", "Empty p (in memory)"},
                    kStart + "cannot be written (read-only) nor read (I/O error), so nothing is saved this run."}),
    [](const ::testing::TestParamInfo<OpeningCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twofold
