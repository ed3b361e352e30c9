// Game data loaded by name ("text_en", "AchievementList", "Fonts & Materials/LiberationSans SDF"). Every name
// maps to its file or font family in one table in resources.cpp; callers never build resource paths.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FontAsset {
  std::string family;          // the installed family, as fontconfig names it
  std::filesystem::path file;  // the font file FreeType opens
  int faceIndex = 0;           // the face inside a collection (.ttc)
};

class Resources {
 public:
  static std::filesystem::path Root();                     // <exe folder>/resources if present, else this tree's
  static void SetRoot(const std::filesystem::path& root);  // tests; an empty path restores the default
  static std::optional<std::filesystem::path> FileOf(std::string_view name);  // the existing file a name maps to
  static std::optional<std::string> LoadText(std::string_view name);  // whole file; nullopt if missing, not logged
  static bool Exists(std::string_view name);                           // a text resource or an installed font
  static std::shared_ptr<FontAsset> LoadFont(std::string_view name);   // cached by name; nullptr if not installed
  static std::optional<FontAsset> FindFont(std::string_view family);   // only a font of exactly this family
};

}  // namespace engine
