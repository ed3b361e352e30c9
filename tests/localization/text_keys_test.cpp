// Every text key the code fetches by name, and every achievement's display name, exists in all nine
// shipped language files as the text manager loads them.
#include <gtest/gtest.h>

#include <string>

#include "achievements/achievement_list.h"
#include "localization/fixed_text_keys.h"
#include "localization/text_manager.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Localization::Languages;
using Tarvo::Localization::TextManager;

TEST(TextKeysTest, EveryKeyTheCodeUsesExistsInEveryLanguage) {
  TextManager::ResetForTesting();
  engine::Resources::SetRoot({});  // the shipped resources
  game::test::TestWorld world;
  world.Prefs().SetInt("SELECTED_LANGUAGE", 0);
  TextManager& manager = world.Runtime().CreateObject("TextManager").AddComponent<TextManager>();

  std::vector<std::string> keys(Tarvo::Localization::kFixedTextKeys.begin(), Tarvo::Localization::kFixedTextKeys.end());
  const Tarvo::Utility::AchievementList list = Tarvo::Utility::AchievementList::Load();
  ASSERT_FALSE(list.achievements.empty());
  for (const auto& info : list.achievements) keys.push_back(info.displayName);

  for (int value = 0; value < Tarvo::Localization::kLanguageCount; ++value) {
    const auto language = static_cast<Languages>(value);
    for (const std::string& key : keys)
      EXPECT_NE(manager.GetText(key, language), "Undefined") << key << " in " << ToString(language);
  }
  EXPECT_TRUE(world.TakeLog().empty());  // nine well-formed files, no duplicates
  TextManager::ResetForTesting();
}

}  // namespace
