#include "libvandrel/compress/BZip2.h"

#include <algorithm>
#include <bzlib.h>

#include "libvandrel/common/Format.h"
#include "libvandrel/util/SharedLibrary.h"

namespace vandrel {
namespace {

constexpr const char* DecompressName = "BZ2_bzBuffToBuffDecompress";

struct TBZip2Binding {
  TBZip2Binding() { Library.Resolve(Decompress, DecompressName); }

  TSharedLibrary Library{BZip2Path};
  decltype(&BZ2_bzBuffToBuffDecompress) Decompress = nullptr;
};

const TBZip2Binding& LoadBZip2() {
  static const TBZip2Binding binding;
  return binding;
}

}  // namespace

bool IsBZip2Loaded() {
  return LoadBZip2().Decompress != nullptr;
}

void BZip2Decompress(std::string_view input, size_t size, std::string& output) {
  if (!IsBZip2Loaded()) throw CompressionError(Format("BZIP2.DLL is not loaded - \"%s\" not found", BZip2Path));

  // The size is the peer's word: a first guess that real data hardly exceeds keeps a false one from costing memory.
  size_t room = std::max<size_t>(input.size() * 64, 1 << 20);
  int code = BZ_OK;
  unsigned produced = 0;
  do {
    output.resize(std::min(room, size + 1));
    room *= 4;
    produced = static_cast<unsigned>(output.size());
    code = LoadBZip2().Decompress(output.data(), &produced, const_cast<char*>(input.data()),
                                  static_cast<unsigned>(input.size()), /*small=*/0, /*verbosity=*/0);
  } while (code == BZ_OUTBUFF_FULL && output.size() <= size);

  if (code != BZ_OK) throw CompressionError(Format("bzlib error %d in %s", code, DecompressName));
  if (produced != size) throw CompressionError(Format("Decompressed data is not %d bytes long", size));
  output.resize(size);
}

}  // namespace vandrel
