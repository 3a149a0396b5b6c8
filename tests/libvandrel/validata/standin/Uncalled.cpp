// The entry points that libvandrel requires but never calls.

#include "libvandrel/cipher/validata/binding/VcertRecords.h"

#define UNCALLED(name)                                                        \
  extern "C" __attribute__((visibility("default"))) uint32_t VCERT_##name() { \
    return vandrel::vcert::StatusUnsupported;                                 \
  }

// clang-format off
UNCALLED(AllocMem) UNCALLED(FreeCertId) UNCALLED(FreeFindResult) UNCALLED(Initialize) UNCALLED(Match)
UNCALLED(ImportFile) UNCALLED(ExportMem) UNCALLED(ExportFile) UNCALLED(ReallocMem) UNCALLED(SignHashMem)
UNCALLED(VerifyHashMem) UNCALLED(CopyCert) UNCALLED(EncodeMem) UNCALLED(DecodeMem) UNCALLED(ParseCrl) UNCALLED(FreeCrl)
UNCALLED(VerifyCrlPolicy) UNCALLED(ShowCrl) UNCALLED(ShowCertificateEx) UNCALLED(ShowCrlEx)
UNCALLED(CmsStrAttSignInitMem) UNCALLED(CmsStrAttSignUpdateMem) UNCALLED(CmsStrAttSignFinalMem)
UNCALLED(CmsStrAttSignFile) UNCALLED(CmsStrDetSignInitMem) UNCALLED(CmsStrDetSignUpdateMem)
UNCALLED(CmsStrDetSignFinalMem) UNCALLED(CmsStrDetSignFile) UNCALLED(CmsStrAttVerifyInitMem)
UNCALLED(CmsStrAttVerifyUpdateMem) UNCALLED(CmsStrAttVerifyFinalMem) UNCALLED(CmsStrAttVerifyFile)
UNCALLED(CmsStrDetVerifyInitMem) UNCALLED(CmsStrDetVerifyUpdateMem) UNCALLED(CmsStrDetVerifyFinalMem)
UNCALLED(CmsStrDetVerifyFile) UNCALLED(CmsStrEncryptInitMem) UNCALLED(CmsStrEncryptUpdateMem)
UNCALLED(CmsStrEncryptFinalMem) UNCALLED(CmsStrEncryptFile) UNCALLED(CmsStrDecryptInitMem)
UNCALLED(CmsStrDecryptUpdateMem) UNCALLED(CmsStrDecryptFinalMem) UNCALLED(CmsStrDecryptFile)
UNCALLED(CmsBlkSignAttachMem) UNCALLED(CmsBlkSignAttachFile) UNCALLED(CmsBlkSignDetachMem)
UNCALLED(CmsBlkSignDetachFile) UNCALLED(CmsStrSignDetachInitMem) UNCALLED(CmsStrSignDetachUpdateMem)
UNCALLED(CmsStrSignDetachFinalMem) UNCALLED(CmsStrSignDetachFile) UNCALLED(CmsStrMsgInfInitMem)
UNCALLED(CmsStrMsgInfUpdateMem) UNCALLED(CmsStrMsgInfFinalMem) UNCALLED(CmsStrMsgInfFile)
    // clang-format on
