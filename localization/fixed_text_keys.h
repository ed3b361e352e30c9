// The text keys that code fetches by name (every other key is set on a label with the scene). Each exists in
// all nine language files; tests/localization checks it.
#pragma once

#include <array>
#include <string_view>

namespace Tarvo::Localization {

inline constexpr std::string_view kTxtWin = "txtWin";      // the overlay's win message; [Turns] = guesses used
inline constexpr std::string_view kTxtLoose = "txtLoose";  // the overlay's loss message (spelled so on purpose)
inline constexpr std::string_view kTxtShare = "txtShare";  // the invitation text of the share sheet

inline constexpr std::array<std::string_view, 3> kFixedTextKeys = {kTxtWin, kTxtLoose, kTxtShare};  // all of them

}  // namespace Tarvo::Localization
