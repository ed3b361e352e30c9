// The saved game as read from the preferences: whatever it reads must come back the same after writing it out.
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "rules/save_game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Folder();
  const std::optional<SaveGame> game = SaveGame::FromJson(fuzz::Text(data, size));
  if (!game) return 0;
  const std::string written = game->ToJson();
  const std::optional<SaveGame> again = SaveGame::FromJson(written);
  fuzz::Check(again.has_value(), "a saved game it read and wrote reads again");
  fuzz::Check(*again == *game, "a saved game round-trips");
  fuzz::Check(again->ToJson() == written, "writing it twice gives the same text");
  return 0;
}
