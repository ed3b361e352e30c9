// The advertising service's vocabulary: placement kinds, alignments, the configuration record the game passes to
// Initialize, and the event names it delivers to the receiving scene object (engine/platform/ads/ad_service.h).
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine::ads {

enum class PlacementKind { AutoSizeBanner, FullScreen };  // the size kinds a placement is created with

enum class Alignment { TopCenter, BottomCenter };  // where a banner placement is drawn

// Who asks the player for consent. Automatic: the service shows its dialog by itself when consent is open.
// Managed: it reports OnManagedConsentNeedsUserInterface and waits for ShowConsentDialogIfNeeded.
enum class ConsentMode { Automatic, Managed };

enum class ConsentPlatform { Own, Google };  // whose consent management the dialog stands for

struct ConsentConfiguration {
  ConsentMode mode = ConsentMode::Automatic;          // how the dialog is brought up
  ConsentPlatform platform = ConsentPlatform::Own;    // whose dialog it is
};

// What Initialize takes. Default() is the service's default; a caller replaces the parts it cares about.
struct SdkConfiguration {
  ConsentConfiguration consent;        // the consent part
  bool childDirected = false;          // serve only content fit for children
  static SdkConfiguration Default() { return {}; }  // the service's default configuration
};

// The event methods the service calls on the receiving scene object. The last three carry the placement name.
namespace event {
inline constexpr std::string_view kNeedsUserInterface = "OnManagedConsentNeedsUserInterface";
inline constexpr std::string_view kCmpFinished = "OnManagedConsentCMPFinished";
inline constexpr std::string_view kObtainedAdRules = "OnObtainedAdRules";
inline constexpr std::string_view kHaveAd = "OnHaveAd";
inline constexpr std::string_view kPauseForAd = "OnPauseForAd";
inline constexpr std::string_view kResumeAfterAd = "OnResumeAfterAd";
}  // namespace event

// A rectangle in screen pixels, origin bottom-left, y up (engine/render/screen.h).
struct ScreenRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool Contains(Vec2 point) const {  // edges included
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace engine::ads
