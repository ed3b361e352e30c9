// Fonts by family name from the system's fontconfig (the desktop build), for a family the game does not ship.
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/platform/font_lookup.h"

namespace engine {
namespace {

struct PatternDestroyer {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDestroyer>;

// A configuration of our own rather than fontconfig's global one, so that it is released at exit.
class FontConfiguration {
 public:
  FontConfiguration() : _config(FcInitLoadConfigAndFonts()) {}
  ~FontConfiguration() {
    if (_config) FcConfigDestroy(_config);
  }
  FontConfiguration(const FontConfiguration&) = delete;
  FontConfiguration& operator=(const FontConfiguration&) = delete;
  FcConfig* Get() const { return _config; }

 private:
  FcConfig* _config;
};

FcConfig* FontConfig() {
  static FontConfiguration configuration;
  return configuration.Get();
}

const FcChar8* FcText(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

std::mutex gFontConfigMutex;

}  // namespace

std::optional<FontAsset> FindSystemFont(std::string_view family) {
  std::lock_guard lock(gFontConfigMutex);
  FcConfig* config = FontConfig();
  if (!config) return std::nullopt;
  const std::string wanted(family);
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, FcText(wanted));
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match) return std::nullopt;

  // fontconfig always answers with its closest font, usually another family altogether: only the family we
  // asked for counts. A font lists its family under several names (localized ones), any of which may match.
  FcChar8* matched = nullptr;
  bool same = false;
  for (int i = 0; !same && FcPatternGetString(match.get(), FC_FAMILY, i, &matched) == FcResultMatch; ++i)
    same = FcStrCmpIgnoreCase(matched, FcText(wanted)) == 0;
  FcChar8* file = nullptr;
  int index = 0;
  if (!same || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;

  FontAsset font{reinterpret_cast<const char*>(matched), reinterpret_cast<const char*>(file), index};
  std::error_code error;
  if (!std::filesystem::is_regular_file(font.file, error)) return std::nullopt;  // a stale fontconfig cache
  return font;
}

}  // namespace engine
