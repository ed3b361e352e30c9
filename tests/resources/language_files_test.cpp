// Checks the shipped language files and the achievement list as the game loads them: every language carries
// the same keys with usable texts, the tokens that the screens replace are present, rich-text tags survive the
// XML reader, and every achievement of the list has its name in every language.

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "build_info.h"

namespace {

// The checks read the shipped files straight from the source resource folder, with pugixml and a
// JSON parser instead of the game's own loaders. Each language file is parsed once into a cached
// LoadedLanguage, and one parameterised fixture runs the same tests on every row of the table
// below. The text helpers report a problem as a return value, and the tests turn it into a failure
// that names the file and the key. The achievement list is checked twice: its display names
// against each language, and its entries against a fixed table of milestones.
struct LanguageFile {
  const char* code;  // the file-name suffix, as in text_<code>.xml
  int id;            // the root's ID attribute
  const char* lang;  // the root's LANG attribute
};

// A shipped language is checked only if it has a row here. The code is the file's suffix and need
// not be a two-letter one, as "rus" shows.
constexpr LanguageFile kLanguageFiles[] = {
    {"en", 0, "English"}, {"de", 1, "German"},  {"rus", 2, "Russian"},
    {"es", 3, "Spanish"}, {"fr", 4, "French"},  {"it", 5, "Italian"},
    {"tr", 6, "Turkish"}, {"pt", 7, "Portuguese"}, {"nl", 8, "Dutch"},
};

// Names a table row in failure messages instead of dumping its bytes.
void PrintTo(const LanguageFile& file, std::ostream* out) { *out << "text_" << file.code; }

// Keys that the screens fetch by a fixed name rather than through a label's configured key.
constexpr const char* kFixedKeys[] = {"txtWin", "txtLoose", "txtShare", "txtAlreadyOpen"};

// Tokens the game replaces in a text; a translation that drops one shows the player a number-less text.
struct RequiredToken {
  const char* key;
  const char* token;
};
// One row for each token, so a key with several tokens appears several times. Tokens are found as
// exact substrings: "[turns]" does not count as "[Turns]". They are compared after the XML reader
// has decoded the text, so the link tag is written with &lt; and &gt; in the file.
constexpr RequiredToken kRequiredTokens[] = {
    {"txtWin", "[Turns]"},
    {"txtAboutText", "[VER]"},
    {"txtAboutText", "[QVD]"},
    {"txtAboutText", "<link=\"mail\">"},
    {"txtDailyTitle", "[Number]"},
    {"txtDailyWon", "[Used]"},
    {"txtDailyComing", "[Date]"},
    {"txtShareDaily", "[Number]"},
    {"txtShareSettings", "[Slots]"},
    {"txtShareSettings", "[Colors]"},
    {"txtShareSettings", "[Rows]"},
    {"txtShareWon", "[Used]"},
    {"txtShareLost", "[Used]"},
    {"txtCodesLeft", "[N]"},
};

// Labels that sit on buttons or toggles; longer texts overflow the button on a phone screen.
constexpr const char* kButtonKeys[] = {
    "txtNewGame", "txtContinue", "txtSettings", "txtAchievements", "txtManual", "txtAbout",
    "txtShareButton", "txtQuit", "txtSound", "txtBack", "txtPrivacy", "txtSocialPage",
    "txtVideoChannel", "txtPlayAgain", "txtBackToMenu",
    "txtStatistics", "txtStatsReset", "txtStatsResetConfirm", "txtCancel", "txtShareResult",
    "txtHint", "txtLookBack", "txtSaveTryAgain", "txtSaveNotNow",
};
// Counted in code points, not bytes: a Russian label of 16 letters fits although it takes 32
// bytes.
constexpr std::size_t kMaxButtonCodePoints = 16;

constexpr const char* kReferenceLanguage = "en";

// For the code "rus" the path ends in /localization/text_rus.xml.
std::string LanguagePath(const LanguageFile& file) {
  return std::string(engine::build::kSourceResourceDir) + "/localization/text_" + file.code + ".xml";
}

std::string AchievementListPath() {
  return std::string(engine::build::kSourceResourceDir) + "/AchievementList.json";
}

struct TextEntry {
  std::string key;
  // Kept apart from the key, because a missing attribute and an empty one both leave the key
  // empty.
  bool hasKey = false;
  std::string text;
  bool hasChildElements = false;  // an unescaped tag, which the XML reader turns into an element
};

// When parseError is set, the other fields stay empty, so it has to be checked before they are
// used.
struct LoadedLanguage {
  std::string parseError;  // empty when the document parsed
  std::string rootName;
  std::string idAttribute;
  std::string langAttribute;
  std::vector<TextEntry> entries;            // document order, duplicates kept
  std::map<std::string, std::string> texts;  // the first text of each key, as the text manager keeps it
};

// The element's text value: all character data inside it, that of nested elements included.
void AppendCharacterData(const pugi::xml_node& node, std::string& out, bool& hasChildElements) {
  // Text is appended in document order: "a<b>c</b>d" gives "acd" and sets the flag. Neither out
  // nor the flag is reset here, so the caller starts with an empty string and false.
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      hasChildElements = true;
      AppendCharacterData(child, out, hasChildElements);
    }
  }
}

