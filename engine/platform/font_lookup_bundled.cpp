// Fonts by family from the faces shipped with the game (cmake/Fonts.cmake subsets them at build time), in both
// builds, so that the desktop lays text out with the very faces the browser draws. The files sit in
// <resources>/fonts when installed (and in the page); a build run where it was made finds them in its build tree.
// The desktop falls back on the system's fonts for a family it does not ship, or when a shipped face is gone.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/font_lookup.h"
#include "shipped_fonts.h"

namespace engine {
namespace {

bool SameFamily(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<FontAsset> FindShippedFont(std::string_view family) {
  for (const build::ShippedFace& face : build::kShippedFaces) {
    if (face.style != build::FontStyleName::Regular || !SameFamily(face.family, family)) continue;
    for (const std::filesystem::path& folder : {Resources::Root() / "fonts", std::filesystem::path(build::kShippedFontDir)}) {
      std::filesystem::path file = folder / face.file;
      std::error_code error;
      if (std::filesystem::is_regular_file(file, error)) return FontAsset{std::string(face.family), file, 0};
    }
    log::Warning("[Resources] The shipped font " + std::string(face.file) + " is in neither " +
                 (Resources::Root() / "fonts").string() + " nor " + build::kShippedFontDir);
  }
  return std::nullopt;
}

#ifdef __EMSCRIPTEN__
std::optional<FontAsset> FindSystemFont(std::string_view) { return std::nullopt; }  // a page has no font files
#endif

std::optional<FontAsset> Resources::FindFont(std::string_view family) {
  if (std::optional<FontAsset> shipped = FindShippedFont(family)) return shipped;
  return FindSystemFont(family);
}

}  // namespace engine
