// The bytes of "Achievements.prg": the encoding of records and what a reader keeps of damaged files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "achievements/achievement_file.h"

namespace {

using Tarvo::Utility::AchievementFile;
using Tarvo::Utility::AchievementRecord;
using Tarvo::Utility::AchievementRecords;
using Bytes = std::vector<std::byte>;

// Pins the byte layout that AchievementFile writes and how far its reader gets through damaged
// input. The helpers build raw byte strings from literals, so the expected bytes stand apart from
// the encoder under test. One group of checks encodes records, inspects prefix and tail, then
// decodes the same bytes. The other feeds hand-made bytes to the decoder and compares the records
// kept, the complete flag and the count of bytes consumed.
Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::byte>(v));
  return bytes;
}
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// One length byte, four id bytes, then two four-byte counters: 1 + 4 + 4 + 4 = 13. The damaged
// cases build on this sound record.
const Bytes kWin1 = B({0x04, 0x77, 0x69, 0x6E, 0x31, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});

TEST(AchievementFileTest, ReachedWin1IsThirteenBytes) {
  EXPECT_EQ(AchievementFile::Encode({{"win1", {1, 1}}}), kWin1);
}

TEST(AchievementFileTest, LengthsIdsAndCountersEncodeAndReadBack) {
  struct Case {
    std::string id;
    AchievementRecord record;
    Bytes head;  // the expected length prefix
  };
  // The length is stored seven bits a byte, low bits first, with the high bit set while more
  // follow. So 127 still fits in 0x7F, 128 needs 0x80 0x01, and 300 becomes 0xAC (0x2C plus the
  // high bit) and 0x02.
  const Case cases[] = {
      {"", {0, 0}, B({0x00})},
      {std::string(127, 'a'), {2, 5}, B({0x7F})},
      {std::string(128, 'b'), {0x01020304u, 7}, B({0x80, 0x01})},
      {std::string(300, 'c'), {0xFFFFFFFFu, 0xFFFFFFFFu}, B({0xAC, 0x02})},
      {"Über✓", {1, 1}, B({0x08})},  // UTF-8 bytes, not characters
  };
  for (const Case& c : cases) {
    const Bytes bytes = AchievementFile::Encode({{c.id, c.record}});
    // Fatal on a mismatch, because the iterators below would leave a shorter buffer. The 8 is the
    // two counters.
    ASSERT_EQ(bytes.size(), c.head.size() + c.id.size() + 8) << c.id.size();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.head.size())), c.head);
    const auto tail = bytes.end() - 8;  // little-endian progress, then total
    // Only progress is put together by hand; total is checked through the decoded record.
    EXPECT_EQ(static_cast<std::uint32_t>(tail[0]) | static_cast<std::uint32_t>(tail[1]) << 8 |
                  static_cast<std::uint32_t>(tail[2]) << 16 | static_cast<std::uint32_t>(tail[3]) << 24,
              c.record.progress);
    const AchievementFile::Decoded decoded = AchievementFile::Decode(bytes);
    EXPECT_TRUE(decoded.complete);
    EXPECT_EQ(decoded.bytesRead, bytes.size());
    EXPECT_EQ(decoded.records, (AchievementRecords{{c.id, c.record}}));
  }
  const AchievementRecords several{{"beginner", {1, 1}}, {"row2", {2, 5}}, {"win1", {1, 1}}};
  EXPECT_EQ(AchievementFile::Decode(AchievementFile::Encode(several)).records, several);
}

TEST(AchievementFileTest, DamagedFilesKeepTheRecordsBeforeTheFault) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t records;
    bool complete;
    std::size_t bytesRead;
  };
  // Bytes of the unfinished record count as read: 13 + 3 = 16 for the cut id. A length gives up
  // after its fifth byte, so the unending one stops at 13 + 5 = 18 and leaves its sixth byte
  // unread.
  const Case cases[] = {
      {"empty file", {}, 0, true, 0},
      {"cut inside the id", Cat(kWin1, B({0x04, 0x77, 0x69})), 1, false, 16},
      {"cut inside progress", Cat(kWin1, B({0x03, 0x61, 0x62, 0x63, 0x01, 0x00})), 1, false, 19},
      {"cut inside the length", Cat(kWin1, B({0x80})), 1, false, 14},
      {"length without an end", Cat(kWin1, B({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})), 1, false, 18},
      {"length beyond 32 bits", B({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), 0, false, 5},
      {"length beyond the file", B({0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x61}), 0, false, 6},
      {"id twice", Cat(kWin1, kWin1), 1, false, 26},
  };
  for (const Case& c : cases) {
    const AchievementFile::Decoded decoded = AchievementFile::Decode(c.bytes);
    EXPECT_EQ(decoded.records.size(), c.records) << c.what;
    EXPECT_EQ(decoded.complete, c.complete) << c.what;
    EXPECT_EQ(decoded.bytesRead, c.bytesRead) << c.what;
    // Each case that keeps one record starts with kWin1, so the survivor must be win1, unchanged.
    if (c.records == 1) {
      EXPECT_EQ(decoded.records.at("win1"), (AchievementRecord{1, 1})) << c.what;
    }
  }
}

}  // namespace
