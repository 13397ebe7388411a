/*
 * Tests the sound manager that the menu scene brings: that one stays alive across scene loads,
 * when its switch reaches the audio player, and that a new sound replaces the one playing. Most of
 * this goes through button presses and frames on the headless platform, reading back the recorded
 * plays and the mute state. The last tests leave the usual fixture: two runs on one preference
 * store, a platform with no manager, and two engines alive at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sound_clips.h"
#include "engine/audio_player.h"
#include "support/menu_fixture.h"

namespace twofold::testing {
namespace {

class SoundManagerTest : public MenuTest {
 protected:
  // Loading the menu puts a manager in Sounds::instance, which Player() dereferences without a
  // check.
  void SetUp() override { Load("MenuGame"); }
  AudioPlayer& Player() { return *Sounds::instance->audioSound; }
  std::vector<std::string> Clips() {
    std::vector<std::string> clips;
    for (const auto& play : platform.Audio().plays) clips.push_back(play.clip);
    return clips;
  }
};

TEST_F(SoundManagerTest, SecondLoadOfTheMenuKeepsTheFirstManagerAndItsSetting) {
  // Kept across the second load, to tell the surviving manager from a newly made one.
  Ref<Sounds> first = Sounds::instance;
  Press("_StopSoundAll");
  Load("MenuGame");

  EXPECT_EQ(CountRoots("SoundManager"), 1);
  EXPECT_EQ(Sounds::instance, first);
  EXPECT_TRUE(first->targetSound);
  int players = 0;
  // Adds 1 for each root object that has a player, so a leftover duplicate would give 2.
  for (int i = 0; i < engine().RootCount(); ++i) players += engine().Root(i)->Get<AudioPlayer>() != nullptr;
  EXPECT_EQ(players, 1) << "the duplicate's audio player must go with its object";
}

// A press changes the switch, but the player takes it over one frame step later. So the click that
// switches sound off is still heard, and the click that switches it on again starts muted.
TEST_F(SoundManagerTest, MuteFollowsTheSwitchOnlyAtTheNextFrameStep) {
  struct Step {
    const char* operation;
    bool clickStartsMuted;
    bool mutedAfterThePressFrame;
    bool mutedAfterTheNextFrame;
  };
  const Step steps[] = {
      {"_StopSoundAll", false, false, true},
      {"_PlaySoundAll", true, true, false},
  };
  // The order of the steps matters: the second one starts from the muted state the first leaves
  // behind.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.operation);
    Press(step.operation);
    EXPECT_EQ(LastPlay().clip, "button");
    EXPECT_EQ(LastPlay().muted, step.clickStartsMuted);
    EXPECT_EQ(Player().IsMuted(), step.mutedAfterThePressFrame);
    // This is the step that copies the switch to the player and on to the audio output.
    platform.RunFrames(1);
    EXPECT_EQ(Player().IsMuted(), step.mutedAfterTheNextFrame);
    EXPECT_EQ(platform.Audio().muted, step.mutedAfterTheNextFrame) << "the mute must reach the audio output";
  }
}

TEST_F(SoundManagerTest, ButtonSoundCutsOffAPlayingTileSound) {
  Sounds::instance->_PlaySoundTile();
  // Compares addresses, so it must be the very clip object that TileClip returns.
  EXPECT_EQ(Player().Clip(), &TileClip());
  Press("_StopSoundAll");
  EXPECT_EQ(Clips(), (std::vector<std::string>{"tile", "button"}));
  EXPECT_EQ(Player().Clip(), &ButtonClip()) << "one player, one clip: the button sound replaces the tile sound";
}

TEST_F(SoundManagerTest, SoundsStartedWhileOffRunSilently) {
  Press("_StopSoundAll");
  // Without this frame the player would not be muted yet and the tile sound would be recorded as
  // audible.
  platform.RunFrames(1);
  Sounds::instance->_PlaySoundTile();
  EXPECT_TRUE(LastPlay().muted);
  EXPECT_EQ(LastPlay().clip, "tile");
}

TEST_F(SoundManagerTest, EveryFrameStepReappliesTheSwitch) {
  Press("_StopSoundAll");
  platform.RunFrames(1);
  // Changes the flag behind the switch's back; the next frame must set it again.
  Player().SetMute(false);
  platform.RunFrames(1);
  EXPECT_TRUE(Player().IsMuted()) << "the mute flag is set every frame, not only when the switch changes";
}

// Each pass ends with the sound switched off and its platform destroyed. The second pass must
// still start with sound on, so neither the shared store nor the static instance may carry the
// setting over.
TEST(SoundRunTest, EveryRunStartsWithTheInitialSetting) {
  MemoryPreferences prefs;  // the same store across both runs
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    HeadlessPlatform platform(prefs, 7);
    RegisterMenuScene(platform.GetEngine(), AdSettings::Defaults());
    platform.GetEngine().LoadScene("MenuGame");
    platform.RunFrames(1);
    ASSERT_TRUE(Sounds::instance);
    EXPECT_FALSE(Sounds::instance->targetSound);
    EXPECT_TRUE(platform.Press("_StopSoundAll"));
    platform.RunFrames(2);
    EXPECT_TRUE(platform.Audio().muted);
  }
}

// A board loaded before the menu has run has no sound manager: sounds and toggles do nothing.
class NoSoundManagerTest : public ::testing::Test {
 protected:
  NoSoundManagerTest() { platform.RecordOutput(); }

  MemoryPreferences prefs;
  HeadlessPlatform platform{prefs, 7};
};

TEST_F(NoSoundManagerTest, SoundsAndTogglesAreSkipped) {
  Engine& engine = platform.GetEngine();
  SceneObject& off = engine.CreateObject("ButtonOffSound");
  SceneObject& on = engine.CreateObject("ButtonOnSound");
  // Both buttons start hidden, so a toggle that ran anyway would show up as one of them becoming
  // active.
  off.SetActive(false);
  on.SetActive(false);

  PlayButtonSound();
  PlayTileSound();
  StopSoundAll(off.Self(), on.Self());
  ShowSoundToggle(off.Self(), on.Self());
  platform.RunFrames(1);

  EXPECT_TRUE(platform.Audio().plays.empty());
  EXPECT_FALSE(off.IsActive());
  EXPECT_FALSE(on.IsActive());
  // With no manager to ask, sound counts as on.
  EXPECT_TRUE(SoundIsOn());
}

// WebAssembly has no processes to die in.
#if GTEST_HAS_DEATH_TEST
TEST(SoundManagerDeathTest, ASecondLiveEngineCannotHaveASoundManagerToo) {
  // The threadsafe style starts the test program anew and runs this test from its beginning in the
  // child, so the first engine is set up there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MemoryPreferences prefs;
  HeadlessPlatform first(prefs, 1);
  HeadlessPlatform second(prefs, 2);
  auto addManager = [](Engine& engine) {
    SceneObject& object = engine.CreateObject("SoundManager");
    object.Add<AudioPlayer>();
    object.Add<Sounds>();
  };
  addManager(first.GetEngine());
  // Lets the first manager go live before the second engine gets one.
  first.RunFrames(1);
  // The second manager is added inside the statement, so the abort happens in the child process
  // and the test itself goes on.
  EXPECT_DEATH(
      {
        addManager(second.GetEngine());
        second.RunFrames(1);
      },
      "a sound manager already lives in another engine");
}
#endif

}  // namespace
}  // namespace twofold::testing
