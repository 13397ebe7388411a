/*
 * Runs three frames on the headless platform and expects three counted.
 */
#include <gtest/gtest.h>
#include "platform/headless/headless_platform.h"
#include "platform/headless/memory_preferences.h"
TEST(Smoke, Frame) { twofold::MemoryPreferences p; twofold::HeadlessPlatform h(p, 1); h.RunFrames(3); EXPECT_EQ(h.GetEngine().FrameCount(), 3u); }
