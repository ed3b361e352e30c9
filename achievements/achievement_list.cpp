/*
 * Turns JSON text into the list of defined achievements, with two grades of failure. A document of
 * the wrong shape yields no list and a reason, while an entry without a text ID costs only itself.
 * Load fetches the text, passes it to Parse and turns either failure into an empty list, so its
 * callers have no error case to handle.
 */
#include "achievements/achievement_list.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/resources.h"

namespace Tarvo::Utility {
namespace {

// A missing key and a value that is not text both come out as an empty string, so these optional
// fields cannot make an entry fail.
std::string TextOr(const nlohmann::json& entry, const char* key) {
  const auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<AchievementList> AchievementList::Parse(std::string_view json, std::string& problem) {
  // The last argument turns exceptions off: bad text comes back as a discarded value, which is
  // tested next.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  const auto entries = document.is_object() ? document.find("achievements") : document.end();
  if (!document.is_object() || entries == document.end() || !entries->is_array()) {
    problem = "no \"achievements\" array";
    return std::nullopt;
  }
  AchievementList list;
  for (std::size_t index = 0; index < entries->size(); ++index) {
    const nlohmann::json& entry = (*entries)[index];
    const auto id = entry.is_object() ? entry.find("id") : entry.end();
    if (!entry.is_object() || id == entry.end() || !id->is_string()) {
      engine::log::Warning("[AchievementList] Entry " + std::to_string(index) + " has no text \"id\"; left out");
      continue;
    }
    AchievementInfo info;
    info.id = id->get<std::string>();
    info.displayName = TextOr(entry, "displayName");
    info.sprite = TextOr(entry, "sprite");
    const auto count = entry.find("count");
    // The value is compared in 64 bits before it is narrowed, otherwise 4294967301 would turn into
    // 5. Negative, fractional or oversized numbers leave count at 0.
    if (count != entry.end() && count->is_number_unsigned() &&
        count->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max())
      info.count = count->get<std::uint32_t>();
    // IDs are not compared with each other, so a repeated ID yields two entries, in the asset's
    // order.
    list.achievements.push_back(std::move(info));
  }
  return list;
}

AchievementList AchievementList::Load() {
  const std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
  if (!text) {
    engine::log::Error("[AchievementList] The data asset AchievementList is missing; no achievements are defined");
    return {};
  }
  std::string problem;
  std::optional<AchievementList> list = Parse(*text, problem);
  if (!list) {
    engine::log::Error("[AchievementList] The data asset AchievementList is unreadable (" + problem +
                       "); no achievements are defined");
    return {};
  }
  return std::move(*list);
}

}  // namespace Tarvo::Utility
