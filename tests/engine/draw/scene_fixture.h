/*
 * Gives tests a real Engine on services that do nothing, so scenes can be built and drawn without
 * storage, sound, logs or ads. A test derives from SceneTest, makes a canvas, adds buttons under
 * it and reads how often each was pressed from a shared map. The overlay is a separate fake whose
 * plain fields a test sets before it draws a frame or routes input.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/button.h"
#include "engine/draw/ad_overlay.h"
#include "engine/draw/canvas_mapping.h"
#include "engine/drawables.h"
#include "engine/engine.h"
#include "engine/layout.h"
#include "engine/shared_random.h"

namespace twofold {

// Failed comparisons of rectangles print them readably.
inline void PrintTo(const PixelRect& rect, std::ostream* os) {
  *os << "(" << rect.x << ", " << rect.y << ") " << rect.w << "x" << rect.h;
}

}  // namespace twofold

namespace twofold::testing {

// Just enough of the services for building scenes and drawing them; nothing here plays or logs.
class NullPreferences final : public Preferences {
 public:
  bool HasKey(std::string_view) override { return false; }
  std::optional<int32_t> GetInt(std::string_view) override { return std::nullopt; }
  // Reports success but keeps nothing: a GetInt afterwards still finds no value.
  bool SetInt(std::string_view, int32_t) override { return true; }
  bool RaiseInt(std::string_view, int32_t) override { return true; }
};
class NullAudio final : public AudioOutput {
 public:
  void Play(const AudioClip&, bool) override {}
  void SetMuted(bool) override {}
};
class NullLog final : public DevLog {
 public:
  void Line(std::string_view) override {}
};
class NullApp final : public AppControl {
 public:
  void Quit() override {}
  void FullScreenOff() override {}
};
class NullAds final : public AdSdk {
 public:
  void Initialise(std::string_view) override {}
  std::shared_ptr<InterstitialAd> CreateInterstitial(std::string_view) override { return nullptr; }
  std::shared_ptr<BannerAd> CreateBanner(std::string_view, BannerSize, BannerPosition) override { return nullptr; }
};

// An overlay whose state the test sets.
class FakeOverlay final : public AdOverlay {
 public:
  bool BannerVisible() override { return banner; }
  // The same height for any layout, and it does not depend on whether the banner is visible.
  int BannerHeightPixels(const CanvasLayout&) const override { return bannerHeight; }
  bool InterstitialShowing() const override { return interstitial; }
  // Takes effect at once, and counts calls even when no interstitial is showing, so a test can
  // notice one close too many.
  void CloseInterstitial() override {
    interstitial = false;
    ++closes;
  }
  std::optional<AdClock::time_point> NextDue() const override { return due; }

  bool banner = false;
  std::optional<AdClock::time_point> due;
  int bannerHeight = 60;
  bool interstitial = false;
  int closes = 0;
};

class SceneTest : public ::testing::Test {
 protected:
  // Creates an object on every call instead of looking one up, so keep the reference if more is to
  // be added to the same canvas.
  SceneObject& Canvas() {
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.Add<CanvasSpace>();
    return canvas;
  }
  // A button centred at `center` (canvas units) with a rounded rectangle of `size` as its face.
  SceneObject& AddButton(SceneObject& parent, const std::string& operation, Vec2 center, Vec2 size) {
    SceneObject& object = parent.CreateChild(operation);
    // Relative to the parent: under a child object, center is an offset from that object's
    // position.
    object.SetLocalPosition({center.x, center.y, 0.0f});
    object.Add<RoundedRect>(size, Color{143, 122, 102}, 12.0f);
    // The operation is also the object's name and the key in presses. Face and button get the same
    // size, which lets a test find a button's face by its rectangle.
    object.Add<Button>(
        operation, [this, operation] { ++presses[operation]; }, size);
    return object;
  }

  NullPreferences prefs;
  NullAudio audio;
  SharedRandom random{7};
  NullLog log;
  NullApp app;
  NullAds ads;
  std::map<std::string, int> presses;
  // Declared last because it takes the addresses of the services above. It is also destroyed
  // first, so they and the press map the button actions write to outlive it.
  Engine engine{Services{&prefs, &audio, &random, &log, &app, &ads}};
};

}  // namespace twofold::testing
