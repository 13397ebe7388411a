// The run's snapshot text, the engine's own section, and the engine's settled points.
//   SnapshotTextTest     - what the writer writes, read back; every kind of text the reader refuses
//   SectionReaderTest    - the field kinds, their bounds, and fields no reader asked for
//   EngineSectionTest    - scene, time scale and generator, written, refused, restored
//   SettledPointTest     - marks become one listener call after the frame; LoadSceneNow

#include "engine/run_snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace twofold::testing {
namespace {

using ::testing::HasSubstr;

// Covers edges the text has to carry: the largest 32-bit integer, a negative one, a flag of each
// value, a float that is exact in binary, and a word with dots and slashes. `board` is not used
// after the second Add, so nothing here depends on that reference outliving it.
RunSnapshot Sample() {
  RunSnapshot snapshot;
  SnapshotSection& board = snapshot.Add("board");
  board.Put("tiles", "..1./.2../..../3..1");
  board.PutInt("score", 2147483647);
  board.PutInt("low", -12);
  board.PutFlag("first", true);
  board.PutFloat("speed", 0.25f);
  snapshot.Add("sound").PutFlag("off", false);
  return snapshot;
}

TEST(SnapshotTextTest, TheWriterWritesTheHeaderOneLinePerSectionAndTheCheck) {
  const std::string text = Sample().Text();
  const std::string body =
      "twofold-run 1\n"
      "board tiles=..1./.2../..../3..1 score=2147483647 low=-12 first=1 speed=0.25\n"
      "sound off=0\n";
  EXPECT_EQ(text, SealSnapshot(body));
  EXPECT_THAT(text, ::testing::StartsWith(body + "check "));
  // A measure that does not lean on SealSnapshot: the last line is 15 bytes, "check " (6), eight
  // characters and the newline. The digits here only give the length.
  EXPECT_EQ(text.size(), body.size() + std::string("check 01234567\n").size());
}

TEST(SnapshotTextTest, WhatTheWriterWroteReadsBackAsTheSameSections) {
  const RunSnapshot written = Sample();
  std::string why;
  std::optional<RunSnapshot> read = RunSnapshot::Parse(written.Text(), &why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->Sections().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(read->Sections()[i].Name(), written.Sections()[i].Name());
    EXPECT_EQ(read->Sections()[i].Fields(), written.Sections()[i].Fields());
  }
  EXPECT_EQ(read->Text(), written.Text());
  ASSERT_NE(read->Find("sound"), nullptr);
  EXPECT_EQ(read->Find("music"), nullptr);
}

// One text to be refused. In the parser's table `text` is the whole snapshot; in the engine
// section's table it is a single section line, which ReadBody wraps in a header and a check.
struct RefusedText {
  const char* name;
  std::string text;
  const char* why;  // a part of the reason given
};

// Gives a malformed body a matching check, so that the refusal has to come from the fault the row
// is about and not from damage.
std::string Sealed(const std::string& body) { return SealSnapshot(body); }

TEST(SnapshotTextTest, RefusesEveryTextItDidNotWriteWithOneReason) {
  const std::string good = Sample().Text();
  std::string flipped = good;
  // Byte 20 is the t of `tiles`: the header line fills bytes 0 to 13 and "board " 14 to 19.
  // Choosing between two digits makes sure the byte changes whatever stands there, while the check
  // line still belongs to the old text.
  flipped[20] = flipped[20] == '1' ? '2' : '1';
  // "hello world" has no check line either, yet is refused for its header, so the header is judged
  // first. The half text is 58 of 117 bytes and ends inside the score, after 214748: a number cut
  // short must not be read as a smaller one.
  const RefusedText cases[] = {
      {"empty", "", "empty"},
      {"no last newline", good.substr(0, good.size() - 1), "whole line"},
      {"cut short", good.substr(0, good.size() / 2), "whole line"},
      {"another version", Sealed("twofold-run 2\nsound off=0\n"), "version \"2\""},
      {"another kind of text", "hello world\n", "does not begin with twofold-run 1"},
      {"no check line", "twofold-run 1\nsound off=0\n", "check"},
      {"only the header", "twofold-run 1\n", "check"},
      {"one byte changed", flipped, "damaged"},
      {"check of another text", "twofold-run 1\nsound off=1\n" + good.substr(good.rfind("check")), "damaged"},
      {"check in capitals", "twofold-run 1\ncheck ABCDEF01\n", "damaged"},
      {"blank line", Sealed("twofold-run 1\n\nsound off=0\n"), "section's name"},
      {"name in capitals", Sealed("twofold-run 1\nSound off=0\n"), "section's name"},
      {"two spaces", Sealed("twofold-run 1\nsound  off=0\n"), "key=value"},
      {"carriage return", Sealed("twofold-run 1\nsound off=0\r\n"), "key=value"},
      {"field without =", Sealed("twofold-run 1\nsound off\n"), "key=value"},
      {"empty value", Sealed("twofold-run 1\nsound off=\n"), "key=value"},
      {"space in a value", Sealed("twofold-run 1\nsound off=0 1\n"), "key=value"},
      {"byte outside ASCII", Sealed("twofold-run 1\nsound off=\xc3\xa9\n"), "key=value"},
      {"repeated field", Sealed("twofold-run 1\nsound off=0 off=1\n"), "repeats the field off"},
      {"repeated section", Sealed("twofold-run 1\nsound off=0\nsound off=1\n"), "repeats the section sound"},
      {"too long", Sealed("twofold-run 1\nsound off=" + std::string(5000, '0') + "\n"), "bytes long"},
  };
  for (const RefusedText& refused : cases) {
    std::string why;
    EXPECT_FALSE(RunSnapshot::Parse(refused.text, &why)) << refused.name;
    EXPECT_THAT(why, HasSubstr(refused.why)) << refused.name;
  }
}

TEST(SnapshotTextTest, RefusesMoreSectionsOrFieldsThanItCanHold) {
  std::string sections = "twofold-run 1\n";
  for (int i = 0; i < 17; ++i) sections += "s" + std::to_string(i) + " a=1\n";
  std::string why;
  EXPECT_FALSE(RunSnapshot::Parse(Sealed(sections), &why));
  EXPECT_THAT(why, HasSubstr("one section too many"));
  std::string fields = "twofold-run 1\ns";
  // Thirty-three fields, k0 to k32, under different names and in less than 200 bytes, so the
  // refusal is for their number and not for a repeat or the line's length.
  for (int i = 0; i < 33; ++i) fields += " k" + std::to_string(i) + "=1";
  EXPECT_FALSE(RunSnapshot::Parse(Sealed(fields + "\n"), &why));
  EXPECT_THAT(why, HasSubstr("one field too many"));
}

// A section of one line, parsed as the reader would get it.
SnapshotSection Section(const std::string& fields) {
  std::string why;
  std::optional<RunSnapshot> snapshot = RunSnapshot::Parse(Sealed("twofold-run 1\nt " + fields + "\n"), &why);
  // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and cannot stand in
  // a function that returns a section. The line below then hands back a section without fields
  // instead of reading an empty optional.
  EXPECT_TRUE(snapshot) << why;
  return snapshot ? snapshot->Sections().front() : SnapshotSection("t");
}

TEST(SectionReaderTest, ReadsEachKindWithinItsBounds) {
  SnapshotSection section = Section("n=-7 big=2147483647 f=1 g=0 x=0.5 w=a,b/c");
  SectionReader reader(section);
  EXPECT_EQ(reader.Int("n", -10, 10), -7);
  EXPECT_EQ(reader.Int("big", 0, 2147483647), 2147483647);
  EXPECT_EQ(reader.Flag("f"), true);
  EXPECT_EQ(reader.Flag("g"), false);
  EXPECT_EQ(reader.Float("x", 0.0f, 1.0f), 0.5f);
  EXPECT_EQ(reader.Word("w"), "a,b/c");
  std::string why;
  // Finish accepts because all six fields have been asked for; a single one left unread would be a
  // refusal.
  EXPECT_TRUE(reader.Finish(&why)) << why;
}

// A field's text and the read that must refuse it. The read returns nothing, since the test looks
// for the outcome in Finish, which reports the problem the reader kept.
struct RefusedField {
  const char* field;
  std::function<void(SectionReader&)> read;
  const char* why;
};

TEST(SectionReaderTest, RefusesAFieldOfTheWrongKindOrOutOfBounds) {
  // All three lambdas ask for v, which is why the row holding only w is refused for a missing
  // field and not for the leftover one.
  auto anInt = [](SectionReader& r) { r.Int("v", 0, 100); };
  auto aFlag = [](SectionReader& r) { r.Flag("v"); };
  auto aFloat = [](SectionReader& r) { r.Float("v", 0.0f, 100.0f); };
  // 007 and -0 stand for values within 0 to 100 and are refused for their spelling alone, as are
  // .5 and 0x1p3, which is 8. 1e99 is a proper decimal but lies past the largest float, about
  // 3.4e38, so it has no finite value.
  const RefusedField cases[] = {
      {"v=101", anInt, "outside 0 to 100"},
      {"v=-1", anInt, "outside 0 to 100"},
      {"v=007", anInt, "not a whole number"},
      {"v=-0", anInt, "not a whole number"},
      {"v=1.0", anInt, "not a whole number"},
      {"v=99999999999999999999", anInt, "not a whole number"},
      {"v=2", aFlag, "neither 0 nor 1"},
      {"v=true", aFlag, "neither 0 nor 1"},
      {"v=nan", aFloat, "not a finite decimal"},
      {"v=inf", aFloat, "not a finite decimal"},
      {"v=0x1p3", aFloat, "not a finite decimal"},
      {"v=1e99", aFloat, "not a finite decimal"},
      {"v=.5", aFloat, "not a finite decimal"},
      {"v=-1", aFloat, "outside the range"},
      {"w=1", anInt, "has no field v"},
  };
  for (const RefusedField& refused : cases) {
    SnapshotSection section = Section(refused.field);
    SectionReader reader(section);
    refused.read(reader);
    std::string why;
    EXPECT_FALSE(reader.Finish(&why)) << refused.field;
    EXPECT_THAT(why, HasSubstr(refused.why)) << refused.field;
    EXPECT_THAT(why, HasSubstr("section t")) << refused.field;
  }
}

TEST(SectionReaderTest, AFieldNoReaderAskedForBelongsToAnotherVersion) {
  SnapshotSection section = Section("a=1 extra=2");
  SectionReader reader(section);
  EXPECT_EQ(reader.Int("a", 0, 9), 1);
  std::string why;
  // Only Finish can notice the extra field, since a read knows just the key it asks for. A loader
  // that skipped Finish would drop the value without a word.
  EXPECT_FALSE(reader.Finish(&why));
  EXPECT_THAT(why, HasSubstr("extra is not one this version has"));
}

TEST(SectionReaderTest, KeepsTheFirstProblemAndGivesNothingAfterIt) {
  SnapshotSection section = Section("a=x b=1");
  SectionReader reader(section);
  EXPECT_FALSE(reader.Int("a", 0, 9));
  // b=1 would read as a true flag, so a false answer here comes from the earlier problem and not
  // from the field.
  EXPECT_FALSE(reader.Flag("b")) << "nothing is read once a problem is noted";
  reader.Reject("b", "is wrong too");
  std::string why;
  EXPECT_FALSE(reader.Finish(&why));
  EXPECT_THAT(why, HasSubstr("field a"));
  EXPECT_THAT(why, ::testing::Not(HasSubstr("wrong too")));
}

// Starts each test with the scene Here registered and current. LoadScene only asks for the load,
// so a frame has to run before the test body.
class EngineSectionTest : public EngineTest {
 protected:
  EngineSectionTest() {
    engine().RegisterScene("Here", [](Engine&) {});
    engine().LoadScene("Here");
    platform.RunFrames(1);
  }
  // Both steps report through the same `why`, so a caller gets a reason whether the text itself or
  // the engine's section in it was refused.
  std::optional<EngineSnapshot> ReadBody(const std::string& section, std::string* why) {
    std::optional<RunSnapshot> snapshot = RunSnapshot::Parse(Sealed("twofold-run 1\n" + section + "\n"), why);
    return snapshot ? ReadEngineSection(*snapshot, engine(), why) : std::nullopt;
  }
};

TEST_F(EngineSectionTest, RoundTripsTheSceneTheTimeScaleAndTheGenerator) {
  engine().SetTimeScale(0.0f);
  // Moves the generator off its starting state, so a restore that merely started it again from its
  // seed would be caught.
  for (int i = 0; i < 5; ++i) engine().Random().Range(0, 10);
  RunSnapshot snapshot;
  PutEngineSection(engine(), snapshot);
  const RandomState written = engine().Random().State();
  // These twenty draws are the answers for the last loop. Making them also takes the generator
  // past the saved state, and the time scale then goes back to 1, so the restore has something to
  // change in both.
  std::vector<int> next;
  for (int i = 0; i < 20; ++i) next.push_back(engine().Random().Range(0, 1000));
  engine().SetTimeScale(1.0f);

  std::string why;
  std::optional<RunSnapshot> read = RunSnapshot::Parse(snapshot.Text(), &why);
  ASSERT_TRUE(read) << why;
  std::optional<EngineSnapshot> section = ReadEngineSection(*read, engine(), &why);
  ASSERT_TRUE(section) << why;
  EXPECT_EQ(section->scene, "Here");
  EXPECT_EQ(section->timeScale, 0.0f);
  EXPECT_EQ(section->random, written);
  RestoreEngineSection(engine(), *section);
  EXPECT_EQ(engine().TimeScale(), 0.0f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(engine().Random().Range(0, 1000), next[static_cast<size_t>(i)]) << i;
}

TEST_F(EngineSectionTest, RefusesWhatTheEngineCannotTakeAndLeavesTheGeneratorAsItWas) {
  // Well formed: two 16-digit hex numbers joined by a dot, the second an odd increment. Rows that
  // share it are refused for their own fault alone.
  const std::string random = "random=0000000000000001.0000000000000003";
  const RefusedText cases[] = {
      {"unknown scene", "run scene=Elsewhere timescale=1 " + random, "names no scene"},
      {"negative time scale", "run scene=Here timescale=-1 " + random, "timescale"},
      {"time scale too large", "run scene=Here timescale=1000 " + random, "timescale"},
      {"even increment", "run scene=Here timescale=1 random=0000000000000001.0000000000000002", "never in"},
      {"short random", "run scene=Here timescale=1 random=1.3", "two 16-digit hex"},
      {"no random", "run scene=Here timescale=1", "no field random"},
      {"no section", "sound off=0", "no section run"},
  };
  const RandomState before = engine().Random().State();
  for (const RefusedText& refused : cases) {
    std::string why;
    EXPECT_FALSE(ReadBody(refused.text, &why)) << refused.name;
    EXPECT_THAT(why, HasSubstr(refused.why)) << refused.name;
    EXPECT_EQ(engine().Random().State(), before) << refused.name;
  }
}

TEST_F(EngineSectionTest, SettledPointsMadeInAFrameRunTheListenerOnceAfterIt) {
  int writes = 0;
  engine().SetSettledPointListener([&] {
    EXPECT_FALSE(engine().InFrame()) << "the listener runs after the frame, never inside it";
    ++writes;
  });
  SceneObject& object = engine().CreateObject("Marker");
  Probe& probe = AddProbe(object, "marker");
  // Counts down to 0 within the first frame, so the probe marks three times there and not at all
  // in later frames.
  int marks = 3;
  probe.onEveryFrame = [&](Probe& self) {
    for (; marks > 0; --marks) self.GetEngine().MarkSettledPoint();
  };
  platform.RunFrames(1);
  EXPECT_EQ(writes, 1) << "three marks in one frame are one settled point";
  platform.RunFrames(3);
  EXPECT_EQ(writes, 1) << "no mark, no write";
  engine().MarkSettledPoint();
  EXPECT_EQ(writes, 1) << "a mark between frames waits for the end of the next frame";
  platform.RunFrames(1);
  EXPECT_EQ(writes, 2);
}

TEST_F(EngineSectionTest, LoadSceneNowBuildsTheSceneBeforeItReturns) {
  engine().RegisterScene("There", [this](Engine& target) { AddProbe(target.CreateObject("Thing"), "thing"); });
  journal.clear();
  // No frame runs between this call and the checks after it, so whatever they see was done before
  // the call returned.
  ASSERT_TRUE(engine().LoadSceneNow("There"));
  EXPECT_EQ(engine().CurrentScene(), "There");
  EXPECT_FALSE(engine().SceneLoadPending());
  EXPECT_THAT(journal, ::testing::ElementsAre("create:thing")) << "built, its first frame still to come";
  platform.RunFrames(1);
  EXPECT_THAT(journal, ::testing::ElementsAre("create:thing", "first:thing", "every:thing"));
}

}  // namespace
}  // namespace twofold::testing
