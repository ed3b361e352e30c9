// The house campaign: what the advertising service serves in place of paid adverts. On this platform every advert
// is a house advert, drawn from the app's own name and art (a row of its coloured pins).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine::ads {

struct HouseCampaign {
  std::string title;               // the app's name, large on every advert
  std::vector<Color> art;          // the pin colours drawn as the advert's art, left to right
  Color background{0.11f, 0.13f, 0.20f, 1.0f};   // the advert's panel colour (sRGB)
  Color accent{0.31f, 0.64f, 1.0f, 1.0f};        // the badge and highlight colour (sRGB)

  static HouseCampaign Default();  // this app's campaign
};

}  // namespace engine::ads
