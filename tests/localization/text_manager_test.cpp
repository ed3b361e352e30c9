// The text manager: its tables by position, lookups, the selected language and its change event, the first
// start's language from the device, FromString, and the log lines of each.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/assert.h"
#include "engine/platform/device.h"
#include "engine/platform/resources.h"
#include "localization/text_manager.h"
#include "tests/engine/services_sdk/sdk_test_support.h"
#include "tests/utility/desktop_only.h"
#include "tests/utility/test_world.h"

namespace {

using engine::log::Level;
using game::test::LogRow;
using Tarvo::Localization::Languages;
using Tarvo::Localization::TextManager;

// The tests run the text manager on nine small language files in a temporary folder, whose texts
// name their own language, so a wrong table shows up in the text itself. The fixture points the
// resource root and the device's locale at its own values, Open makes a manager in the test world,
// and the tests then compare lookups, stored preferences and log lines. The instance, the
// listeners, the root and the locale provider are static state, so the fixture resets them before
// and after each test. The order of the codes matters: the index is the Languages value, so 2 is
// "rus".
constexpr const char* kCodes[] = {"en", "de", "rus", "es", "fr", "it", "tr", "pt", "nl"};

// A language file whose texts name their language: "<code>:<key>" for keys a and b; German also has onlyDe, English
// onlyEn.
std::string File(int value) {
  const std::string code = kCodes[value];
  std::string children = "<text key=\"a\">" + code + ":a</text><text key=\"b\">" + code + ":b</text>";
  // A key held by one language alone shows whether a lookup stays in the chosen language or slips
  // into another.
  if (code == "de") children += "<text key=\"onlyDe\">nur Deutsch</text>";
  if (code == "en") children += "<text key=\"onlyEn\">English only</text>";
  return "<?xml version=\"1.0\"?><Language ID=\"" + std::to_string(value) + "\" LANG=\"" + code + "\">" + children +
         "</Language>";
}

// The files are written before a test calls Open, because a manager reads them as it is created. A
// test that needs other files or another stored language must change them first.
class TextManagerTest : public testing::Test {
 protected:
  TextManagerTest() {
    TextManager::ResetForTesting();
    TextManager::LanguageChange.Clear();
    engine::Resources::SetRoot(_resources.Path());
    for (int value = 0; value < 9; ++value)
      game::test::WriteFile(_resources / ("localization/text_" + std::string(kCodes[value]) + ".xml"), File(value));
    // With nothing stored, the first Open takes this locale and stores 0, English; the tests that
    // store no language rely on it.
    engine::Device::SetSystemLanguageProvider([] { return std::string("en_GB"); });
  }
  // The world goes first, so that its managers end while the root, the provider and the listeners
  // are still the ones they ran with.
  ~TextManagerTest() override {
    _world.reset();
    engine::Device::SetSystemLanguageProvider({});
    engine::Resources::SetRoot({});
    TextManager::LanguageChange.Clear();
    TextManager::ResetForTesting();
  }

  // A manager as a scene makes it: its fields set before its creation step runs.
  TextManager& Open(const std::string& prefix = "text_") {
    engine::ObjectTemplate scene("TextManager");
    // The prefix is set on the template's component and copied by Instantiate. The manager handed
    // back is the copy, not this one.
    scene.Root().AddComponent<TextManager>().fileNamePrefrix = prefix;
    TextManager* manager = _world->Runtime().Instantiate(scene).GetComponent<TextManager>();
    ENGINE_ASSERT(manager, "the template's TextManager was not copied");
    return *manager;
  }

