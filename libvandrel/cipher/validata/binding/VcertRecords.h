#pragma once

#include <cstdint>
#include <string_view>

/// The records and codes of the Validata library's C interface.
namespace vandrel::vcert {

using TContext = void*;
using TStatus = uint32_t;
using TText = const char*;

inline constexpr TStatus StatusOk = 0;
inline constexpr TStatus StatusGeneric = 0xE0700001;
inline constexpr TStatus StatusUnsupported = 0xE0700004;
inline constexpr TStatus StatusNotCms = 0xE070000F;
inline constexpr TStatus StatusBadKeyUsage = 0xE0700014;
inline constexpr TStatus StatusBadSignature = 0xE0700019;  ///< The verification result is filled all the same.
inline constexpr TStatus StatusNoCsp[] = {0xE070002D, 0xE0700034};
inline constexpr TStatus StatusNoMatch = 0xE0700036;
inline constexpr TStatus StatusNotFound = 0xE0700046;
inline constexpr TStatus StatusNoProfile = 0xE071002A;
inline constexpr TStatus StatusCancelled = 0xE072008A;

inline constexpr uint32_t FLAG_INIT_NOLDAP = 0x4;
inline constexpr uint32_t FLAG_FIND_MY = 0x1;
inline constexpr uint32_t FLAG_SIGN_ADDCERT = 0x8;
inline constexpr uint32_t FLAG_VERIFY_DELSIGN = 0x4;

/// Bit numbers in a set of certificate fields.
enum TCertField : uint32_t {
  FIELD_SERIAL,
  FIELD_ISSUER,
  FIELD_SUBJECT,
  FIELD_ISSUERUID,
  FIELD_SUBJECTUID,
  FIELD_NOTBEFORE,
  FIELD_NOTAFTER,
  FIELD_KEYUSAGE,
  FIELD_ISSUERALTNAME,
  FIELD_SUBJECTALTNAME,
  FIELD_EXTKEYUSAGE,
  FIELD_POLICY,
  FIELD_EXTENSIONS,
  FIELD_NOTBEFOREPRIVATE,
  FIELD_NOTAFTERPRIVATE,
  FIELD_KEYID,
  FIELD_CERTENCODED,
  FIELD_CERTHASH,
  FIELD_ALGORITHM,
};
inline constexpr uint32_t AllCertFields = 0x7FFFF;

/// Bit numbers in a set of key usages.
enum TKeyUsage : uint32_t {
  KEYUSAGE_DIGITAL_SIGNATURE,
  KEYUSAGE_NON_REPUDATION,
  KEYUSAGE_KEY_ENCIPHERMENT,
  KEYUSAGE_DATA_ENCIPHERMENT,
  KEYUSAGE_KEY_AGREEMENT,
};

/// The set that holds the given bit numbers.
constexpr uint32_t SetOf(auto... bits) {
  return ((1u << bits) | ...);
}

enum TIdChoice : uint32_t { ID_ISSUER_AND_SERIAL, ID_KEYID, ID_CERTHASH, ID_ALIAS };
enum TCryptProv : uint32_t { CRYPT_CRSRV, CRYPT_LOCAL };
enum TcrsrvFunction : uint32_t { CRSRV_FUNC_ENCRYPT = 1, CRSRV_FUNC_DECRYPT, CRSRV_FUNC_SIGN };
enum TCmsType : uint32_t { CMS_SIGNED = 1, CMS_ENVELOPED };
enum TCmsIdType : uint32_t { CMS_ID_ISSUER_AND_SERIAL = 1, CMS_ID_KEYID };

/// A null text reads as an empty one.
inline std::string_view TextOf(TText text) {
  return text ? text : "";
}

struct TMemBlk {
  uint32_t len;
  char* buf;

  /// A block that only points at the bytes, for the library to read.
  static TMemBlk CreateFrom(std::string_view bytes) {
    return {static_cast<uint32_t>(bytes.size()), const_cast<char*>(bytes.data())};
  }

  std::string_view Bytes() const { return {buf, buf ? len : 0}; }

