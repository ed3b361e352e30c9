// One language file into one table: text values, duplicate keys and damaged documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/language.h"
#include "tests/utility/test_world.h"

namespace {

using engine::log::Level;
using game::test::LogRow;
using Tarvo::Localization::Language;

// The second argument replaces the whole attribute list of the root, so a case can damage or drop
// ID and LANG separately while the rest of the document stays well formed.
std::string Document(const std::string& children, const std::string& attributes = R"(ID="4" LANG="French")") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Language " + attributes + ">\n" + children + "\n</Language>\n";
}

// The value joins the character data of all nested elements in document order and drops the tags.
// Entities and character references are resolved, and CDATA is taken literally.
TEST(LanguageTest, TextValueIsAllCharacterDataWithReferencesResolved) {
  struct Case {
    const char* element;
    const char* text;
  };
  // A blank counts only when it shares a run with other characters: "one " + "two" + " three"
  // keeps both blanks, while the lone blank between </b> and <i> is dropped and gives "xy". In the
  // expected bytes, &#233; is C3 A9 and &#x2013; is E2 80 93 in UTF-8. CR LF becomes a single LF,
  // as XML requires of line ends.
  const Case cases[] = {
      {R"(<text key="k">Plain</text>)", "Plain"},
      {R"(<text key="k">&lt;b&gt;Bold&lt;/b&gt; &amp; more</text>)", "<b>Bold</b> & more"},
      {R"(<text key="k">caf&#233; &#x2013; ok</text>)", "caf\xC3\xA9 \xE2\x80\x93 ok"},
      {R"(<text key="k">one <b>two</b> three</text>)", "one two three"},
      {R"(<text key="k"><b>x</b> <i>y</i></text>)", "xy"},  // blanks standing alone between elements
      {R"(<text key="k"><![CDATA[<raw> & kept]]></text>)", "<raw> & kept"},
      {"<text key=\"k\">line one\r\nline two</text>", "line one\nline two"},
      {R"(<text key="k"></text>)", ""},
      {R"(<text key="k"><a><b><c>deep</c></b>er</a></text>)", "deeper"},
  };
  for (const Case& c : cases) {
    const Language language = Language::FromXml(Document(c.element), "text_fr");
    // This has to stop the test, since at() below throws for an absent key. It also shows that an
    // empty element still makes an entry, with empty text.
    ASSERT_EQ(language.LanDictionary.count("k"), 1u) << c.element;
    EXPECT_EQ(language.LanDictionary.at("k"), c.text) << c.element;
  }
}

TEST(LanguageTest, ReadsAttributesAndAnyElementName) {
  // The two keys differ only in case, and the second sits on an <entry> element: an entry is
  // recognised by its key attribute, not by its tag name.
  const Language language =
      Language::FromXml(Document(R"(<text key="txtWin">Win</text><entry key="Txtwin">Other</entry>)"), "text_fr");
  EXPECT_EQ(language.languageID, 4);
  EXPECT_EQ(language.languageString, "French");
  EXPECT_EQ(language.LanDictionary.size(), 2u);  // keys compare exactly: case matters
  EXPECT_EQ(language.LanDictionary.at("Txtwin"), "Other");
}

TEST(LanguageTest, DuplicateKeysWarnOncePerLaterDuplicateAndKeepTheFirst) {
  engine::log::Capture log;
  const Language language =
      Language::FromXml(Document(R"(<text key="a">first</text><text key="a">second</text><text key="b">b</text>)"
                                 R"(<text key="a">third</text>)"),
                        "text_fr");
  EXPECT_EQ(language.LanDictionary.at("a"), "first");
  // Key "a" occurs three times, so the second and third occurrences each warn. The total of two
  // lines below shows that nothing else was logged.
  EXPECT_EQ(log.Count("[TextManager] XML has duplicate keys. Ignoring duplicate."), 2);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(LanguageTest, DamagedDocumentsAreReportedByFileName) {
  struct Case {
    const char* what;
    std::string xml;
    std::size_t entries;  // what still loads
    std::string warning;
  };
  // A malformed document or a wrong root loads nothing, not even the entries before the damage,
  // whereas a bad ID or LANG costs only a warning and the texts still load. Byte 48 in the first
  // case counts from zero: the root tag takes 31 bytes, the text tag 14, the x one and "</" two,
  // so it points at the name in the closing tag.
  const Case cases[] = {
      {"not XML", "<Language ID=\"1\" LANG=\"German\"><text key=\"a\">x</Language>", 0,
       "[TextManager] Language file text_de is malformed (Start-end tags mismatch at byte 48); its texts read as "
       "Undefined"},
      {"empty", "", 0,
       "[TextManager] Language file text_de is malformed (No document element found at byte 0); its texts read as "
       "Undefined"},
      {"other root", "<Texts><text key=\"a\">x</text></Texts>", 0,
       "[TextManager] Language file text_de has no Language root; its texts read as Undefined"},
      {"ID not a number", Document(R"(<text key="a">x</text>)", R"(ID="one" LANG="German")"), 1,
       "[TextManager] Language file text_de has no integer ID"},
      {"no LANG", Document(R"(<text key="a">x</text>)", R"(ID="1")"), 1,
       "[TextManager] Language file text_de has no LANG"},
      {"element without key", Document(R"(<text name="a">x</text><text key="b">y</text>)"), 1,
       "[TextManager] Language file text_de has an element <text> without key; left out"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the warnings of earlier cases out of the comparison, which
    // expects exactly one row.
    engine::log::Capture log;
    const Language language = Language::FromXml(c.xml, "text_de");
    EXPECT_EQ(language.LanDictionary.size(), c.entries) << c.what;
    std::vector<LogRow> rows;
    for (const auto& line : log.Lines()) rows.push_back({line.level, line.text});
    EXPECT_EQ(rows, (std::vector<LogRow>{{Level::Warning, c.warning}})) << c.what;
  }
}

// A walk that called itself for each level would need 20000 nested stack frames here and could
// overflow the stack. The only text sits at the innermost level, so the reader has to get all the
// way down to return "x".
TEST(LanguageTest, DeepNestingIsReadWithoutRecursion) {
  std::string element = "<text key=\"k\">";
  for (int i = 0; i < 20000; ++i) element += "<i>";
  element += "x";
  for (int i = 0; i < 20000; ++i) element += "</i>";
  element += "</text>";
  EXPECT_EQ(Language::FromXml(Document(element), "text_fr").LanDictionary.at("k"), "x");
}

}  // namespace
