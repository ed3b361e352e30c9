// The saved game's JSON: its exact text, the round trip, the texts a reader must refuse, and clue pegs that
// do not follow from their rows, worked out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "rules/code_generator.h"
#include "rules/save_game.h"
#include "tests/rules/rules_world.h"

namespace {

using Ints = std::vector<std::int32_t>;
// The exact text of a row not yet played: three empty arrays, with the keys in the order a played
// row has them.
const std::string kUnplayed = R"({"Clues":[],"TriedCode":[],"ColorMap":[]})";

// Joins rows into the inside of a saveTrial array. The row count is what `played` holds plus
// `unplayed`, so one played row and 11 unplayed make 12. When `played` is empty the first row gets
// no leading comma, which keeps the JSON well formed.
std::string Rows(const std::string& played, int unplayed) {
  std::string rows = played;
  for (int i = 0; i < unplayed; ++i) rows += (rows.empty() ? "" : ",") + kUnplayed;
  return rows;
}

// Lets a test write pegs as the numbers the JSON stores: 0 is empty, 1 is correctColor and 2 is
// correctColorSlot.
std::vector<CluesState> Clues(std::initializer_list<int> values) {
  std::vector<CluesState> clues;
  for (int v : values) clues.push_back(static_cast<CluesState>(v));
  return clues;
}

class SaveGameTest : public testing::Test {
 protected:
  // A game after the given guesses against code, on a board of `rows` rows.
  SaveGame Played(const Ints& code, const std::vector<Ints>& guesses, int rows) {
    // The one-argument Trial further down scores against the board's current generator, so the
    // generator has to be open and hold `code` before the first Trial is built.
    CodeGenerator& generator = _world.OpenGenerator(static_cast<int>(code.size()), 8);
    generator.code = code;
    generator.FillColorMap();
    SaveGame game;
    game.saveCode = code;
    game.saveTrial.resize(static_cast<std::size_t>(rows));
    // Rows beyond the guesses stay default-built, which is how they are written as unplayed. There
    // must be no more guesses than `rows`, since the index is not checked.
    for (std::size_t r = 0; r < guesses.size(); ++r) game.saveTrial[r] = Trial(guesses[r]);
    // The count of guesses is also the index of the next row to play.
    game.saveTurn = static_cast<std::int32_t>(guesses.size());
    game.numColors = static_cast<std::int32_t>(generator.ColorMap.size());
    return game;
  }
  game::test::RulesWorld _world;
};

// The expected row can be worked out by hand. Guess 3 1 5 2 2 agrees with code 3 0 5 5 1 in slots
// 0 and 2, giving two 2s, and its 1 sits in another slot of the code, giving one 1. ColorMap
// counts the guess by colour: one 1, two 2s, one 3 and one 5. numTurns is 0 because Played()
// leaves it unset.
TEST_F(SaveGameTest, WritesTheCompactTextWithKeysInFieldOrder) {
  const SaveGame game = Played({3, 0, 5, 5, 1}, {{3, 1, 5, 2, 2}}, 12);
  EXPECT_EQ(game.ToJson(),
            R"({"saveCode":[3,0,5,5,1],"saveTrial":[)" +
                Rows(R"({"Clues":[2,2,1,0,0],"TriedCode":[3,1,5,2,2],"ColorMap":[0,1,2,1,0,1,0,0]})", 11) +
                R"(],"saveTurn":1,"numTurns":0,"numColors":8})");
}

TEST_F(SaveGameTest, ReadsBackWhatItWrote) {
  // The second guess holds -1, an empty slot, which has to survive the round trip as a value of
  // its own.
  const SaveGame game = Played({4, 4, 7}, {{4, 7, 4}, {-1, 4, 0}, {7, 7, 7}}, 15);
  const std::optional<SaveGame> read = SaveGame::FromJson(game.ToJson());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, game);
  EXPECT_EQ(read->saveTurn, 3);
  EXPECT_EQ(read->saveTrial[1].TriedCode, (Ints{-1, 4, 0}));
  EXPECT_TRUE(read->saveTrial[3].Clues.empty());  // the next guess goes into row 3
  EXPECT_TRUE(_world.TakeLog().empty());

  // Unplayed rows written as nulls, extra keys and a missing numTurns are still a game.
  const std::string other = R"({"saveCode":[1],"saveTrial":[{"Clues":[0],"TriedCode":[2],"ColorMap":[0,0,1]},)"
                            R"(null,null,null],"saveTurn":1,"numColors":3,"extra":true})";
  ASSERT_TRUE(SaveGame::FromJson(other).has_value());
}