LoadedLanguage ParseLanguage(const std::string& path) {
  LoadedLanguage loaded;
  pugi::xml_document document;
  // The default flags decode entities, so &lt;b&gt; arrives as <b> in the text, and turn line ends
  // into \n. The encoding is fixed to UTF-8 rather than detected.
  const pugi::xml_parse_result result = document.load_file(path.c_str(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    loaded.parseError = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    return loaded;
  }
  const pugi::xml_node root = document.document_element();
  loaded.rootName = root.name();
  // pugixml gives an empty string for a missing attribute, so a root without ID or LANG fails the
  // later comparison instead of crashing here.
  loaded.idAttribute = root.attribute("ID").value();
  loaded.langAttribute = root.attribute("LANG").value();
  for (const pugi::xml_node& element : root.children()) {
    // Character data between the entries is skipped.
    if (element.type() != pugi::node_element) continue;
    TextEntry entry;
    const pugi::xml_attribute key = element.attribute("key");
    // empty() asks whether the attribute is absent, not whether its value is blank: key="" still
    // counts as having a key.
    entry.hasKey = !key.empty();
    entry.key = key.value();
    AppendCharacterData(element, entry.text, entry.hasChildElements);
    // emplace leaves an existing key alone, which is what keeps the first of two duplicates. It
    // must come before the next line, which moves the entry's strings away.
    loaded.texts.emplace(entry.key, entry.text);
    loaded.entries.push_back(std::move(entry));
  }
  return loaded;
}

const LoadedLanguage& Load(const LanguageFile& file) {
  // Filled on first use and kept for the whole run, parse failures included. Map nodes do not
  // move, so a reference returned earlier stays valid when another language is added.
  static std::map<std::string, LoadedLanguage> cache;
  auto it = cache.find(file.code);
  if (it == cache.end()) it = cache.emplace(file.code, ParseLanguage(LanguagePath(file))).first;
  return it->second;
}

const LanguageFile& ReferenceFile() {
  for (const LanguageFile& file : kLanguageFiles)
    if (std::string_view(file.code) == kReferenceLanguage) return file;
  return kLanguageFiles[0];
}

// Number of code points of a UTF-8 text, or none when the bytes are not well-formed UTF-8.
std::optional<std::size_t> CodePointCount(std::string_view text) {
  // Each round reads one lead byte, derives the length of its sequence, checks the bytes that
  // follow and counts one. "é" is C3 A9: the lead C3 means length 2, A9 is a valid follower, and
  // the count is 1.
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) {
      // The ranges leave out 80 to BF, which only continue a sequence, C0 and C1, which could only
      // start overlong forms, and F5 upward, which lies beyond the last code point.
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
    } else {
      return std::nullopt;
    }
    // A sequence cut off at the end of the text ends here, before the loop below would read past
    // it.
    if (i + length > text.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      // A following byte must have the bit pattern 10xxxxxx.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
    }
    i += length;
    ++count;
  }
  return count;
}

