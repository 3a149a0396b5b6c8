// Reads the input as saved criteria, as filters, settings and the transaction log keep them, and writes them again
// both ways that the program writes them: the two must agree, and read back as what was read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "store/criteria/ParamsXml.h"

namespace salvent {
namespace {

QString ThroughTree(const TVynParams& params) {
  const TXmlNode root = TXmlNode::Create("Params");
  SaveParams(root, {}, params);
  return FromAnsi(XmlToBytes(root, TCodePage::Windows1251));
}

void ReadAndWrite(const QString& text) {
  TVynParams params;
  try {
    StrToParams(text, params);
  } catch (const EXmlError&) {
    return;  // The proper answer to a damaged document.
  }
  const QString written = ParamsToStr(params);
  if (written != ThroughTree(params)) std::abort();
  TVynParams again;
  StrToParams(written, again);
  if (ParamsToStr(again) != written) std::abort();
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::ReadAndWrite(QString::fromUtf8(QByteArrayView(data, static_cast<qsizetype>(size))));
  return 0;
}
