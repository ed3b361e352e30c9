// The label components: which label they fill, the texts and tokens, and the language-change subscription
// from the first frame to destruction. Language files come from a temporary resource root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ads/ad_service.h"
#include "engine/platform/device.h"
#include "engine/platform/resources.h"
#include "engine/ui/text_label.h"
#include "engine/ui/world_rich_text_label.h"
#include "localization/localization.h"
#include "localization/text_getter.h"
#include "localization/text_manager.h"
#include "localization/text_version_getter.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Localization::Languages;
using Tarvo::Localization::TextGetter;
using Tarvo::Localization::TextManager;
using Tarvo::Localization::TextVersionGetter;

// The position is the numeric language value, so the order has to follow Languages: File(6) takes
// "tr", writes ID="6", and the fixture stores the result as localization/text_tr.xml.
constexpr const char* kCodes[] = {"en", "de", "rus", "es", "fr", "it", "tr", "pt", "nl"};

// Every language says hello in its own way; English and German also carry the version texts.
std::string File(int value) {
  const std::string code = kCodes[value];
  std::string children = "<text key=\"hello\">" + code + ":hello</text>";
  // With these two keys in only two files, switching to any other language makes a label for
  // "about" read "Undefined", which the subscription test relies on at its end.
  if (code == "en" || code == "de") {
    children += "<text key=\"about\">" + code + " [VER] / [QVD]</text>";
    children += "<text key=\"twice\">[VER]-[VER]</text>";
  }
  return "<?xml version=\"1.0\"?><Language ID=\"" + std::to_string(value) + "\" LANG=\"" + code + "\">" + children +
         "</Language>";
}

// TextManager keeps its instance and its listeners in static members, so the fixture clears them
// before and after each test; otherwise one test's manager or listeners would reach the next. The
// destructor body runs before _world is destroyed, so the labels still exist while this is reset.
class LabelsTest : public testing::Test {
 protected:
  LabelsTest() {
    TextManager::ResetForTesting();
    TextManager::LanguageChange.Clear();
    // The root has to point at the temporary folder, and the files have to be in it, before the
    // manager that reads them is created below.
    engine::Resources::SetRoot(_resources.Path());
    for (int value = 0; value < 9; ++value)
      game::test::WriteFile(_resources / ("localization/text_" + std::string(kCodes[value]) + ".xml"), File(value));
    // A stored language keeps the manager from asking the device for one, so each test starts in
    // English whatever machine it runs on.
    _world.Prefs().SetInt(TextManager::kSelectedLanguageKey, static_cast<int>(Languages::en));
    _world.Runtime().CreateObject("Text Manager").AddComponent<TextManager>();
  }
  ~LabelsTest() override {
    engine::Resources::SetRoot({});
    TextManager::LanguageChange.Clear();
    TextManager::ResetForTesting();
  }

  // A label object as the screens build them: the label first, then its component.
  template <class Label, class Getter>
  std::pair<Label*, Getter*> MakeLabel(const std::string& key) {
    engine::SceneObject& object = _world.Runtime().CreateObject("Label " + key);
    Label& label = object.AddComponent<Label>();
    Getter& getter = object.AddComponent<Getter>();
    // The getter reads its key in the label's first frame, not when it is added, so setting it
    // here is early enough as long as the caller steps the world afterwards.
    getter.textFileKey = key;
    return {&label, &getter};
  }

  // Members are destroyed in reverse order, so the folder declared first outlives the world that
  // loads from it.
  game::test::TempFolder _resources;
  game::test::TestWorld _world;
};

