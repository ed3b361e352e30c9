// AchievementFile: the bytes of "Achievements.prg" in the data folder. No header, no count, no checksum:
// records up to the end, each the ID's UTF-8 length as unsigned LEB128 (1 to 5 bytes), the ID's bytes, then
// progress and total as little-endian unsigned 32-bit integers. "win1" reached is 04 77 69 6E 31 01 00 00 00
// 01 00 00 00.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Utility {

struct AchievementRecord {
  std::uint32_t progress = 0;  // how far; (1, 1) for an achievement reached at once
  std::uint32_t total = 0;     // the progress that completes it
  friend bool operator==(const AchievementRecord&, const AchievementRecord&) = default;  // both fields
};

using AchievementRecords = std::map<std::string, AchievementRecord, std::less<>>;  // by ID

class AchievementFile {
 public:
  static constexpr std::string_view kFileName = "Achievements.prg";  // its name in the data folder

  struct Decoded {
    AchievementRecords records;  // every complete record before the first fault
    bool complete = true;        // false: the bytes ended inside a record, a length was malformed, or an ID repeated
    std::size_t bytesRead = 0;   // the read position reached (at a fault: where reading stopped)
  };

  static std::filesystem::path Path();                                      // DataFolder() / "Achievements.prg"
  static std::vector<std::byte> Encode(const AchievementRecords& records);  // in the records' order
  static Decoded Decode(std::span<const std::byte> bytes);                  // never fails; see Decoded
};

}  // namespace Tarvo::Utility
