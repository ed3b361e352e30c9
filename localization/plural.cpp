/*
 * Turns a number into a counted phrase of a language. CountedText splits the forms at '|', asks
 * PluralForm for the index and puts the number into the chosen part. PluralForm's values must stay
 * below PluralFormCount and follow the order in which the texts list their forms.
 */
#include "localization/plural.h"

#include <cstddef>
#include <vector>


namespace Tarvo::Localization {

int PluralFormCount(Languages language) {
  switch (language) {
    case Languages::rus:
      return 3;
    case Languages::tr:
      return 1;
    default:
      return 2;
  }
}

int PluralForm(Languages language, long long n) {
  const long long a = n < 0 ? -n : n;
  switch (language) {
    case Languages::rus: {
      // 1, 21, 31 … (not 11): one; 2-4, 22-24 … (not 12-14): few; everything else, 0 included: many.
      const long long last = a % 10;
      // The last two digits keep the teens apart: 111 ends in 1 but gives 2 because of its 11,
      // while 121 gives 0.
      const long long lastTwo = a % 100;
      if (last == 1 && lastTwo != 11) return 0;
      if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
      return 2;
    }
    case Languages::tr:
      return 0;  // "1 kod", "128 kod": the noun stays singular after a number
    case Languages::fr:
      return a <= 1 ? 0 : 1;  // "0 code", "1 code", "2 codes"
    default:
      return a == 1 ? 0 : 1;  // en, de, es, it, pt, nl
  }
}

std::string CountedText(std::string_view forms, Languages language, long long n) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = forms.find('|', start);
    // A text without a bar gives one part, even when empty, so parts.back() below has an element.
    parts.push_back(forms.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  const auto form = static_cast<std::size_t>(PluralForm(language, n));
  const std::string_view chosen = form < parts.size() ? parts[form] : parts.back();
  std::string text(chosen);
  const std::string number = std::to_string(n);
  for (std::size_t at = text.find(kCountToken); at != std::string::npos; at = text.find(kCountToken, at + number.size()))
    text.replace(at, kCountToken.size(), number);
  return text;
}

}  // namespace Tarvo::Localization
