#include <cstddef>
#include <cstdint>

#include "tests/store/streams/SampleTables.h"

/// Loads the input into both layouts, then reads, edits and saves whatever records it has left there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace salvent;
  const auto tolerate = [](const auto& action) {
    try {
      action();
    } catch (const Exception&) {
      // An error is a fair answer to damaged data.
    }
  };
  for (const TVynTableOptions options : {TVynTableOptions(), TVynTableOptions(vtoStripNulls)}) {
    const SampleTables sample(options);
    TVynTable& deals = *sample.Deals;
    const TVynViewPtr ordered = deals.Select("PRICE,BUYER,TITLE");
    tolerate([&] { LoadFromBytes(deals, {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)}); });
    for (TVynRecord* record : deals.Records()) {
      for (const TVynColumn* column : deals.Columns()) tolerate([&] { record->Format(column); });
      tolerate([&] { record->Modify([&] { record->SetDataN("REMARK", "edited"); }); });
    }
    SaveToBytes(deals);
  }
  return 0;
}
