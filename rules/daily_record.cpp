/*
 * Keeps the results of finished dailies as one JSON text in the preference store, with the daily
 * being played under two further keys: its number and its saved rows. Begin opens or resumes a
 * daily, SaveProgress stores its rows, and Finish turns it into a recorded result and clears the
 * progress keys. Nothing is cached here, so a query parses the stored text again. Reading yields a
 * list sorted by number with one entry per number, which the binary searches, the streak counts
 * and the merge depend on.
 */
#include "rules/daily_record.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "rules/daily_code.h"
#include "rules/stored_value.h"

namespace {

using Json = nlohmann::json;

// The two fields are independent: a damaged record can still carry the entries that were readable.
// Finish uses the flag to back the old text up before overwriting it, and MergeRule uses it to
// refuse a merge.
struct ReadRecord {
  std::vector<DailyRecord::Day> days;  // by number, one per number
  bool damaged = false;                // some or all of the stored text could not be read
};

void ReportDamage(const std::string& fault) {
  stored::ReportOnce("[DailyRecord] DailyRecord " + fault);
}

// Takes one array entry, or nullopt if a member is missing, has the wrong type or is out of range.
// A number written as 3.0 is a float to the parser and is refused.
std::optional<DailyRecord::Day> ReadDay(const Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto day = entry.find("day");
  const auto won = entry.find("won");
  const auto rows = entry.find("rows");
  if (day == entry.end() || won == entry.end() || rows == entry.end()) return std::nullopt;
  if (!day->is_number_integer() || !won->is_boolean() || !rows->is_number_integer()) return std::nullopt;
  // Fetched as 64-bit so that the range check below sees the large value; narrowing to int first
  // could turn it into a plausible daily number.
  const auto number = day->get<std::int64_t>();
  const auto used = rows->get<std::int64_t>();
  if (number < 1 || number > INT32_MAX || used < 1 || used > DailyCode::kNumTrials) return std::nullopt;
  return DailyRecord::Day{static_cast<int>(number), won->get<bool>(), static_cast<int>(used)};
}

ReadRecord FromText(const std::string& text) {
  ReadRecord record;
  // Days, entries and their members: no record of ours nests deeper, and a deeper text is refused before
  // the parser could be made to recurse on it.
  int depth = 0;
  bool tooDeep = false;
  for (const char c : text) {
    // A well-formed record reaches exactly 3: the root object, the "days" array and one entry.
    // Brackets inside strings count too, which is harmless as our own text has none there.
    if (c == '[' || c == '{') tooDeep = tooDeep || ++depth > 3;
    if (c == ']' || c == '}') --depth;
  }
  // With exceptions turned off, bad text gives a discarded value instead of throwing. The null
  // used for a too deep text is no object, so both end in the same branch below.
  const Json root = tooDeep ? Json(nullptr) : Json::parse(text, nullptr, false);
  const auto days = root.is_object() ? root.find("days") : root.end();
  if (root.is_discarded() || !root.is_object() || days == root.end() || !days->is_array()) {
    ReportDamage("is unreadable; read as no daily played");
    record.damaged = true;
    return record;
  }
  for (std::size_t i = 0; i < days->size(); ++i) {
    const std::optional<DailyRecord::Day> day = ReadDay((*days)[i]);
    if (!day) {
      ReportDamage("entry " + std::to_string(i) + " is unreadable; skipped");
      record.damaged = true;
      continue;
    }
    record.days.push_back(*day);
  }
  // An edited record may list a day twice or out of order; the first result of a day is the one kept.
  std::stable_sort(record.days.begin(), record.days.end(),
                   [](const DailyRecord::Day& a, const DailyRecord::Day& b) { return a.number < b.number; });
  // std::unique keeps the first of equal neighbours, and the stable sort left those in stored
  // order. Entries 5 (won), 3, 5 (lost) become 3, 5 (won).
  record.days.erase(
      std::unique(record.days.begin(), record.days.end(),
                  [](const DailyRecord::Day& a, const DailyRecord::Day& b) { return a.number == b.number; }),
      record.days.end());
  return record;
}

// A missing key is an empty, undamaged record, as on a first start. An integer under the key
// counts as damage, so it is tested before the value is read as text.
ReadRecord Read() {
  const engine::PreferenceStore& prefs = engine::Prefs();
  ReadRecord record;
  if (!prefs.HasKey(DailyRecord::kRecordKey)) return record;
  if (prefs.TryGetInt(DailyRecord::kRecordKey)) {
    ReportDamage("holds no text; read as no daily played");
    record.damaged = true;
    return record;
  }
  return FromText(prefs.GetString(DailyRecord::kRecordKey));
}

// The inverse of FromText, for example {"days":[{"day":3,"won":true,"rows":5}]}. Only integers and
// booleans are written, so nothing needs escaping.
std::string Text(const std::vector<DailyRecord::Day>& days) {
  std::string text = "{\"days\":[";
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0) text += ',';
    text += "{\"day\":" + std::to_string(days[i].number) + ",\"won\":" + (days[i].won ? "true" : "false") +
            ",\"rows\":" + std::to_string(days[i].rows) + '}';
  }
  text += "]}";
  return text;
}

