// Achievements.prg: decoded, re-encoded and decoded gives the same records; a second encoding is byte-identical.
#include "achievements/achievement_file.h"
#include "fuzz/fuzz_support.h"

using Tarvo::Utility::AchievementFile;

// Takes arbitrary bytes, so damaged input is normal here: whatever records Decode recovers must
// still survive the round trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span(data, size));
  const AchievementFile::Decoded decoded = AchievementFile::Decode(bytes);
  fuzz::Check(decoded.bytesRead <= size, "reading stops inside the input");
  // Encodes the records rather than comparing with the input, whose bytes may differ from the
  // encoder's form.
  const std::vector<std::byte> encoded = AchievementFile::Encode(decoded.records);
  const AchievementFile::Decoded again = AchievementFile::Decode(encoded);
  fuzz::Check(again.complete && again.bytesRead == encoded.size(), "an encoding decodes whole");
  fuzz::Check(again.records == decoded.records, "records round-trip");
  fuzz::Check(AchievementFile::Encode(again.records) == encoded, "a second encoding is byte-identical");
  // An incomplete decode may stop early; a complete one must leave no trailing bytes.
  if (decoded.complete) fuzz::Check(decoded.bytesRead == size, "a complete file is read to its end");
  return 0;
}