  game::test::TempFolder _resources;
  // Held by pointer so that the destructor can end the world ahead of the other resets.
  std::unique_ptr<game::test::TestWorld> _world = std::make_unique<game::test::TestWorld>();
};

TEST_F(TextManagerTest, TablesSitAtTheirLanguagesPosition) {
  TextManager& manager = Open();
  ASSERT_EQ(manager.languages.size(), 9u);
  for (int value = 0; value < 9; ++value) {
    EXPECT_EQ(manager.GetText("a", static_cast<Languages>(value)), std::string(kCodes[value]) + ":a");
    // File writes the position as the ID attribute, so both numbers must agree for every table.
    EXPECT_EQ(manager.languages[static_cast<std::size_t>(value)].languageID, value);
  }
  EXPECT_EQ(TextManager::Instance(), &manager);
}

TEST_F(TextManagerTest, LookupsFallBackToUndefined) {
  TextManager& manager = Open();
  struct Case {
    std::optional<int> selected;  // nullopt: never stored
    const char* key;
    std::string text;
  };
  // The rows run in order on one store. The first must stay first, as it reads the 0 that Open
  // stored; after it the last SetInt counts. With 8 selected, "onlyDe" is Undefined although
  // German has it, and "A" does not find "a".
  const Case cases[] = {
      {std::nullopt, "a", "en:a"}, {1, "onlyDe", "nur Deutsch"}, {8, "onlyDe", "Undefined"}, {8, "b", "nl:b"},
      {4, "", "Undefined"},        {4, "A", "Undefined"},        {9, "a", "Undefined"},      {-1, "a", "Undefined"},
  };
  for (const Case& c : cases) {
    if (c.selected) _world->Prefs().SetInt("SELECTED_LANGUAGE", *c.selected);
    EXPECT_EQ(manager.GetText(c.key), c.text) << c.key << " in " << c.selected.value_or(0);
  }
  EXPECT_EQ(manager.GetText("a", static_cast<Languages>(9)), "Undefined");
  // The last row left -1 in the store.
  EXPECT_EQ(TextManager::GetSelectedLanguage(), static_cast<Languages>(-1));  // kept as stored
}

TEST_F(TextManagerTest, FirstStartStoresTheDevicesLanguage) {
  struct Case {
    const char* locale;
    int stored;
  };
  // The part before the underscore decides: "pt_BR" gives 7. Chinese, Japanese and an empty locale
  // give 0, English.
  const Case cases[] = {{"pt_BR", 7}, {"en_US", 0}, {"zh_CN", 0}, {"de_DE", 1}, {"ru_RU.UTF-8", 2}, {"es", 3},
                        {"fr_CA", 4}, {"it", 5},    {"tr_TR", 6}, {"nl_BE", 8}, {"ja_JP", 0},       {"", 0}};
  for (const Case& c : cases) {
    // Without the key the next Open counts as a first start again.
    _world->Prefs().DeleteKey("SELECTED_LANGUAGE");
    const std::string locale = c.locale;
    // The lambda owns a copy of the locale, since the provider stays installed after this row has
    // ended.
    engine::Device::SetSystemLanguageProvider([locale] { return locale; });
    _world->TakeLog();
    Open();
    // The default -100 is no row's expected value, so a key that was not stored cannot pass as a
    // language.
    EXPECT_EQ(_world->Prefs().GetInt("SELECTED_LANGUAGE", -100), c.stored) << c.locale;
    EXPECT_EQ(_world->TakeLog(),
              (std::vector<LogRow>{{Level::Info, "KEVO: Set PREF: SELECTED_LANGUAGE:" + std::to_string(c.stored)}}))
        << c.locale;
  }
}

// Said before the store is opened (a second copy of the game stops before it): the system's language as SDL reports
// it, mapped as on the first start; English where that file lacks the key. No manager and no store is needed.
TEST_F(TextManagerTest, SystemLanguageTextFollowsTheSystemWithoutTheStore) {
  VASKOR_DESKTOP_ONLY("the locales are read from the process environment");
  engine::Device::SetSystemLanguageProvider({});  // SDL's preferred locales
  struct Case {
    const char* locales;  // SDL_PREFERRED_LOCALES
    const char* key;
    const char* text;
  };
  // Only the first locale of a list counts: "ja_JP,de_DE" reads English, not German. "onlyEn"
  // under Turkish falls back to English, while "onlyDe" under French is in neither file and stays
  // Undefined.
  const Case cases[] = {
      {"ru_RU", "a", "rus:a"},          {"pt_BR,en_US", "b", "pt:b"},       {"nl_BE", "a", "nl:a"},
      {"ja_JP,de_DE", "a", "en:a"},     {"de_AT", "onlyDe", "nur Deutsch"}, {"tr_TR", "onlyEn", "English only"},
      {"fr_FR", "onlyDe", "Undefined"},
  };
  // German is stored on purpose: if the preference were used, the first row would read "de:a"
  // instead of "rus:a".
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 1);
  engine::SetCurrentPrefs(nullptr);  // reading it would assert
  for (const Case& c : cases) {
    engine::test::EnvOverride locales("SDL_PREFERRED_LOCALES", c.locales);
    EXPECT_EQ(TextManager::SystemLanguageText(c.key), c.text) << c.locales << " " << c.key;
  }
  engine::SetCurrentPrefs(&_world->Prefs());
}

