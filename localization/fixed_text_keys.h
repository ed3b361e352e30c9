// The text keys that code fetches by name (every other key is set on a label with the scene). Each exists in
// all nine language files; tests/localization checks it.
#pragma once

#include <array>
#include <string_view>

namespace Tarvo::Localization {

inline constexpr std::string_view kTxtWin = "txtWin";      // the overlay's win message; [Turns] = guesses used
inline constexpr std::string_view kTxtLoose = "txtLoose";  // the overlay's loss message (spelled so on purpose)
inline constexpr std::string_view kTxtShare = "txtShare";  // the invitation text of the share sheet

inline constexpr std::string_view kTxtAlreadyOpen = "txtAlreadyOpen";  // a second copy of the game, before it stops

inline constexpr std::array<std::string_view, 4> kFixedTextKeys = {kTxtWin, kTxtLoose, kTxtShare,
                                                                   kTxtAlreadyOpen};  // all of them

}  // namespace Tarvo::Localization
