// Fonts by family name from the fonts shipped with the game (the browser build, which has no fontconfig).
// The files sit in <resources>/fonts; a build made for running on this machine (its tests) also finds them in
// the folder they were copied from.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "build_info.h"
#include "engine/platform/resources.h"

namespace engine {
namespace {

struct BundledFont {
  std::string_view family;
  std::string_view file;  // the regular face; the family's other styles lie beside it
};

constexpr BundledFont kBundledFonts[] = {
    {"Liberation Sans", "LiberationSans-Regular.ttf"},
};

bool SameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<FontAsset> Resources::FindFont(std::string_view family) {
  for (const BundledFont& font : kBundledFonts) {
    if (!SameFamily(font.family, family)) continue;
    for (const std::filesystem::path& folder : {Root() / "fonts", std::filesystem::path(build::kBundledFontSourceDir)}) {
      std::filesystem::path file = folder / font.file;
      std::error_code error;
      if (std::filesystem::is_regular_file(file, error)) return FontAsset{std::string(font.family), file, 0};
    }
  }
  return std::nullopt;
}

}  // namespace engine
