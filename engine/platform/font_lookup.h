// The two places Resources::FindFont looks, in order: the faces the game ships, then the system's fonts.
#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/resources.h"

namespace engine {

std::optional<FontAsset> FindShippedFont(std::string_view family);  // only a shipped family
std::optional<FontAsset> FindSystemFont(std::string_view family);   // fontconfig's; none in the browser

}  // namespace engine
