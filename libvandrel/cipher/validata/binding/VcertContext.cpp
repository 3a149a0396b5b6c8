#include "libvandrel/cipher/validata/binding/VcertContext.h"

#include <utility>

#include "libvandrel/cipher/validata/ValidataError.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/validata/ValidataSettings.h"

namespace vandrel::vcert {

TVcertContext::TVcertContext(std::shared_ptr<const TVCERTApi> api, TContext handle)
    : fApi(std::move(api)), fHandle(handle) {}

TVcertContext::~TVcertContext() {
  if (!fHandle) return;
  // The connection is gone by now: nobody is left to tell of a failure, and nothing could be done about it.
  const auto lock = TValidataSettings::Lock();
  Call(fApi->Uninitialize);
}

void TVcertContext::Check(TStatus status, std::string_view funcName) const {
  if (status == StatusOk) return;
  std::vector<std::string> stack = GetErrorStack();
  throw EValidataError(fApi->VCERT_GetErrorText(status), status, funcName, std::move(stack));
}

void TVcertContext::FreeMem(void* memory) const {
  if (memory) Call(fApi->FreeMem, memory);
}

std::vector<std::string> TVcertContext::GetErrorStack() const {
  std::vector<std::string> lines;
  while (fApi->GetErrorLineEx.Function) {
    TMemBlk message{}, file{}, data{};
    int32_t line = 0;
    if (Call(fApi->GetErrorLineEx, &message, &file, &line, &data) != StatusOk) break;
    lines.push_back(Format("%s(%d): %s", file.ToString(), line, message.ToString()));
    if (!data.ToString().empty()) lines.back() += Format(" %s", data.ToString());
  }
  return lines;
}

void TFreeCertRecord::operator()(TCertificate* record) const {
  Context->Call(Context->Api().FreeCert, record);
  delete record;
}

TCertRecord TakeCertRecord(const TVcertContext& context, TCertificate& record) {
  return {new TCertificate(std::exchange(record, {})), {&context}};
}

}  // namespace vandrel::vcert