  /// The bytes without the NULs and line ends at their end.
  std::string_view ToString() const {
    std::string_view text = Bytes();
    while (!text.empty() && static_cast<unsigned char>(text.back()) < ' ') text.remove_suffix(1);
    return text;
  }
};

struct TIssuerAndSerial {
  TText Issuer, SerialNumber;
};

struct TCertId {
  TIdChoice ChoiceType;
  union {
    TIssuerAndSerial ias;
    TText KeyId;
    TMemBlk CertHash;
    TText alias;
  };
};

struct TAltName {
  TText EmailAddress, DNS, URI, IP, OrganizationName, RegistredAddress, Surname, BusinessCategory, TelephoneNumber,
      Description, AccountNumber, BankId, PhysicalDelivery, ExchangeAddress, NotesAddress;
};

struct TExtKeyUsage {
  TText OID;
};

// Nothing here looks inside these.
struct TPolicy;
struct TCertExtension;
struct TCmsSigInf;

/// Times are seconds since 1970.
struct TCertificate {
  uint32_t Fields;
  TText Issuer, SerialNumber, Subject, Algorithm;
  uint32_t NotBefore, NotAfter;
  TText IssuerUID, SubjectUID;
  uint32_t KeyUsage;
  uint32_t NotBeforePrivate, NotAfterPrivate;
  TAltName IssuerAltName, SubjectAltName;
  TText KeyId;
  uint32_t PolicyNum;
  TPolicy* Policies;
  uint32_t ExtKeyUsageNum;
  TExtKeyUsage* ExtKeyUsage;
  uint32_t ExtensionNum;
  TCertExtension* Extensions;
  TMemBlk CertEncoded, CertHash;

  bool Has(auto... fields) const { return (Fields & SetOf(fields...)) == SetOf(fields...); }
};

struct TFindParams {
  uint32_t Flag;
  const TCertId* MyCert;
  TCertificate CertTemplate;
  uint32_t Info;
};

struct TFindResult {
  uint32_t Num;
  TCertificate* Certs;
};

struct TDecryptResult {
  TCertificate Sender;
};

struct TSignStatus {
  TStatus Status;
  uint32_t Time;
  TCertificate* Cert;
};

struct TVerifyResult {
  uint32_t SignNum;
  TSignStatus* Signs;
};

struct TSignParams {
  uint32_t Flag;
  const TCertId* MyCert;
};
using TImportParams = TSignParams;

struct TVerifyParams {
  uint32_t Flag;
  const TCertId* MyCert;
  uint32_t KeyUsage;
  uint32_t PolicyNum;
  TPolicy* Policies;
  uint32_t ExtKeyUsageNum;
  TExtKeyUsage* ExtKeyUsage;
  uint32_t ExtensionNum;
  TCertExtension* Extensions;
  int32_t nSignToDelete;
  uint32_t MinSigns;
  uint32_t Info;
};

struct TVerifyPolicyParams {
  uint32_t size;
  uint32_t flag;
  const TCertId* mycert;
  uint32_t check_time;
  uint32_t keyusage;
  uint32_t eku_num;
  TExtKeyUsage* extkeyusages;
  uint32_t policy_num;
  TPolicy* policies;
};

struct TEncryptParams {
  uint32_t Flag;
  const TCertId* MyCert;
  uint32_t ReceiverNum;
  TCertificate* Receivers;
};

struct TDecryptParams {
  uint32_t Flag;
  const TCertId* MyCert;
  uint32_t Info;
};

struct TLocalParam {
  uint64_t Size;
  uint32_t Flag;
  TText pse, LocalStore, Ldap, PinCode;
};

struct TCrSrvParam {
  uint64_t Size;
  uint32_t Flag, TimeOut, Num;
  TText* Servers;
};

struct TCmsIssuerAndSerial {
  TText Issuer, SerialNumber, CertHash;
};

struct TCmsCertID {
  TCmsIdType _type;
  union {
    TCmsIssuerAndSerial ias;
    TText SubjKeyId;
  };
};

struct TCmsRecInf {
  uint32_t _type, Index, Version;
  TCmsCertID OriginatorId;
  TText PublicKeyAlg, CipherAlg;
  TCmsCertID RecipientId;
};

struct TCmsSignedInf {
  uint32_t SignerNum;
  TCmsSigInf* Signers;
};

struct TCmsEnvelopedInf {
  uint32_t RecipientNum;
  TCmsRecInf* Recipients;
  TText CipherAlg;
  uint32_t UnprotAttrNum;
  TText* UnprotAttrs;
};

struct TCmsMsgInf {
  TCmsType _type;
  uint32_t Flags;
  union {
    TCmsEnvelopedInf Enveloped;
    TCmsSignedInf Signed;
  };
};

static_assert(sizeof(TCertId) == 24 && sizeof(TAltName) == 120 && sizeof(TCertificate) == 408);
static_assert(sizeof(TFindParams) == 432 && sizeof(TFindResult) == 16 && sizeof(TDecryptResult) == 408);
static_assert(sizeof(TSignStatus) == 16 && sizeof(TVerifyResult) == 16 && sizeof(TSignParams) == 16);
static_assert(sizeof(TVerifyParams) == 80 && sizeof(TVerifyPolicyParams) == 56);
static_assert(sizeof(TEncryptParams) == 32 && sizeof(TDecryptParams) == 24);
static_assert(sizeof(TLocalParam) == 48 && sizeof(TCrSrvParam) == 32);
static_assert(sizeof(TCmsCertID) == 32 && sizeof(TCmsRecInf) == 96 && sizeof(TCmsMsgInf) == 48);

}  // namespace vandrel::vcert
