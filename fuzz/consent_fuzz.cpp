// The advertising service's files: the consent record and the ad settings. Any bytes give an answer or an open
// question (and settings in range); a record that was read saves and reads back the same.
#include "engine/platform/ads/ad_settings.h"
#include "engine/platform/ads/consent_record.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::PutFile(engine::ads::ConsentRecord::kFileName, data, size);
  if (const std::optional<engine::ads::ConsentRecord> record = engine::ads::ConsentRecord::Load(file)) {
    fuzz::Check(record->Save(file), "a record that was read saves");
    const std::optional<engine::ads::ConsentRecord> again = engine::ads::ConsentRecord::Load(file);
    fuzz::Check(again && again->personalised == record->personalised && again->answeredAt == record->answeredAt,
                "a consent record round-trips");
  }
  const std::filesystem::path settings = fuzz::PutFile(engine::ads::AdSettings::kFileName, data, size);
  (void)engine::ads::AdSettings::Load(settings);
  return 0;
}