TEST_F(TextManagerTest, LaterStartKeepsTheStoredLanguage) {
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 5);
  bool asked = false;
  // The flag records whether the device was asked at all, which a stored value must prevent.
  engine::Device::SetSystemLanguageProvider([&] {
    asked = true;
    return std::string("pt_BR");
  });
  _world->TakeLog();
  Open();
  EXPECT_FALSE(asked);
  EXPECT_EQ(TextManager::GetSelectedLanguage(), Languages::it);
  EXPECT_TRUE(_world->TakeLog().empty());

  // A stored value that is no language stays, and is reported once per manager.
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 9);
  TextManager& manager = Open();
  EXPECT_FALSE(asked);
  // The lookup comes before the log is taken, so the single row below also shows that reading a
  // text adds no second warning.
  EXPECT_EQ(manager.GetText("a"), "Undefined");
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Warning,
                                                     "[TextManager] SELECTED_LANGUAGE 9 is no language; texts read as "
                                                     "Undefined until one is chosen"}}));
}

TEST_F(TextManagerTest, SetSelectedLanguageStoresLogsAndTellsListenersInOrder) {
  TextManager& manager = Open();
  std::vector<std::string> heard;
  // Each listener reads a text while it is being told, which proves that the new language is
  // already stored by then. Both hold references to locals, so the fixture's Clear must follow
  // every test.
  TextManager::LanguageChange.Subscribe([&] { heard.push_back("first:" + manager.GetText("a")); });
  TextManager::LanguageChange.Subscribe([&] { heard.push_back("second:" + manager.GetText("a")); });
  _world->TakeLog();

  TextManager::SetSelectedLanguage(Languages::rus);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:rus:a", "second:rus:a"}));
  EXPECT_EQ(_world->Prefs().GetInt("SELECTED_LANGUAGE"), 2);
  EXPECT_EQ(_world->Prefs().PendingChangeCount(), 1u);  // stored, not yet saved
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, "KEVO: Set PREF: SELECTED_LANGUAGE:2"}}));

  // A null key only logs; the stored 2 is still there afterwards, not 3.
  TextManager::SetPrefInt(std::nullopt, 3);
  EXPECT_EQ(_world->TakeLog(), (std::vector<LogRow>{{Level::Info, "Key darf nicht null sein."}}));
  EXPECT_EQ(TextManager::GetPref("SELECTED_LANGUAGE", 7), 2);
  // The default comes back only for a key that is not stored; the line before passes 7 as well and
  // gets 2.
  EXPECT_EQ(TextManager::GetPref("NoSuchKey", 7), 7);
}

TEST_F(TextManagerTest, FromStringParsesNamesAndNumbers) {
  struct Case {
    std::optional<std::string> text;
    Languages result;
    bool logs;
  };
  // Names and numbers may be joined by commas and are combined bit by bit: "2,1" is 2 | 1 = 3, es.
  // A number that is no language, such as 42 or -1, gives German without a log line. Wrong case,
  // an empty part, trailing letters and a number too large for 32 bits give German with an error.
  const Case cases[] = {
      {"fr", Languages::fr, false},        {"3", Languages::es, false},      {" nl ", Languages::nl, false},
      {"+7", Languages::pt, false},        {"fr, de", Languages::it, false},  // 4 | 1
      {"2,1", Languages::es, false},       {"42", Languages::de, false},     {"-1", Languages::de, false},
      {"xx", Languages::de, true},         {"FR", Languages::de, true},      {"", Languages::de, true},
      {"fr,", Languages::de, true},        {"3x", Languages::de, true},      {"99999999999", Languages::de, true},
      {std::nullopt, Languages::de, true},
  };
  for (const Case& c : cases) {
    _world->TakeLog();
    EXPECT_EQ(TextManager::FromString(c.text), c.result) << c.text.value_or("(none)");
    std::vector<LogRow> expected;
    // A missing text logs the same line as an empty one.
    if (c.logs)
      expected.push_back(
          {Level::Error, c.text.value_or("") + " is not a member of the Languages enumeration. Set to German!"});
    EXPECT_EQ(_world->TakeLog(), expected) << c.text.value_or("(none)");
  }
}

