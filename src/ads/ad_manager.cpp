/*
 * Starts the ad network and gives boards an occasional interstitial. The manager puts itself in a
 * process-wide handle on creation and outlives scene loads; its first frame initialises the SDK,
 * then requests the interstitial and the banner. Boards reach it through TakeAdChance, which uses
 * that handle.
 */
#include "ads/ad_manager.h"

#include "engine/check.h"
#include "engine/engine.h"

namespace twofold {

Ref<AdmobManager> AdmobManager::instance;

AdSettings AdSettings::Defaults() {
  // The stand-in network's own identifiers; a release build for a real network passes its
  // account's identifiers on the command line instead.
  return {"twofold-app", "twofold-banner", "twofold-interstitial"};
}

AdmobManager::AdmobManager(const AdSettings& settings)
    : idApp(settings.appId), idAdMobBanner(settings.bannerUnit), idAdMobInterstitial(settings.interstitialUnit) {}

void AdmobManager::OnCreate() {
  TWOFOLD_CHECK(!instance || &instance->GetEngine() == &GetEngine(),
                "an ad manager already lives in another engine; AdmobManager::instance is per process, so one "
                "engine at a time may have one");
  if (!instance) {
    instance = Ref<AdmobManager>(this);
  } else if (instance.Get() != this) {
    // A duplicate takes no part: it neither initialises the SDK nor places ads.
    GetEngine().DestroyNow(Object());
    return;
  }
  Object().KeepAcrossSceneLoads();
}

void AdmobManager::OnFirstFrame() {
  // A restore may have started the network already; a second Start would initialise the SDK again
  // and create another banner.
  if (!started_) Start();
}

void AdmobManager::Start() {
  started_ = true;
  GetEngine().Ads().Initialise(idApp);
  LoadFullAdmob();
  LoadBannerAdmod();
}

void AdmobManager::LoadFullAdmob() {
  AdSdk& sdk = GetEngine().Ads();
  interstitial = sdk.CreateInterstitial(idAdMobInterstitial);
  AdRequest request = sdk.DefaultRequest();
  interstitial->Load(request);
}

void AdmobManager::LoadBannerAdmod() {
  AdSdk& sdk = GetEngine().Ads();
  bannerView = sdk.CreateBanner(idAdMobBanner, BannerSize::Smart, BannerPosition::Bottom);
  AdRequest request = sdk.DefaultRequest();
  bannerView->Load(request);
  bannerView->Show();
}

void AdmobManager::ShowFullAdmod() {
  if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void TakeAdChance(Engine& engine) {
  if (!AdmobManager::instance) return;
  // Drawn before the interstitial is looked at, so the shared generator advances alike whether or
  // not an ad is loaded; 2, 3 and 4 stop here, leaving one chance in four.
  int outcome = engine.Random().Range(1, 5);
  if (outcome != 1) return;
  AdmobManager::instance->ShowFullAdmod();
  // Replaces the interstitial even when it was not loaded yet and so was not shown.
  AdmobManager::instance->LoadFullAdmob();
}

}  // namespace twofold
