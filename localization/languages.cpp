/*
 * Converts between Languages values and their short names; a value's number is its index in
 * kNames.
 */
#include "localization/languages.h"

#include <array>

namespace Tarvo::Localization {
namespace {

constexpr std::array<std::string_view, kLanguageCount> kNames = {"en", "de", "rus", "es", "fr", "it", "tr", "pt", "nl"};

}  // namespace

bool IsMember(Languages language) {
  const auto value = static_cast<std::int32_t>(language);
  return value >= 0 && value < kLanguageCount;
}

std::string ToString(Languages language) {
  // Also keeps the index below in range; -1 comes out as the text -1.
  if (!IsMember(language)) return std::to_string(static_cast<std::int32_t>(language));
  return std::string(kNames[static_cast<std::size_t>(language)]);
}

// Matches exactly, case included: rus gives the value 2, RUS gives nullopt.
std::optional<Languages> MemberNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Languages>(i);
  return std::nullopt;
}

}  // namespace Tarvo::Localization