bool IsBlank(std::string_view text) {
  // An empty text counts as blank too, since nothing is found in it.
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsHexColour(std::string_view value) {
  // The length is tested first, so that value[0] exists. "#FF8800" passes; the short form "#F80"
  // does not.
  if (value.size() != 7 || value[0] != '#') return false;
  return value.substr(1).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Checks the rich-text tags of a label text; returns a description of the first problem, or none.
std::optional<std::string> RichTextProblem(std::string_view text) {
  // The names of the tags still open, innermost last. A closing tag must match the last one:
  // "<b><i>x</i></b>" is fine, "<b><i>x</b></i>" fails at </b>.
  std::vector<std::string> open;
  std::size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    const std::size_t end = text.find('>', pos);
    if (end == std::string_view::npos) return "'<' without a closing '>'";
    const std::string_view tag = text.substr(pos + 1, end - pos - 1);
    // Moved on before the branches, as the closing-tag branch continues the loop from here.
    pos = end + 1;
    if (!tag.empty() && tag[0] == '/') {
      const std::string name(tag.substr(1));
      // The empty test must come first; back() on an empty vector is undefined.
      if (open.empty() || open.back() != name) return "closing tag </" + name + "> does not match an open tag";
      open.pop_back();
      continue;
    }
    // Without '=' find returns npos, and substr then takes the whole tag as the name.
    const std::string name(tag.substr(0, tag.find('=')));
    const std::string_view value = tag.find('=') == std::string_view::npos ? std::string_view{}
                                                                           : tag.substr(tag.find('=') + 1);
    if (name == "b" || name == "i") {
      if (!value.empty()) return "<" + name + "> takes no value";
    } else if (name == "color") {
      if (!IsHexColour(value)) return "<color> needs a value #RRGGBB, got '" + std::string(value) + "'";
    } else if (name == "link") {
      // Three characters are the least that leaves something between the quotes, so an empty pair
      // is rejected. The size test also guards front() and back().
      if (value.size() < 3 || value.front() != '"' || value.back() != '"')
        return "<link> needs a quoted identifier, got '" + std::string(value) + "'";
    } else {
      // A plain '<' meant as text, with a '>' somewhere after it, ends up here as well.
      return "unknown tag <" + std::string(tag) + ">";
    }
    // Only opening tags get this far.
    open.push_back(name);
  }
  if (!open.empty()) return "tag <" + open.back() + "> is never closed";
  return std::nullopt;
}

class LanguageFileTest : public ::testing::TestWithParam<LanguageFile> {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test looks at a file that
    // did not parse.
    ASSERT_TRUE(language().parseError.empty()) << LanguagePath(GetParam()) << ": " << language().parseError;
  }
  const LoadedLanguage& language() const { return Load(GetParam()); }
  std::string where(const std::string& key) const { return std::string("text_") + GetParam().code + ", key " + key; }
  // The text of a key, or a test failure when the file lacks it.
  std::optional<std::string> text(const std::string& key) const {
    const auto it = language().texts.find(key);
    if (it == language().texts.end()) {
      // Non-fatal, because a fatal assertion cannot be used in a function that returns a value.
      // The caller's loop can go on to the next key.
      ADD_FAILURE() << where(key) << ": key is missing";
      return std::nullopt;
    }
    return it->second;
  }
};

TEST_P(LanguageFileTest, RootNamesTheLanguage) {
  EXPECT_EQ(language().rootName, "Language") << "text_" << GetParam().code << ": root element";
  // Compared as text, so an ID written "01" fails for 1.
  EXPECT_EQ(language().idAttribute, std::to_string(GetParam().id)) << "text_" << GetParam().code << ": ID";
  EXPECT_EQ(language().langAttribute, GetParam().lang) << "text_" << GetParam().code << ": LANG";
}

