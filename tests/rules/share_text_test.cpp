// The share text: the game's line, the result with the hint mark, one line of marks per row, and nothing
// that would tell the code or a colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/share_text.h"

namespace {

// Checks ShareText by building finished games from hand-made guess rows and comparing the complete
// returned string. Row fills the rows with pegs directly, without scoring a guess against a code,
// so each expected line of marks follows from two peg counts. The tests cover the layout, replaced
// wording and marks, and that guessed colours and peg order leave no trace.
constexpr ShareFragments kEnglish{"Vaskor Daily #[Number]", "Vaskor [Slots]\u00D7[Colors], [Rows] rows",
                                  "Cracked in [Used]/[Rows]", "Not cracked: X/[Rows]", "\U0001F4A1"};

// A row with `right` right-slot and `wrong` wrong-slot pegs over `length` slots, guessing `colour` everywhere.
Trial Row(int right, int wrong, int length = 5, std::int32_t colour = 3) {
  Trial trial;
  // Pegs go in as right-slot, then wrong-slot, then empty: Row(1, 2) gives one, two and two over
  // five slots. Keep right + wrong within length, as the loop drops any surplus.
  for (int i = 0; i < length; ++i)
    trial.Clues.push_back(i < right           ? CluesState::correctColorSlot
                          : i < right + wrong ? CluesState::correctColor
                                              : CluesState::empty);
  trial.TriedCode.assign(static_cast<std::size_t>(length), colour);
  trial.ColorMap.assign(8, 0);
  return trial;
}

TEST(ShareTextTest, GamesAndResultsAsLinesOfMarks) {
  const std::vector<Trial> won = {Row(1, 2), Row(2, 1), Row(5, 0)};
  const std::vector<Trial> lost = {Row(0, 0, 3), Row(1, 1, 3), Row(0, 3, 3), Row(2, 0, 3)};
  struct Case {
    const char* name;
    SharedGame game;
    std::string text;
  };
  // Two hints still add a single mark. The lost game has no daily number, so its first line gives
  // slots, colours and rows instead.
  const Case cases[] = {
      {"a won daily",
       {42, 5, 8, 10, true, 0, won},
       "Vaskor Daily #42\nCracked in 3/10\n\u25CF\u25CB\u25CB\u00B7\u00B7\n\u25CF\u25CF\u25CB\u00B7\u00B7\n"
       "\u25CF\u25CF\u25CF\u25CF\u25CF"},
      {"a won daily with a hint",
       {42, 5, 8, 10, true, 2, won},
       "Vaskor Daily #42\nCracked in 3/10 \U0001F4A1\n\u25CF\u25CB\u25CB\u00B7\u00B7\n\u25CF\u25CF\u25CB\u00B7\u00B7\n"
       "\u25CF\u25CF\u25CF\u25CF\u25CF"},
      {"a lost normal game",
       {std::nullopt, 3, 6, 4, false, 0, lost},
       "Vaskor 3\u00D76, 4 rows\nNot cracked: X/4\n\u00B7\u00B7\u00B7\n\u25CF\u25CB\u00B7\n\u25CB\u25CB\u25CB\n"
       "\u25CF\u25CF\u00B7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShareText(kEnglish, c.game), c.text);
  }
}

TEST(ShareTextTest, FragmentsOfAnotherLanguageAndOtherMarksTakeTheirPlace) {
  ShareFragments german{"Vaskor Tagesrätsel Nr. [Number]", "Vaskor [Slots]×[Colors], [Rows] Reihen",
                        "Geknackt mit [Used] von [Rows]", "Nicht geknackt ([Rows] Reihen)", "(mit Tipp)"};
  // kEnglish leaves these three marks at their defaults, the circles and dot expected above.
  german.rightSlot = "R";
  german.wrongSlot = "W";
  german.none = "-";
  const std::vector<Trial> rows = {Row(0, 1), Row(5, 0)};
  EXPECT_EQ(ShareText(german, {7, 5, 8, 10, true, 1, rows}),
            "Vaskor Tagesrätsel Nr. 7\nGeknackt mit 2 von 10 (mit Tipp)\nW----\nRRRRR");
}

TEST(ShareTextTest, NeitherTheGuessedColoursNorThePegOrderShow) {
  // The same pegs over other colours, and in a scrambled order (an edited save), give the same text.
  const std::vector<Trial> base = {Row(1, 2, 5, 0), Row(2, 0, 5, 0)};
  std::vector<Trial> other = {Row(1, 2, 5, 6), Row(2, 0, 5, 7)};
  other[0].TriedCode = {6, 1, 7, 2, 5};
  // Still one right-slot, two wrong-slot and two empty pegs, the same counts as Row(1, 2), but out
  // of order.
  other[0].Clues = {CluesState::empty, CluesState::correctColor, CluesState::correctColorSlot, CluesState::empty,
                    CluesState::correctColor};
  const SharedGame a{9, 5, 8, 10, false, 0, base};
  const SharedGame b{9, 5, 8, 10, false, 0, other};
  EXPECT_EQ(ShareText(kEnglish, a), ShareText(kEnglish, b));
  // The search starts past the two heading lines, whose "10" would otherwise match 0 and 1.
  for (const char digit : std::string("01234567"))
    EXPECT_EQ(ShareText(kEnglish, b).find(digit, std::string("Vaskor Daily #9\nNot cracked: X/10").size()),
              std::string::npos);
}

}  // namespace
