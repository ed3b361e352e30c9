// Languages: the nine languages of the game. A member's name is also the suffix of its language file
// ("text_" + "rus") and the text the analytics report. Values outside 0..8 can be stored and are kept as
// they are (they select no table).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::Localization {

enum class Languages : std::int32_t { en = 0, de = 1, rus = 2, es = 3, fr = 4, it = 5, tr = 6, pt = 7, nl = 8 };

inline constexpr int kLanguageCount = 9;  // members, valued 0 to 8

bool IsMember(Languages language);                            // one of the nine
std::string ToString(Languages language);                     // the member's name; the decimal value otherwise
std::optional<Languages> MemberNamed(std::string_view name);  // exact case; nullopt for no member's name

}  // namespace Tarvo::Localization
