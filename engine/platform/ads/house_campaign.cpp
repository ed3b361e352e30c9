/*
 * Fills in the title and six pin colours; the background and accent keep the defaults given in the
 * struct.
 */
#include "engine/platform/ads/house_campaign.h"

namespace engine::ads {

HouseCampaign HouseCampaign::Default() {
  HouseCampaign campaign;
  campaign.title = "Vaskor";
  campaign.art = {Color::FromHex(0xE5484DFF), Color::FromHex(0xF5A524FF), Color::FromHex(0xF7D154FF),
                  Color::FromHex(0x46B978FF), Color::FromHex(0x3E8EF7FF), Color::FromHex(0x8E5CF0FF)};
  return campaign;
}

}  // namespace engine::ads
