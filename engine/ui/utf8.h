// UTF-8 decoding for labels. Invalid bytes decode as U+FFFD (the replacement character) one byte at a
// time, so a damaged text still shows something in place of every bad byte.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui::utf8 {

std::u32string Decode(std::string_view text);  // code points of a UTF-8 text
std::string Encode(std::u32string_view text);  // the UTF-8 bytes of code points

}  // namespace engine::ui::utf8
