// Plural forms: which form of a counted phrase a language uses for a number, and the phrase picked from a
// text that lists its forms. A counted text holds its forms separated by '|' in the order of PluralForm's
// values for its language, each with the token "[N]" where the number goes:
//   en  "[N] code left|[N] codes left"                              one, other
//   rus "Остался [N] код|Осталось [N] кода|Осталось [N] кодов"      one, few, many
//   tr  "[N] kod kaldı"                                             one form: no plural after a number
#pragma once

#include <string>
#include <string_view>

#include "localization/languages.h"

namespace Tarvo::Localization {

inline constexpr std::string_view kCountToken = "[N]";  // in a counted text: the number

int PluralFormCount(Languages language);                // the forms a counted text of the language lists
int PluralForm(Languages language, long long n);        // the form n takes, 0 .. PluralFormCount() - 1
// The form for n out of forms ('|'-separated), with "[N]" replaced by n. A text with fewer forms than its
// language needs falls back to its last form, so a short translation still reads with the number in it.
std::string CountedText(std::string_view forms, Languages language, long long n);

}  // namespace Tarvo::Localization
