// Rich text: every shown character has a style that exists, every link style names a link id, and text without
// any "<" comes out unchanged with the plain style.
#include "engine/ui/rich_text.h"
#include "engine/ui/utf8.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  const engine::ui::StyledText styled = engine::ui::ParseRichText(text);
  fuzz::Check(styled.styleOf.size() == styled.chars.size(), "one style per character");
  fuzz::Check(!styled.styles.empty() && styled.styles[0] == engine::ui::TextStyle{}, "style 0 is the plain one");
  for (const std::uint32_t index : styled.styleOf) {
    fuzz::Check(index < styled.styles.size(), "style indices are in range");
    const int link = styled.styles[index].link;
    fuzz::Check(link < 0 || static_cast<std::size_t>(link) < styled.linkIds.size(), "links name an id");
  }
  const std::u32string decoded = engine::ui::utf8::Decode(text);
  fuzz::Check(styled.chars.size() <= decoded.size(), "tags only take characters away");
  if (decoded.find(U'<') == std::u32string::npos) {
    fuzz::Check(styled.chars == decoded, "text without tags is shown as it is");
    fuzz::Check(styled.styles.size() == 1, "text without tags has one style");
  }
  return 0;
}