// Three objects cover the choice of label: with both kinds present only the screen label is
// written and the world label stays empty; with a world label alone that one is filled; an unknown
// key writes "Undefined" instead of leaving the label blank.
TEST_F(LabelsTest, TextGetterFillsTheScreenLabelAndOnlyFallsBackToTheWorldLabel) {
  engine::SceneObject& both = _world.Runtime().CreateObject("Both");
  auto& screen = both.AddComponent<engine::ui::RichTextLabel>();
  auto& world = both.AddComponent<engine::ui::WorldRichTextLabel>();
  both.AddComponent<TextGetter>().textFileKey = "hello";
  auto [worldOnly, worldGetter] = MakeLabel<engine::ui::WorldRichTextLabel, TextGetter>("hello");
  auto [missing, missingGetter] = MakeLabel<engine::ui::RichTextLabel, TextGetter>("nope");
  _world.Step();

  EXPECT_EQ(screen.Text(), "en:hello");
  EXPECT_EQ(world.Text(), "");
  EXPECT_EQ(worldOnly->Text(), "en:hello");
  // A null screen label is what sends this getter to the world label.
  EXPECT_EQ(worldGetter->ScreenLabel(), nullptr);
  EXPECT_EQ(missing->Text(), "Undefined");
}

TEST_F(LabelsTest, ALanguageChosenBeforeTheFirstFrameShowsAtOnce) {
  auto [label, getter] = MakeLabel<engine::ui::RichTextLabel, TextGetter>("hello");
  TextManager::SetSelectedLanguage(Languages::tr);  // before the label's first frame: nobody listens yet
  // Adding the getter wrote nothing: the text appears with the first step, which looks up the
  // language stored at that moment, so no change event is needed.
  EXPECT_EQ(label->Text(), "");
  _world.Step();
  EXPECT_EQ(label->Text(), "tr:hello");
}

TEST_F(LabelsTest, LabelsFollowLanguageChangesInSubscriptionOrderUntilDestroyed) {
  // The test compares against this count rather than against zero, so listeners that were there
  // before its labels do not matter.
  const std::size_t before = TextManager::LanguageChange.ListenerCount();
  auto [first, firstGetter] = MakeLabel<engine::ui::RichTextLabel, TextGetter>("hello");
  _world.Step();
  // A probe between the two subscriptions sees the first label already changed and the second not yet.
  std::vector<std::string> seen;
  // The probe captures this pointer by reference. It stays null until the second label exists,
  // which is why the probe checks it before reading.
  engine::ui::RichTextLabel* second = nullptr;
  // A plain copy of the pointer, because a lambda cannot capture a structured binding before
  // C++20.
  engine::ui::RichTextLabel* const firstLabel = first;
  const auto probe = TextManager::LanguageChange.Subscribe(
      [&] { seen = {firstLabel->Text(), second ? second->Text() : ""}; });
  // This getter subscribes in the step below, after the probe has, which gives the order first
  // label, probe, second label.
  auto [secondLabel, secondGetter] = MakeLabel<engine::ui::RichTextLabel, TextVersionGetter>("about");
  second = secondLabel;
  _world.Step();
  EXPECT_TRUE(firstGetter->IsSubscribed());
  EXPECT_TRUE(secondGetter->IsSubscribed());
  // The three new listeners are the first getter, the probe and the second getter.
  EXPECT_EQ(TextManager::LanguageChange.ListenerCount(), before + 3);

  TextManager::SetSelectedLanguage(Languages::de);
  // At the moment the probe ran, the first label had already turned German while the second still
  // showed its English text. This pins down that listeners are called in the order they
  // subscribed.
  EXPECT_EQ(seen, (std::vector<std::string>{"de:hello", "en " + std::string(engine::Device::AppVersion()) + " / " +
                                                            std::string(engine::ads::AdService::kVersion)}));
  EXPECT_EQ(first->Text(), "de:hello");
  EXPECT_EQ(second->Text().substr(0, 3), "de ");
  TextManager::LanguageChange.Unsubscribe(probe);  // it reads the first label, which goes next

  // Removal ends the subscription: a later change reaches only the label that is left.
  _world.Runtime().Destroy(firstGetter->Owner());
  _world.Step();
  // Of the three added listeners the probe was unsubscribed and the first getter destroyed, which
  // leaves one above the starting count.
  EXPECT_EQ(TextManager::LanguageChange.ListenerCount(), before + 1);
  TextManager::SetSelectedLanguage(Languages::nl);
  EXPECT_EQ(second->Text(), "Undefined");  // Dutch has no "about"
}

