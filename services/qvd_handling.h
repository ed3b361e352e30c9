// QVDHandling: the game's only contact with the advertising service (engine/platform/ads/ad_service.h). One handler
// lives from the first main menu to the end of the run: it survives scene loads, and a later menu's copy removes
// itself at creation. On its first frame it initialises the service, creates the banner and the full-screen
// placement and starts what the stored "Consent" allows; the service's events arrive by method name
// (HandleMessage) in the frame's input phase.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"

class QVDHandling : public engine::ComponentOf<QVDHandling>, public engine::MessageHandler {
 public:
  std::string interstitialStartID = "Vaskor_Fullscreen_Start";   // full-screen placement: at start, after games
  std::string titleBannerID = "Vaskor_Banner";                    // banner placement
  std::string interstitialID = "Vaskor_FullScreen";               // a third name; nothing creates or shows it

  static QVDHandling* Instance();   // the single handler, or nullptr before the first main menu

  void GameStart();        // a game starts: no start advert any more; fresh banner
  void ShowFinishedAd();   // after a finished game: the full-screen advert
  void ShowCMP();          // the privacy settings button: the service's consent editor
  void InitMenuAds();      // creates the two placements
  void ResetMenuAds();     // the consent flow finished: banner reloads and shows

  // Events of the advertising service, by the names it calls.
  void OnManagedConsentNeedsUserInterface();              // the service waits for its dialog to be asked for
  void OnManagedConsentCMPFinished();                     // the consent flow finished
  void OnObtainedAdRules(std::string_view fromTheServer); // the service has its serving rules
  void OnHaveAd(std::string_view placement);              // an advert was loaded
  void OnPauseForAd(std::string_view placement);          // a full-screen advert covers the game
  void OnResumeAfterAd(std::string_view placement);       // it is gone

  bool HandleMessage(std::string_view method, std::string_view argument) override;   // the events above

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::Sequence OpenAd();   // the start advert, 5 s of game time after the first menu frame

  static inline engine::Ref<QVDHandling> _instance;   // by id: a handler of an ended run tests as not live
};
