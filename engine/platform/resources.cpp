#include "engine/platform/resources.h"

#include <SDL.h>

#include <array>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <vector>

#include "build_info.h"

namespace engine {
namespace {

// [SECTION] The name table: every resource name the game uses, and where it lives.
struct NameRule {
  std::string_view name;                         // exact, or a prefix when it ends in '*'
  std::string_view file;                         // relative to the root; '*' stands for the rest of the name
  std::array<std::string_view, 3> fontFamilies;  // for a font: the installed family to use, first preferred
};

constexpr NameRule kNames[] = {
    {"text_*", "localization/text_*.xml", {}},
    {"AchievementList", "AchievementList.json", {}},
    {"Fonts & Materials/LiberationSans SDF", "", {"Liberation Sans"}},
    {"Fonts & Materials/LiberationSansChinese", "", {"Noto Sans CJK SC", "WenQuanYi Zen Hei", "Droid Sans Fallback"}},
};

// Any other name is a path under the root, with the first of these extensions that exists.
constexpr std::string_view kOtherExtensions[] = {".xml", ".json", ".txt"};

struct Match {
  const NameRule* rule = nullptr;
  std::string_view rest;  // what the '*' of the rule matched
};

Match FindRule(std::string_view name) {
  for (const NameRule& rule : kNames) {
    if (rule.name.ends_with('*')) {
      const std::string_view prefix = rule.name.substr(0, rule.name.size() - 1);
      if (name.starts_with(prefix)) return {&rule, name.substr(prefix.size())};
    } else if (name == rule.name) {
      return {&rule, {}};
    }
  }
  return {};
}

bool IsFont(const NameRule& rule) { return !rule.fontFamilies[0].empty(); }

// Names come from our own code, but a name must never reach outside the root.
bool StaysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute()) return false;
  for (const std::filesystem::path& part : relative)
    if (part == "..") return false;
  return true;
}

// [SECTION] Root folder
std::mutex gRootMutex;
std::filesystem::path gRootOverride;

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return exe.parent_path();
  char* base = SDL_GetBasePath();
  std::filesystem::path folder = base ? base : "";
  SDL_free(base);
  return folder;
}

// [SECTION] Fonts
std::mutex gFontMutex;
std::map<std::string, std::shared_ptr<FontAsset>, std::less<>> gFontCache;

}  // namespace

std::filesystem::path Resources::Root() {
  {
    std::lock_guard lock(gRootMutex);
    if (!gRootOverride.empty()) return gRootOverride;
  }
  // Not cached: an installed copy next to the binary may appear after start (tests create one).
  std::filesystem::path installed = ExecutableFolder() / "resources";
  std::error_code error;
  if (!installed.parent_path().empty() && std::filesystem::is_directory(installed, error)) return installed;
  return build::kSourceResourceDir;
}

void Resources::SetRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gRootMutex);
  gRootOverride = root;
}

std::optional<std::filesystem::path> Resources::FileOf(std::string_view name) {
  const Match match = FindRule(name);
  if (match.rule && IsFont(*match.rule)) return std::nullopt;

  std::vector<std::filesystem::path> candidates;
  if (match.rule) {
    std::string file(match.rule->file);
    if (const std::size_t star = file.find('*'); star != std::string::npos) file.replace(star, 1, match.rest);
    candidates.emplace_back(file);
  } else {
    for (std::string_view extension : kOtherExtensions) candidates.emplace_back(std::string(name) + std::string(extension));
  }

  const std::filesystem::path root = Root();
  for (const std::filesystem::path& relative : candidates) {
    if (!StaysInside(relative)) continue;
    std::filesystem::path file = root / relative;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  const std::optional<std::filesystem::path> file = FileOf(name);
  if (!file) return std::nullopt;
  std::ifstream stream(*file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) return std::nullopt;
  return std::move(text).str();
}

bool Resources::Exists(std::string_view name) {
  const Match match = FindRule(name);
  if (match.rule && IsFont(*match.rule)) return LoadFont(name) != nullptr;
  return FileOf(name).has_value();
}

std::shared_ptr<FontAsset> Resources::LoadFont(std::string_view name) {
  std::lock_guard lock(gFontMutex);
  if (const auto cached = gFontCache.find(name); cached != gFontCache.end()) return cached->second;

  std::shared_ptr<FontAsset> font;
  const Match match = FindRule(name);
  if (match.rule && IsFont(*match.rule)) {
    for (std::string_view family : match.rule->fontFamilies) {
      if (family.empty()) break;
      if (std::optional<FontAsset> found = FindFont(family)) {
        font = std::make_shared<FontAsset>(std::move(*found));
        break;
      }
    }
  }
  // Misses are cached too: asking fontconfig again would give the same answer at the same cost.
  gFontCache.emplace(std::string(name), font);
  return font;
}

}  // namespace engine