// [VER] stands for the app version and [QVD] for the ad service's version. The "twice" text holds
// [VER] two times, so replacing just the first match would fail here, and a missing key still
// comes out as plain "Undefined". Expand is static and is also checked directly, without a label.
TEST_F(LabelsTest, TextVersionGetterReplacesEveryVersionToken) {
  auto [about, aboutGetter] = MakeLabel<engine::ui::RichTextLabel, TextVersionGetter>("about");
  auto [twice, twiceGetter] = MakeLabel<engine::ui::RichTextLabel, TextVersionGetter>("twice");
  auto [missing, missingGetter] = MakeLabel<engine::ui::RichTextLabel, TextVersionGetter>("nope");
  _world.Step();
  const std::string version(engine::Device::AppVersion());
  EXPECT_EQ(about->Text(), "en " + version + " / " + std::string(engine::ads::AdService::kVersion));
  EXPECT_EQ(twice->Text(), version + "-" + version);
  EXPECT_EQ(missing->Text(), "Undefined");
  EXPECT_EQ(TextVersionGetter::Expand("[QVD][VER]"), std::string(engine::ads::AdService::kVersion) + version);
}

// An unset `stored` leaves the preference absent, which is a different case from a stored 0.
// Because an empty `shown` means "unchanged", a case cannot use it to expect an emptied label.
struct LegacyCase {
  const char* name;
  std::vector<std::string> strings;
  std::optional<int> stored;  // "languageSettings"
  std::string shown;          // "" : the labels keep their text
};

// LabelsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LegacyLabelTest : public LabelsTest, public testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyLabelTest, ShowsTheStoredLanguagesEntry) {
  const LegacyCase& c = GetParam();
  // The choice has to be stored before the step below, since the component reads it in its first
  // frame and does not react to later changes.
  if (c.stored) _world.Prefs().SetInt(localization::kPreferenceKey, *c.stored);
  engine::SceneObject& object = _world.Runtime().CreateObject("Legacy");
  // Both labels sit on one object and both are expected to change, unlike with TextGetter, which
  // fills only one of them.
  auto& plain = object.AddComponent<engine::ui::PlainTextLabel>();
  auto& rich = object.AddComponent<engine::ui::RichTextLabel>();
  // The starting text makes an untouched label distinguishable from one that was written.
  plain.SetText("before");
  rich.SetText("before");
  object.AddComponent<localization>().LanguageStrings = c.strings;
  _world.Step();
  const std::string expected = c.shown.empty() ? "before" : c.shown;
  EXPECT_EQ(plain.Text(), expected);
  EXPECT_EQ(rich.Text(), expected);
}

// With two strings the valid indexes are 0 and 1, so a stored 2 or -1 selects nothing and both
// labels keep "before". A missing preference counts as index 0, and the token [break] turns into a
// carriage return plus a line feed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyLabelTest,
    testing::Values(LegacyCase{"NothingStoredShowsEnglish", {"Hello", "Hallo", "Privet"}, std::nullopt, "Hello"},
                    LegacyCase{"StoredGerman", {"Hello", "Hallo", "Privet"}, 1, "Hallo"},
                    LegacyCase{"NoEntryForTheStoredIndex", {"Hello", "Hallo"}, 2, ""},
                    LegacyCase{"NegativeIndex", {"Hello", "Hallo"}, -1, ""},
                    LegacyCase{"BreakBecomesCrLf", {"two[break]lines"}, std::nullopt, "two\r\nlines"}),
    [](const testing::TestParamInfo<LegacyCase>& param) { return std::string(param.param.name); });

TEST_F(LabelsTest, ChangeLanguageOnlyStoresTheChoice) {
  engine::SceneObject& object = _world.Runtime().CreateObject("Legacy");
  auto& rich = object.AddComponent<engine::ui::RichTextLabel>();
  object.AddComponent<localization>().LanguageStrings = {"Hello", "Hallo", "Privet"};
  _world.Step();
  // Index 2 would select "Privet", but the label has already had its first frame, so the step
  // after this call leaves it as it is.
  localization::ChangeLanguage(2);
  _world.Step();
  EXPECT_EQ(_world.Prefs().GetInt(localization::kPreferenceKey), 2);
  EXPECT_EQ(rich.Text(), "Hello");  // until a label's next first frame
}

}  // namespace