TEST_F(SaveGameTest, TheHintsOfAGameRoundTripAndAnOldSaveReadsAsNone) {
  SaveGame game = Played({3, 0, 5, 5, 1}, {{3, 1, 5, 2, 2}}, 12);
  const std::string withoutHints = game.ToJson();
  // The key is left out at zero, so the exact text expected of a game without hints does not
  // change.
  EXPECT_EQ(withoutHints.find("hintsUsed"), std::string::npos);  // a game without hints keeps the old text
  game.hintsUsed = 2;
  const std::string withHints = game.ToJson();
  EXPECT_TRUE(withHints.ends_with(R"("numColors":8,"hintsUsed":2})")) << withHints;
  EXPECT_EQ(SaveGame::FromJson(withHints)->hintsUsed, 2);
  EXPECT_EQ(SaveGame::FromJson(withoutHints)->hintsUsed, 0);
  EXPECT_TRUE(_world.TakeLog().empty());

  // A damaged count loses only the count, never the game.
  for (const char* bad : {"-3", "\"two\"", "1.5", "99999999999"}) {
    std::string text = withoutHints;
    // Inserting at size() - 1 puts the extra key just before the closing brace, so the text stays
    // valid JSON and only the count is bad: negative, text, a fraction, or too large for 32 bits.
    text.insert(text.size() - 1, std::string(",\"hintsUsed\":") + bad);
    const std::optional<SaveGame> read = SaveGame::FromJson(text);
    ASSERT_TRUE(read.has_value()) << bad;
    EXPECT_EQ(read->hintsUsed, 0) << bad;
    EXPECT_EQ(read->saveTurn, 1);
    EXPECT_TRUE(_world.Log().Contains("[SaveGame] LastGame holds no count of hints; read as 0")) << bad;
  }
}

TEST_F(SaveGameTest, AFinishedGameMayHaveUsedEveryRow) {
  const SaveGame lost = Played({2, 4, 4, 1}, {{0, 1, 2, 3}, {4, 4, 5, 5}, {1, 4, 4, 2}, {2, 2, 1, 1}}, 4);
  const std::string text = lost.ToJson();
  // saveTurn is 4 on a board of 4 rows, so it points past the last row. FromJson needs a row left
  // to play, while FinishedFromJson accepts 1 up to the row count.
  EXPECT_FALSE(SaveGame::FromJson(text).has_value());  // no game to continue: every row is played
  const std::optional<SaveGame> finished = SaveGame::FinishedFromJson(text);
  ASSERT_TRUE(finished.has_value());
  EXPECT_EQ(*finished, lost);
  // A finished game has at least one row; beyond the rows it is no game either way.
  SaveGame none = lost;
  none.saveTurn = 0;
  EXPECT_FALSE(SaveGame::FinishedFromJson(none.ToJson()).has_value());
  std::string beyond = text;
  // The 12 characters replaced are the key with its quotes, the colon and the digit. The result
  // claims 5 played rows where only 4 are stored.
  beyond.replace(beyond.find("\"saveTurn\":4"), 12, "\"saveTurn\":5");
  EXPECT_FALSE(SaveGame::FinishedFromJson(beyond).has_value());
}