// Only sets the value; the caller has to call Save() afterwards, as Finish does.
void Write(const std::vector<DailyRecord::Day>& days) {
  engine::Prefs().SetString(DailyRecord::kRecordKey, Text(days));
}

// Binary search, so days must be sorted by number. The pointer refers into the caller's vector and
// is valid only while that vector lives unchanged.
const DailyRecord::Day* FindIn(const std::vector<DailyRecord::Day>& days, int number) {
  const auto at = std::lower_bound(days.begin(), days.end(), number,
                                   [](const DailyRecord::Day& day, int n) { return day.number < n; });
  return at != days.end() && at->number == number ? &*at : nullptr;
}

// Why a daily's saved rows cannot be played on, or nullopt when they can.
std::optional<std::string> SaveFault(const SaveGame& game, int number) {
  // Comparing the whole code also settles its length and its colours. The row count is checked
  // next, before the loop indexes into saveTrial.
  if (game.saveCode != DailyCode::Code(number)) return "its code is not Daily #" + std::to_string(number) + "'s";
  if (game.saveTrial.size() != static_cast<std::size_t>(DailyCode::kNumTrials)) return "its row count is wrong";
  if (game.numColors != DailyCode::kNumColors) return "its colour count is wrong";
  for (std::int32_t row = 0; row < game.saveTurn; ++row) {
    const Trial& trial = game.saveTrial[static_cast<std::size_t>(row)];
    if (trial.ColorMap.size() != static_cast<std::size_t>(DailyCode::kNumColors)) return "a colour map is wrong";
    for (const std::int32_t colour : trial.TriedCode)
      if (colour >= DailyCode::kNumColors) return "a guess holds a colour out of play";
  }
  return std::nullopt;
}

}  // namespace

std::vector<DailyRecord::Day> DailyRecord::Days() {
  return Read().days;
}

// Returns a copy, because the list that FindIn points into ends with this call.
std::optional<DailyRecord::Day> DailyRecord::Find(int number) {
  const std::vector<Day> days = Days();
  const Day* day = FindIn(days, number);
  return day ? std::optional<Day>(*day) : std::nullopt;
}

// A number whose result is already recorded does not count as in progress, so a finished daily
// cannot be resumed. The stored keys are left as they are.
std::optional<int> DailyRecord::InProgress() {
  const engine::PreferenceStore& prefs = engine::Prefs();
  if (!prefs.HasKey(kGameDayKey)) return std::nullopt;
  const std::optional<int> number = prefs.TryGetInt(kGameDayKey);
  if (!number || *number < 1) {
    stored::ReportOnce("[DailyRecord] DailyGameDay is no daily's number; no daily in progress");
    return std::nullopt;
  }
  if (Find(*number)) {
    stored::ReportOnce("[DailyRecord] DailyGameDay names Daily #" + std::to_string(*number) +
                       ", which was finished; no daily in progress");
    return std::nullopt;
  }
  return number;
}

// A daily in progress goes before today's: with Daily #4 unfinished on 5 December 2026, the entry
// is #4, not #5. Rows are 0 unless the daily was finished.
DailyRecord::Entry DailyRecord::MenuEntry(CalendarDate today) {
  if (const std::optional<int> playing = InProgress()) return {*playing, State::InProgress, 0};
  const std::optional<int> number = DailyCode::Number(today);
  if (!number) return {};
  if (const std::optional<Day> day = Find(*number)) return {*number, day->won ? State::Won : State::Lost, day->rows};
  return {*number, State::NotPlayed, 0};
}

// Resumes the daily in progress, whatever its date, or else opens today's. Returns nullopt when
// today has no daily or its result is already recorded.
std::optional<DailyRecord::Start> DailyRecord::Begin(CalendarDate today) {
  engine::PreferenceStore& prefs = engine::Prefs();
  if (const std::optional<int> playing = InProgress()) {
    Start start{*playing, DailyCode::Code(*playing), std::nullopt};
    if (prefs.HasKey(kGameKey)) {
      start.saved = SaveGame::FromJson(prefs.GetString(kGameKey), kGameKey);
      if (start.saved) {
        if (const std::optional<std::string> fault = SaveFault(*start.saved, *playing)) {
          stored::ReportOnce("[DailyRecord] DailyGame does not fit Daily #" + std::to_string(*playing) + ": " + *fault +
                             "; it starts again from the first row");
          // Only the rows are dropped; the daily keeps its number and its computed code.
          start.saved.reset();
        }
      }
    }
    return start;
  }
  const std::optional<int> number = DailyCode::Number(today);
  if (!number || Find(*number)) return std::nullopt;
  // Stored and saved at once, so the daily is in progress even if the player leaves before
  // SaveProgress is first called.
  prefs.SetInt(kGameDayKey, *number);
  if (prefs.HasKey(kGameKey)) prefs.DeleteKey(kGameKey);  // rows of no daily in progress belong to none
  prefs.Save();
  return Start{*number, DailyCode::Code(*number), std::nullopt};
}