TEST_P(LanguageFileTest, EveryEntryHasAUniqueKeyAndAText) {
  ASSERT_FALSE(language().entries.empty()) << "text_" << GetParam().code << ": no entries";
  std::set<std::string> seen;
  // Goes through the entries and not the map, which has already dropped the duplicates this test
  // looks for.
  for (const TextEntry& entry : language().entries) {
    if (!entry.hasKey) {
      ADD_FAILURE() << "text_" << GetParam().code << ": an element without a key attribute";
      continue;
    }
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(entry.key.rfind("txt", 0), 0u) << where(entry.key) << ": keys begin with \"txt\"";
    EXPECT_TRUE(seen.insert(entry.key).second) << where(entry.key) << ": duplicate key";
    EXPECT_FALSE(IsBlank(entry.text)) << where(entry.key) << ": empty text";
    EXPECT_FALSE(entry.hasChildElements) << where(entry.key) << ": unescaped markup; write &lt;b&gt; for <b>";
    EXPECT_TRUE(CodePointCount(entry.text).has_value()) << where(entry.key) << ": text is not valid UTF-8";
  }
}

TEST_P(LanguageFileTest, CarriesExactlyTheReferenceKeys) {
  const LoadedLanguage& reference = Load(ReferenceFile());
  // SetUp has checked only the language under test. Without this, a broken reference file would
  // make every key look superfluous.
  ASSERT_TRUE(reference.parseError.empty()) << "text_" << kReferenceLanguage << ": " << reference.parseError;
  for (const auto& [key, unused] : reference.texts) {
    EXPECT_TRUE(language().texts.contains(key)) << where(key) << ": missing (present in text_" << kReferenceLanguage << ")";
  }
  for (const auto& [key, unused] : language().texts) {
    EXPECT_TRUE(reference.texts.contains(key)) << where(key) << ": not in text_" << kReferenceLanguage;
  }
  // The two loops above compare English with itself, so they would miss a key that is absent
  // everywhere; this one does not.
  for (const char* key : kFixedKeys) {
    EXPECT_TRUE(language().texts.contains(key)) << where(key) << ": the screens fetch this key by name";
  }
}

TEST_P(LanguageFileTest, KeepsTheTokensTheGameReplaces) {
  for (const RequiredToken& required : kRequiredTokens) {
    // A missing key has already been reported by text(), so its token is not reported on top.
    if (const auto value = text(required.key)) {
      EXPECT_NE(value->find(required.token), std::string::npos) << where(required.key) << ": lacks " << required.token;
    }
  }
}

TEST_P(LanguageFileTest, RichTextTagsAreKnownAndClosed) {
  for (const TextEntry& entry : language().entries) {
    // Only the first problem of each text is reported; further ones show up once it is repaired.
    if (const auto problem = RichTextProblem(entry.text)) ADD_FAILURE() << where(entry.key) << ": " << *problem;
  }
}

TEST_P(LanguageFileTest, ShareTextLeavesRoomForTheLink) {
  // The share button appends one space and the invite link itself.
  if (const auto share = text("txtShare")) {
    // Fatal because back() in the next line needs at least one character.
    ASSERT_FALSE(share->empty()) << where("txtShare");
    EXPECT_EQ(std::string(" \t\r\n").find(share->back()), std::string::npos) << where("txtShare") << ": ends with white space";
    EXPECT_EQ(share->find("http"), std::string::npos) << where("txtShare") << ": carries a link of its own";
    EXPECT_EQ(share->find('\n'), std::string::npos) << where("txtShare") << ": shared texts stay on one line";
  }
}

TEST_P(LanguageFileTest, ButtonLabelsFitTheirButtons) {
  for (const char* key : kButtonKeys) {
    const auto value = text(key);
    // text() has recorded the failure; the remaining labels are still checked.
    if (!value) continue;
    const auto length = CodePointCount(*value);
    ASSERT_TRUE(length.has_value()) << where(key) << ": text is not valid UTF-8";
    // The limit itself is allowed: 16 code points pass, 17 fail.
    EXPECT_LE(*length, kMaxButtonCodePoints) << where(key) << ": \"" << *value << "\" is too long for a button";
    EXPECT_EQ(value->find('\n'), std::string::npos) << where(key) << ": a button label is one line";
  }
}

