// Form-style URL escaping (application/x-www-form-urlencoded), over the text's UTF-8 bytes: letters, digits and
// "*-._" stay, a space becomes "+", every other byte (reserved, control, non-ASCII, "+" itself) becomes "%" and
// two upper-case hex digits. "two words & more" → "two+words+%26+more".
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string EscapeUrlForm(std::string_view text);   // see above

}  // namespace engine