// Number and rows are set together before one Save(), so that a later Begin finds rows belonging
// to the daily it resumes.
void DailyRecord::SaveProgress(int number, const SaveGame& game) {
  ENGINE_ASSERT(game.saveCode == DailyCode::Code(number),
                "DailyRecord::SaveProgress: the game is not that daily's; save a normal game under \"LastGame\"");
  engine::PreferenceStore& prefs = engine::Prefs();
  prefs.SetInt(kGameDayKey, number);
  prefs.SetString(kGameKey, game.ToJson());
  prefs.Save();
}

void DailyRecord::Finish(int number, bool won, int rows) {
  ENGINE_ASSERT(number >= 1 && rows >= 1 && rows <= DailyCode::kNumTrials,
                "DailyRecord::Finish takes a daily's number and the rows its board used");
  engine::PreferenceStore& prefs = engine::Prefs();
  ReadRecord record = Read();
  if (FindIn(record.days, number)) {
    engine::log::Warning("[DailyRecord] Daily #" + std::to_string(number) +
                         " was already finished; its first result is kept");
  } else {
    // Must come before Write, which replaces the text with the readable entries plus the new one.
    // A value of the wrong type is backed up as its decimal text.
    if (record.damaged && prefs.HasKey(kRecordKey)) {
      const std::optional<int> wrongType = prefs.TryGetInt(kRecordKey);
      prefs.SetString(kDamagedKey, wrongType ? std::to_string(*wrongType) : prefs.GetString(kRecordKey));
      engine::log::Info("[DailyRecord] The unreadable DailyRecord is kept as DailyRecordDamaged");
    }
    const Day day{number, won, rows};
    // Inserting at the sorted place keeps the order; the number is known to be absent here.
    record.days.insert(std::upper_bound(record.days.begin(), record.days.end(), day,
                                        [](const Day& a, const Day& b) { return a.number < b.number; }),
                       day);
    Write(record.days);
  }
  // Also runs when the result was already recorded, which clears leftover progress. If another
  // daily is in progress, its number and rows stay.
  if (prefs.HasKey(kGameDayKey) && prefs.TryGetInt(kGameDayKey) == number) {
    prefs.DeleteKey(kGameDayKey);
    if (prefs.HasKey(kGameKey)) prefs.DeleteKey(kGameKey);
  }
  prefs.Save();
}

// Counts wins backwards from today until a loss, a gap or fromNumber. With today #7 unplayed, #6
// and #5 won and #4 lost, the result is 2; losing #7 makes it 0.
int DailyRecord::CurrentStreak(CalendarDate today, int fromNumber) {
  const std::optional<int> number = DailyCode::Number(today);
  if (!number) return 0;
  const std::vector<Day> days = Days();
  int day = *number;
  if (const Day* todays = FindIn(days, day)) {
    if (!todays->won) return 0;
  } else {
    --day;  // today's is still open: the run up to yesterday stands
  }
  int streak = 0;
  for (; day >= std::max(fromNumber, 1); --day) {
    const Day* entry = FindIn(days, day);
    if (!entry || !entry->won) break;
    ++streak;
  }
  return streak;
}

// One pass over the ascending list. A win extends the run only if it directly follows the previous
// number: wins on 1, 2, 4, 5 and 6 give 3.
int DailyRecord::BestStreak(int fromNumber) {
  int best = 0;
  int run = 0;
  int previous = 0;
  for (const Day& day : Days()) {
    if (day.number < fromNumber) continue;
    if (!day.won) {
      run = 0;
    } else {
      run = run > 0 && day.number == previous + 1 ? run + 1 : 1;
      best = std::max(best, run);
    }
    previous = day.number;
  }
  return best;
}

// Combines two versions of the record. Unless both are text and fully readable, the decision goes
// to MergeRules::Keep. With 3 and 4 in mine and 4 and 5 in stored, the result is 3, 4, 5, with 4
// from stored.
engine::MergeRule DailyRecord::MergeRule() {
  return [](const engine::MergeInput& input) -> std::optional<engine::PrefValue> {
    const std::string* mine = input.mine ? std::get_if<std::string>(&*input.mine) : nullptr;
    const std::string* stored = input.stored ? std::get_if<std::string>(&*input.stored) : nullptr;
    if (!mine || !stored) return engine::MergeRules::Keep(input);
    const ReadRecord ours = FromText(*mine);
    const ReadRecord theirs = FromText(*stored);
    if (ours.damaged || theirs.damaged) return engine::MergeRules::Keep(input);  // no days are made up or lost
    // Every daily finished on either side; one finished on both keeps the stored result, which stood first.
    std::vector<Day> days = theirs.days;
    // Searches theirs.days rather than days, which is no longer sorted once entries are appended.
    for (const Day& day : ours.days)
      if (!FindIn(theirs.days, day.number)) days.push_back(day);
    std::sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.number < b.number; });
    return Text(days);
  };
}
