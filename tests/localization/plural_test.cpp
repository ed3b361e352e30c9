// Counted texts: the plural form each language takes for a number, the form picked from a '|'-separated
// text, and the shipped counted texts, which must list the forms their language needs and read with the
// number in every one.
#include <gtest/gtest.h>

#include <string>

#include "localization/plural.h"
#include "localization/text_manager.h"
#include "tests/utility/test_world.h"

namespace {

using Tarvo::Localization::CountedText;
using Tarvo::Localization::Languages;
using Tarvo::Localization::PluralForm;
using Tarvo::Localization::PluralFormCount;
using Tarvo::Localization::TextManager;

// `form` is the zero-based index into the texts between the bars.
struct FormCase {
  Languages language;
  long long n;
  int form;
};

// French counts 0 as singular, and Turkish takes form 0 for every number tried. Russian goes by
// the last digits: 1, 21 and 101 take form 0; 2, 4, 22 and 1024 take form 1; the rest take form 2,
// including 11, 12, 14 and 112, whose last digit alone would suggest otherwise.
TEST(PluralTest, EachLanguageTakesItsFormForANumber) {
  const FormCase cases[] = {
      {Languages::en, 0, 1},   {Languages::en, 1, 0},    {Languages::en, 2, 1},    {Languages::en, 128, 1},
      {Languages::de, 1, 0},   {Languages::de, 11, 1},   {Languages::nl, 1, 0},    {Languages::nl, 0, 1},
      {Languages::es, 1, 0},   {Languages::it, 21, 1},   {Languages::pt, 1, 0},    {Languages::pt, 0, 1},
      {Languages::fr, 0, 0},   {Languages::fr, 1, 0},    {Languages::fr, 2, 1},    {Languages::tr, 1, 0},
      {Languages::tr, 128, 0}, {Languages::rus, 1, 0},   {Languages::rus, 21, 0},  {Languages::rus, 101, 0},
      {Languages::rus, 11, 2}, {Languages::rus, 2, 1},   {Languages::rus, 4, 1},   {Languages::rus, 22, 1},
      {Languages::rus, 12, 2}, {Languages::rus, 14, 2},  {Languages::rus, 112, 2}, {Languages::rus, 5, 2},
      {Languages::rus, 0, 2},  {Languages::rus, 128, 2}, {Languages::rus, 32768, 2}, {Languages::rus, 1024, 1},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(PluralForm(c.language, c.n), c.form) << ToString(c.language) << " " << c.n;
    // A form has to stay below the language's form count, or it would point past the end of a
    // complete text.
    EXPECT_LT(PluralForm(c.language, c.n), PluralFormCount(c.language));
  }
}

TEST(PluralTest, TheFormIsPickedAndTheNumberPutIn) {
  EXPECT_EQ(CountedText("[N] code left|[N] codes left", Languages::en, 1), "1 code left");
  EXPECT_EQ(CountedText("[N] code left|[N] codes left", Languages::en, 128), "128 codes left");
  // Russian 5 takes form 2, the third text, and both [N] tokens in it are replaced.
  EXPECT_EQ(CountedText("a|b [N]|c [N] ([N])", Languages::rus, 5), "c 5 (5)");
  // Too few forms: the last one; no bar at all: the one text.
  EXPECT_EQ(CountedText("[N] kod|[N] kodu", Languages::rus, 5), "5 kodu");
  // English 7 asks for form 1, but this text has only form 0, so that one is used.
  EXPECT_EQ(CountedText("[N] kod kaldı", Languages::en, 7), "7 kod kaldı");
  EXPECT_EQ(CountedText("", Languages::en, 3), "");
}

TEST(PluralTest, EveryShippedCountedTextListsItsLanguagesFormsWithTheNumber) {
  TextManager::ResetForTesting();
  engine::Resources::SetRoot({});  // the shipped resources
  game::test::TestWorld world;
  // The nine shipped files are read through a real manager, so the test sees the texts just as the
  // game does.
  TextManager& manager = world.Runtime().CreateObject("TextManager").AddComponent<TextManager>();
  const char* counted[] = {"txtCodesLeft"};
  for (int value = 0; value < Tarvo::Localization::kLanguageCount; ++value) {
    const auto language = static_cast<Languages>(value);
    for (const char* key : counted) {
      const std::string text = manager.GetText(key, language);
      // The number of forms is the number of bars plus one: two bars make three forms.
      int forms = 1;
      for (const char c : text) forms += c == '|' ? 1 : 0;
      EXPECT_EQ(forms, PluralFormCount(language)) << key << " in " << ToString(language) << ": " << text;
      // These numbers reach every Russian form: 1 and 21 take the first, 2 the second, and 0, 5
      // and 128 the third. They also cover both forms of the languages that tell singular from
      // plural.
      for (const long long n : {0LL, 1LL, 2LL, 5LL, 21LL, 128LL}) {
        const std::string shown = CountedText(text, language, n);
        // This fails when the picked form lacks [N]. It also catches a missing key, because
        // "Undefined" contains no digits.
        EXPECT_NE(shown.find(std::to_string(n)), std::string::npos) << key << " in " << ToString(language);
        EXPECT_EQ(shown.find("[N]"), std::string::npos);
      }
    }
  }
  TextManager::ResetForTesting();
}

}  // namespace