nlohmann::json LoadAchievementList() {
  std::ifstream in(AchievementListPath());
  if (!in) return nlohmann::json();
  // Without exceptions malformed JSON gives a discarded value, and a file that cannot be opened
  // gives null above. Neither is an object, so the callers' one assertion covers both.
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

TEST_P(LanguageFileTest, NamesEveryAchievementOfTheList) {
  const nlohmann::json list = LoadAchievementList();
  ASSERT_TRUE(list.is_object() && list.contains("achievements") && list["achievements"].is_array())
      << AchievementListPath() << ": no achievements array";
  for (const nlohmann::json& achievement : list["achievements"]) {
    // Fatal, since get<std::string> on another type would throw.
    ASSERT_TRUE(achievement.contains("displayName") && achievement["displayName"].is_string())
        << AchievementListPath() << ": an entry without displayName: " << achievement.dump();
    // The result is dropped on purpose: the call is made for the failure it records when the
    // language lacks the name.
    text(achievement["displayName"].get<std::string>());
  }
}

// The code becomes the suffix of the test name, so a failing run shows the language. GoogleTest
// accepts only letters, digits and underscores there.
std::string LanguageCodeName(const ::testing::TestParamInfo<LanguageFile>& param) { return param.param.code; }

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFileTest, ::testing::ValuesIn(kLanguageFiles), LanguageCodeName);

// The milestones that the end of a game awards, in the order the achievements panel lists them: by counter
// (games played, games won, win milestones of the third counter), then by the count reached.
struct Milestone {
  const char* id;
  unsigned count;
};
// Entry i of the file is compared with row i here, so a new or moved achievement needs the same
// change in both places.
constexpr Milestone kMilestones[] = {
    {"beginner", 1}, {"novice", 10}, {"experienced", 50}, {"skilled", 100}, {"expert", 250}, {"master", 500},
    {"godlike", 1000}, {"win1", 1}, {"win5", 5}, {"win10", 10}, {"win50", 50}, {"win100", 100},
    {"row2", 2}, {"row5", 5}, {"row10", 10}, {"row25", 25}, {"row50", 50},
};

TEST(AchievementListAsset, DefinesEveryAwardedMilestoneInDisplayOrder) {
  const nlohmann::json list = LoadAchievementList();
  ASSERT_TRUE(list.is_object() && list.contains("achievements") && list["achievements"].is_array())
      << AchievementListPath() << ": missing, malformed or without an achievements array";
  const nlohmann::json& entries = list["achievements"];
  // Fatal, because the loop indexes the entries by the length of this table and a shorter list
  // would be read past its end.
  ASSERT_EQ(entries.size(), std::size(kMilestones)) << AchievementListPath() << ": number of achievements";
  std::set<std::string> displayNames;
  for (std::size_t i = 0; i < std::size(kMilestones); ++i) {
    const nlohmann::json& entry = entries[i];
    const Milestone& expected = kMilestones[i];
    // Must come before value(), which throws on anything but an object.
    ASSERT_TRUE(entry.is_object()) << "entry " << i << " is not an object";
    EXPECT_EQ(entry.value("id", std::string()), expected.id) << "entry " << i;
    // Accepts only a whole number without a sign: -1, 1.5 and "1" all fail before the value is
    // read.
    ASSERT_TRUE(entry.contains("count") && entry["count"].is_number_unsigned()) << "entry " << i << " (" << expected.id << "): count";
    EXPECT_EQ(entry["count"].get<unsigned>(), expected.count) << "entry " << i << " (" << expected.id << "): count";
    const std::string displayName = entry.value("displayName", std::string());
    EXPECT_EQ(displayName.rfind("txt", 0), 0u) << "entry " << i << " (" << expected.id << "): displayName is a text key";
    // Two achievements with one text key would look alike to the player, so each name may be
    // inserted only once.
    EXPECT_TRUE(displayNames.insert(displayName).second) << "entry " << i << " (" << expected.id << "): displayName "
                                                         << displayName << " is shared with another achievement";
  }
}

}  // namespace