TEST_F(TextManagerTest, MissingOrMalformedFilesKeepTheirPlaceEmpty) {
  std::filesystem::remove(_resources / "localization/text_rus.xml");
  game::test::WriteFile(_resources / "localization/text_tr.xml", "<Language ID=\"6\"><text key=\"a\">");
  // A stored language keeps the first start's line out of the log, so exactly the two file
  // warnings remain.
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 0);
  _world->TakeLog();
  TextManager& manager = Open();
  ASSERT_EQ(manager.languages.size(), 9u);
  EXPECT_FALSE(manager.languageFiles[2].has_value());
  EXPECT_EQ(manager.GetText("a", Languages::rus), "Undefined");
  EXPECT_EQ(manager.GetText("a", Languages::tr), "Undefined");
  EXPECT_EQ(manager.GetText("a", Languages::pt), "pt:a");  // positions stay aligned after the gaps
  EXPECT_EQ(manager.GetText("a", Languages::nl), "nl:a");
  const std::vector<LogRow> log = _world->TakeLog();
  // The rows follow the positions: rus is 2, tr is 6.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0],
            (LogRow{Level::Warning, "[TextManager] Language file text_rus is missing; its texts read as Undefined"}));
  // Only the beginning is compared; the rest of the line is left open.
  EXPECT_TRUE(log[1].text.starts_with("[TextManager] Language file text_tr is malformed")) << log[1].text;
}

TEST_F(TextManagerTest, PrefixNamesTheFilesAndAnEmptyOneMeansText) {
  // The nine files hold the same text, so "menu" shows that the prefix was used, whatever the
  // language.
  for (int value = 0; value < 9; ++value)
    game::test::WriteFile(_resources / ("menu_" + std::string(kCodes[value]) + ".xml"),
                          "<Language ID=\"0\" LANG=\"x\"><t key=\"a\">menu</t></Language>");
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 0);
  EXPECT_EQ(Open("menu_").GetText("a"), "menu");
  TextManager& defaulted = Open("");
  // The default is written back into the field, not just used for the file names.
  EXPECT_EQ(defaulted.fileNamePrefrix, "text_");
  EXPECT_EQ(defaulted.GetText("a"), "en:a");
}

TEST_F(TextManagerTest, FontsComeFromTheResourcesAndAreNotLogged) {
  // Stored up front, since a first start would write its own log line and the log must stay empty
  // here.
  _world->Prefs().SetInt("SELECTED_LANGUAGE", 0);
  _world->TakeLog();
  TextManager& manager = Open();
  EXPECT_EQ(manager.FontAssetNormal(), engine::Resources::LoadFont(TextManager::kFontNormal));
  EXPECT_EQ(manager.FontAssetChinese(), engine::Resources::LoadFont(TextManager::kFontChinese));
  EXPECT_TRUE(_world->TakeLog().empty());
}

TEST_F(TextManagerTest, SecondManagerGoesAtTheEndOfTheFrameAfterBuildingItsTables) {
  TextManager& first = Open();
  TextManager& second = Open();
  EXPECT_EQ(second.languages.size(), 9u);
  EXPECT_EQ(TextManager::Instance(), &first);
  // Taken before the step: once the frame has ended, the plain reference must not be used, and
  // only the Ref can still be asked.
  engine::Ref<TextManager> secondRef(second);
  _world->Step();
  EXPECT_FALSE(secondRef.IsLive());
}

}  // namespace