TEST_F(SaveGameTest, RefusesTextsThatAreNoGameOfThisBoard) {
  const std::string row = R"({"Clues":[2,1,0],"TriedCode":[1,2,3],"ColorMap":[0,1,1,1]})";
  // A valid three-slot, four-row game with one guess, with one part replaced per case.
  const auto game = [&](const std::string& code, const std::string& rows, const std::string& turn) {
    // The arguments are pasted in as raw JSON, so a case can pass a value of the wrong type.
    // `code` brings its own brackets, while `rows` is wrapped in them here.
    return R"({"saveCode":)" + code + R"(,"saveTrial":[)" + rows + R"(],"saveTurn":)" + turn +
           R"(,"numTurns":0,"numColors":4})";
  };
  const std::string good = game("[1,3,2]", Rows(row, 3), "1");
  ASSERT_TRUE(SaveGame::FromJson(good).has_value());
  // The good text itself logs a warning: guess 1 2 3 against code 1 3 2 earns 2 1 1, but the row
  // stores 2 1 0, so its pegs are worked out again. Emptying the log here lets the first case
  // below count only its own line.
  _world.TakeLog();

  struct Case {
    const char* what;
    std::string text;
  };
  // Several cases sit just outside a limit: 3 and 16 rows where 4 and 15 are read, or 6 slots
  // where 5 are read. 4294967296 is 2 to the 32nd, which would become the valid colour 0 if it
  // were cut to 32 bits. A peg of 3 or -1 is no peg value, so the save is refused rather than its
  // pegs worked out again. The case with two colour maps sets saveTurn to 2 so that both rows
  // count as played.
  const Case cases[] = {
      {"empty", ""},
      {"not JSON", "{\"saveCode\":[1,2"},
      {"not an object", "[1,2,3]"},
      {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
      {"deep inside a row", game("[1,3,2]", Rows(R"({"Clues":[[[0]]],"TriedCode":[1,2,3],"ColorMap":[]})", 3), "1")},
      {"code is text", game("\"132\"", Rows(row, 3), "1")},
      {"code of floats", game("[1.5,3,2]", Rows(row, 3), "1")},
      {"code too long", game("[1,1,1,1,1,1]", Rows(row, 3), "1")},
      {"code empty", game("[]", Rows(row, 3), "1")},
      {"colour below -1", game("[1,-2,2]", Rows(row, 3), "1")},
      {"colour beyond 32 bits", game("[1,4294967296,2]", Rows(row, 3), "1")},
      {"three rows", game("[1,3,2]", Rows(row, 2), "1")},
      {"sixteen rows", game("[1,3,2]", Rows(row, 15), "1")},
      {"saveTurn is the row count", game("[1,3,2]", Rows(row, 3), "4")},
      {"saveTurn negative", game("[1,3,2]", Rows(row, 3), "-1")},
      {"saveTurn is text", game("[1,3,2]", Rows(row, 3), "\"1\"")},
      {"saveTurn missing", R"({"saveCode":[1,3,2],"saveTrial":[)" + Rows(row, 3) + "]}"},
      {"numColors is text",
       R"({"saveCode":[1,3,2],"saveTrial":[)" + Rows(row, 3) + R"(],"saveTurn":1,"numColors":"4"})"},
      {"played row is null", game("[1,3,2]", Rows("null", 3), "1")},
      {"unplayed row is a number", game("[1,3,2]", row + ",7,7,7", "1")},
      {"clues shorter than the code",
       game("[1,3,2]", Rows(R"({"Clues":[2,1],"TriedCode":[1,2,3],"ColorMap":[]})", 3), "1")},
      {"guess longer than the code",
       game("[1,3,2]", Rows(R"({"Clues":[2,1,0],"TriedCode":[1,2,3,0],"ColorMap":[]})", 3), "1")},
      {"clue 3", game("[1,3,2]", Rows(R"({"Clues":[3,1,0],"TriedCode":[1,2,3],"ColorMap":[]})", 3), "1")},
      {"clue -1", game("[1,3,2]", Rows(R"({"Clues":[-1,1,0],"TriedCode":[1,2,3],"ColorMap":[]})", 3), "1")},
      {"guess colour below -1",
       game("[1,3,2]", Rows(R"({"Clues":[0,0,0],"TriedCode":[1,-5,3],"ColorMap":[]})", 3), "1")},
      {"colour maps of two lengths",
       game("[1,3,2]", row + "," + R"({"Clues":[0,0,0],"TriedCode":[0,0,0],"ColorMap":[3]})" + "," + Rows("", 2), "2")},
      {"negative colour count",
       game("[1,3,2]", Rows(R"({"Clues":[0,0,0],"TriedCode":[0,0,0],"ColorMap":[-3]})", 3), "1")},
      {"missing TriedCode", game("[1,3,2]", Rows(R"({"Clues":[2,1,0],"ColorMap":[]})", 3), "1")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaveGame::FromJson(c.text), std::nullopt) << c.what;
    // Taking the log also empties it, so the count of one belongs to this case alone.
    const auto log = _world.TakeLog();
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_EQ(log[0].level, engine::log::Level::Warning) << c.what;
    EXPECT_TRUE(log[0].text.starts_with("[SaveGame] LastGame is unreadable: ")) << log[0].text;
  }
}

// The readers of every store that keeps a game: the game in progress, the daily in progress, the last game.
struct Reader {
  // The name the reader is expected to put in its warnings.
  const char* key;
  std::function<std::optional<SaveGame>(const std::string&)> read;
};
// The same texts go through all three readers, which works because the game used below has 3 of 12
// rows played: enough for a finished game, with rows left for one in progress.
const Reader kReaders[] = {
    {"LastGame", [](const std::string& text) { return SaveGame::FromJson(text); }},
    {"DailyGame", [](const std::string& text) { return SaveGame::FromJson(text, "DailyGame"); }},
    {"LastFinishedGame", [](const std::string& text) { return SaveGame::FinishedFromJson(text); }},
};

TEST_F(SaveGameTest, CluePegsThatDoNotFollowFromTheGuessAndTheCodeAreWorkedOutAgain) {
  const SaveGame honest = Played({3, 0, 5, 5, 1}, {{3, 1, 5, 2, 2}, {5, 5, 3, 0, 1}, {0, 2, 4, 6, 7}}, 12);
  // These asserts pin the true pegs, so the damage below is known to differ from them. In the
  // second row only the last slot agrees and the other four colours are misplaced, which gives 2 1
  // 1 1 1.
  ASSERT_EQ(honest.saveTrial[0].Clues, Clues({2, 2, 1, 0, 0}));
  ASSERT_EQ(honest.saveTrial[1].Clues, Clues({2, 1, 1, 1, 1}));
  ASSERT_EQ(honest.saveTrial[2].Clues, Clues({1, 0, 0, 0, 0}));

  // A save the game wrote reads exactly as written, without a word.
  for (const Reader& reader : kReaders) {
    EXPECT_EQ(reader.read(honest.ToJson()), honest) << reader.key;
    EXPECT_TRUE(_world.TakeLog().empty()) << reader.key;
  }

  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, std::vector<CluesState>>> damage;  // row, the pegs stored there
  };
  // The first case keeps the right number of each peg and changes only their order, which already
  // counts as damage. The last one damages three rows at once, to show that they share one warning
  // with a count of 3.
  const Case cases[] = {
      {"slot pegs after a colour peg", {{0, Clues({1, 2, 2, 0, 0})}}},
      {"more pegs than the guess earns", {{2, Clues({2, 2, 1, 1, 0})}}},
      {"a win that was none", {{1, Clues({2, 2, 2, 2, 2})}}},
      {"no pegs at all", {{1, Clues({0, 0, 0, 0, 0})}}},
      {"the pegs of another row", {{2, Clues({2, 2, 1, 0, 0})}}},
      {"every row's pegs moved on by one",
       {{0, Clues({1, 0, 0, 0, 0})}, {1, Clues({2, 2, 1, 0, 0})}, {2, Clues({2, 1, 1, 1, 1})}}},
  };
  for (const Case& c : cases) {
    SaveGame damaged = honest;
    for (const auto& [row, clues] : c.damage) damaged.saveTrial[row].Clues = clues;
    for (const Reader& reader : kReaders) {
      SCOPED_TRACE(std::string(c.what) + ", " + reader.key);
      // Comparing with the undamaged game checks two things at once: the pegs are restored, and no
      // other field has changed.
      EXPECT_EQ(reader.read(damaged.ToJson()), honest);  // the rest of the game as stored
      const auto log = _world.TakeLog();
      ASSERT_EQ(log.size(), 1u);
      EXPECT_EQ(log[0].level, engine::log::Level::Warning);
      // The 3 is the number of played rows, not the 12 rows of the board; unplayed rows have no
      // guess to check.
      EXPECT_EQ(log[0].text, "[SaveGame] " + std::string(reader.key) + ": the clue pegs of " +
                                 std::to_string(c.damage.size()) +
                                 " of its 3 rows do not follow from their guesses and the code; they are worked out "
                                 "again");
    }
  }

  // A code with an empty slot is no code to check against: the save is left for its restorer to refuse.
  SaveGame cleared = honest;
  // -1 is accepted as a slot of a stored code, so the text still reads as a game. The pegs set
  // next are the ones that were corrected in the first case above; here they must come back as
  // stored, with nothing logged.
  cleared.saveCode[1] = -1;
  cleared.saveTrial[0].Clues = Clues({1, 2, 2, 0, 0});
  EXPECT_EQ(SaveGame::FromJson(cleared.ToJson()), cleared);
  EXPECT_TRUE(_world.TakeLog().empty());
}

}  // namespace
