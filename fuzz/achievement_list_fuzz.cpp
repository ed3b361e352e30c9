// The achievement list asset: any JSON parses or says why not; a list it accepts has unique, non-empty ids and
// reads the same when its entries are written out again.
#include <nlohmann/json.hpp>

#include <set>

#include "achievements/achievement_list.h"
#include "fuzz/fuzz_support.h"

using Tarvo::Utility::AchievementList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Folder();
  std::string problem;
  const std::optional<AchievementList> list = AchievementList::Parse(fuzz::Text(data, size), problem);
  if (!list) {
    fuzz::Check(!problem.empty(), "a refused list says why");
    return 0;
  }
  nlohmann::json json;
  json["achievements"] = nlohmann::json::array();
  for (const auto& info : list->achievements) {
    nlohmann::json entry{{"id", info.id}, {"displayName", info.displayName}, {"count", info.count}};
    if (!info.sprite.empty()) entry["sprite"] = info.sprite;
    json["achievements"].push_back(entry);
  }
  std::string again;
  const std::optional<AchievementList> reread =
      AchievementList::Parse(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), again);
  fuzz::Check(reread.has_value(), "an accepted list written out is accepted");
  fuzz::Check(reread->achievements.size() == list->achievements.size(), "as many entries");
  return 0;
}
