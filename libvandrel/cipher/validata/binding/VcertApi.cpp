#include "libvandrel/cipher/validata/binding/VcertApi.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"
#include "libvandrel/common/validata/ValidataSettings.h"

namespace vandrel::vcert {
namespace {

// clang-format off
/// What makes a library one of version 6, whether it is called here or not.
constexpr std::string_view EntryPoints[] = {
    "AllocMem", "FindCert", "FreeCert", "FreeCertId", "FreeDecryptResult", "FreeFindResult", "FreeMem",
    "FreeVerifyResult", "GenRandom", "GetErrorText", "Initialize", "InitializeEx", "Match", "ParseCert", "ImportMem",
    "ImportFile", "ExportMem", "ExportFile", "SetAuthData", "ShowCertificate", "Uninitialize", "UpdateCRLs",
    "VerifyCert", "ReallocMem", "SignHashMem", "VerifyHashMem", "CopyCert", "EncodeMem", "DecodeMem",
    "DuplicateContext", "VerifyCertificatePolicy", "Authorize", "ParseCrl", "FreeCrl", "VerifyCrlPolicy", "ShowCrl",
    "GetErrorLineEx", "ShowCertificateEx", "ShowCrlEx", "BlkHashMem", "BlkHashFile", "CmsBlkAttSignMem",
    "CmsBlkAttSignFile", "CmsStrAttSignInitMem", "CmsStrAttSignUpdateMem", "CmsStrAttSignFinalMem", "CmsStrAttSignFile",
    "CmsBlkDetSignMem", "CmsBlkDetSignFile", "CmsStrDetSignInitMem", "CmsStrDetSignUpdateMem", "CmsStrDetSignFinalMem",
    "CmsStrDetSignFile", "CmsBlkAttVerifyMem", "CmsBlkAttVerifyFile", "CmsStrAttVerifyInitMem",
    "CmsStrAttVerifyUpdateMem", "CmsStrAttVerifyFinalMem", "CmsStrAttVerifyFile", "CmsBlkDetVerifyMem",
    "CmsBlkDetVerifyFile", "CmsStrDetVerifyInitMem", "CmsStrDetVerifyUpdateMem", "CmsStrDetVerifyFinalMem",
    "CmsStrDetVerifyFile", "CmsBlkEncryptMem", "CmsBlkEncryptFile", "CmsStrEncryptInitMem", "CmsStrEncryptUpdateMem",
    "CmsStrEncryptFinalMem", "CmsStrEncryptFile", "CmsBlkDecryptMem", "CmsBlkDecryptFile", "CmsStrDecryptInitMem",
    "CmsStrDecryptUpdateMem", "CmsStrDecryptFinalMem", "CmsStrDecryptFile", "CmsBlkSignAttachMem",
    "CmsBlkSignAttachFile", "CmsBlkSignDetachMem", "CmsBlkSignDetachFile", "CmsStrSignDetachInitMem",
    "CmsStrSignDetachUpdateMem", "CmsStrSignDetachFinalMem", "CmsStrSignDetachFile", "CmsBlkMsgInfMem",
    "CmsBlkMsgInfFile", "CmsStrMsgInfInitMem", "CmsStrMsgInfUpdateMem", "CmsStrMsgInfFinalMem", "CmsStrMsgInfFile",
    "CmsFreeMsgInf"};
// clang-format on

bool MayBeMissing(std::string_view name, bool cryptoServer) {
  constexpr std::string_view LocalOnly[] = {"ShowCertificate", "UpdateCRLs", "ShowCrl", "GetErrorLineEx"};
  return name == "SetAuthData" || name == "Authorize" || (cryptoServer && std::ranges::count(LocalOnly, name) > 0);
}

[[noreturn]] void RaiseLoadError(std::string_view dllName) {
  errno = 0;
  const std::string reason = FromUtf8(TextOf(dlerror()));  // Sets errno when a system call was the cause.
  const int code = errno;
  // The first letter of "СSP" is Cyrillic; callers compare the text.
  throw std::runtime_error(
      Format(FromUtf8("Failed to load СSP Validata library \"%s\" (%s) or one of its components. Error %d: %s"),
             std::filesystem::path(dllName).filename().string(), "x64", code, code ? SysErrorMessage(code) : reason));
}

TSharedLibrary LoadLibrary(bool cryptoServer, std::string_view dllName) {
  TSharedLibrary library(Format("%s%s", ValidataFolder, dllName));
  if (!library.IsLoaded()) RaiseLoadError(dllName);
  for (const std::string_view name : EntryPoints) {
    const TEntryPoint<void()> entry(library, std::string(name));
    if (entry.Function || MayBeMissing(name, cryptoServer)) continue;
    throw std::runtime_error(
        Format("Entry point \"%s\" is not found in CSP Validata library \"%s\".", entry.Name, dllName));
  }
  return library;
}

}  // namespace

TVCERTApi::TVCERTApi(bool cryptoServer, std::string_view dllName) : fLibrary(LoadLibrary(cryptoServer, dllName)) {}

std::string TVCERTApi::VCERT_GetErrorText(TStatus error) const {
  char text[1024] = {};
  GetErrorText.Function(error, text, sizeof text);
  return std::string(Trim({text, EStrLLen(text, sizeof text)}));
}

}  // namespace vandrel::vcert
