/*
 * Converts between the map of achievement records and the bytes of the file, purely in memory;
 * disk access is left to the caller. Encode appends each record through the two Put helpers, and
 * Decode walks the same layout with a Reader, whose position is the one piece of state that its
 * reads share. A read that fails ends the decoding, so the records gathered up to there survive
 * and the position tells how far it got.
 */
#include "achievements/achievement_file.h"

#include <optional>

#include "engine/platform/data_folder.h"

namespace Tarvo::Utility {
namespace {

// Seven bits go out per byte, lowest group first, and the high bit says that another byte follows.
// 300 gives AC 02: the low group 2C with 80 set, then 300 >> 7 = 2. Zero still writes one byte,
// 00.
void PutLength(std::vector<std::byte>& out, std::uint64_t value) {
  do {
    auto group = static_cast<std::uint8_t>(value & 0x7Fu);
    value >>= 7;
    if (value != 0) group = static_cast<std::uint8_t>(group | 0x80u);
    out.push_back(static_cast<std::byte>(group));
  } while (value != 0);
}

void PutU32(std::vector<std::byte>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::byte>((value >> shift) & 0xFFu));
}

// Reads forwards; every read that runs past the end leaves the position at the end, as a stream would.
class Reader {
 public:
  explicit Reader(std::span<const std::byte> bytes) : _bytes(bytes) {}
  bool AtEnd() const { return _position >= _bytes.size(); }
  std::size_t Position() const { return _position; }

  enum class Length { Ok, Truncated, Malformed };
  // Reverses PutLength: AC 02 gives 2C + (2 << 7) = 300. A longer spelling such as 84 00 for 4 is
  // accepted too. The value is written only on Ok.
  Length ReadLength(std::uint32_t& value) {
    std::uint64_t result = 0;
    for (int index = 0; index < 5; ++index) {
      if (AtEnd()) return Length::Truncated;
      const auto byte = static_cast<std::uint8_t>(_bytes[_position++]);
      result |= static_cast<std::uint64_t>(byte & 0x7Fu) << (7 * index);
      if ((byte & 0x80u) == 0) {
        // Five groups carry 35 bits, so the sum is kept in 64 bits and tested: FF FF FF FF 0F is
        // the largest length that passes, and 1F as the last byte is too large.
        if (result > 0xFFFFFFFFu) return Length::Malformed;
        value = static_cast<std::uint32_t>(result);
        return Length::Ok;
      }
    }
    return Length::Malformed;  // a sixth byte would follow: no 32-bit length is that long
  }
  bool ReadText(std::size_t length, std::string& text) {
    // Subtracting from the size cannot wrap, because the position never passes the end; adding a
    // huge length to the position could.
    if (_bytes.size() - _position < length) {
      _position = _bytes.size();
      return false;
    }
    text.assign(reinterpret_cast<const char*>(_bytes.data() + _position), length);
    _position += length;
    return true;
  }
  bool ReadU32(std::uint32_t& value) {
    if (_bytes.size() - _position < 4) {
      _position = _bytes.size();
      return false;
    }
    // The bytes are ORed in below, so the value has to start at zero. 02 01 00 00 gives 2 + (1 <<
    // 8) = 258.
    value = 0;
    for (int index = 0; index < 4; ++index)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(_bytes[_position++])) << (8 * index);
    return true;
  }

 private:
  std::span<const std::byte> _bytes;
  std::size_t _position = 0;
};

}  // namespace

std::filesystem::path AchievementFile::Path() {
  return engine::DataFolder() / kFileName;
}

std::vector<std::byte> AchievementFile::Encode(const AchievementRecords& records) {
  std::vector<std::byte> out;
  for (const auto& [id, record] : records) {
    PutLength(out, id.size());
    for (const char c : id) out.push_back(static_cast<std::byte>(c));
    PutU32(out, record.progress);
    PutU32(out, record.total);
  }
  return out;
}

AchievementFile::Decoded AchievementFile::Decode(std::span<const std::byte> bytes) {
  Decoded decoded;
  Reader reader(bytes);
  while (!reader.AtEnd()) {
    std::uint32_t length = 0;
    std::string id;
    AchievementRecord record;
    // The && chain reads the fields in file order and stops at the first failure, so no later
    // field is read from the wrong place.
    const bool read = reader.ReadLength(length) == Reader::Length::Ok && reader.ReadText(length, id) &&
                      reader.ReadU32(record.progress) && reader.ReadU32(record.total);
    // emplace does not overwrite, so the first record of a repeated ID stays. Two records for
    // "win1" leave one record and bytesRead 26, as the second one's 13 bytes were already
    // consumed.
    if (!read || !decoded.records.emplace(std::move(id), record).second) {
      decoded.complete = false;
      break;
    }
  }
  decoded.bytesRead = reader.Position();
  return decoded;
}

}  // namespace Tarvo::Utility
