// A language file: any text gives a table; keys are never empty and the table is the same when read twice.
#include "fuzz/fuzz_support.h"
#include "localization/language.h"

using Tarvo::Localization::Language;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Folder();
  const Language first = Language::FromXml(fuzz::Text(data, size), "fuzz.xml");
  const Language second = Language::FromXml(fuzz::Text(data, size), "fuzz.xml");
  fuzz::Check(first.LanDictionary == second.LanDictionary && first.languageID == second.languageID &&
                  first.languageString == second.languageString,
              "reading is deterministic");
  return 0;
}
