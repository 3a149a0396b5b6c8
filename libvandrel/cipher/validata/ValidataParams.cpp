#include "libvandrel/cipher/validata/ValidataParams.h"

#include "libvandrel/cipher/validata/binding/VcertRecords.h"
#include "libvandrel/common/ExtUtils.h"

namespace vandrel {
namespace {

constexpr uint32_t FixedInitFlags = 0x20 | 0x40 | 0x800;

bool NamesValidata(const TParamList& params, std::string_view key) {
  return SameText(params.GetStrParam(key), "Validata");
}

bool NamesAnother(const TParamList& params, std::string_view key) {
  return params.HasParam(key) && !NamesValidata(params, key);
}

/// Takes the quotes off a text that starts with one; a doubled quote inside stands for one.
std::string Unquoted(const std::string& text) {
  if (!text.starts_with('"')) return text;
  std::string plain;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"' && text[++i] != '"') break;
    plain += text[i];
  }
  return plain;
}

TValidataParams ReadKeys(const TParamList& params, const std::string& prefix) {
  return {.BasePath = params.GetStrParam(prefix + "BasePath"),
          .LdapPath = params.GetStrParam(prefix + "LdapPath"),
          .PkiType = params.GetStrParam(prefix + "Type"),
          .ProfileName = Unquoted(params.GetStrParam(prefix + "ProfileName")),
          .InitFlags = FixedInitFlags | static_cast<uint32_t>(params.GetIntParam(prefix + "InitFlags", 0))};
}

}  // namespace

TValidataParams TValidataParams::ForSigning(const TParamList& params) {
  if (NamesAnother(params, "Signing")) return {};
  TValidataParams settings = ReadKeys(params, "Signing.");
  if (settings.Enabled()) return settings;

  settings = ReadKeys(params, "Validata.");
  settings.WantMe = NamesValidata(params, "Signing");
  if (!params.HasParam("Validata.ProfileName")) settings.ProfileName = Unquoted(params.GetStrParam("PROFILENAME"));
  if (!params.HasParam("Validata.InitFlags") && params.GetIntParam("FLAG_INIT_NOLDAP", 0) > 0) {
    settings.InitFlags |= vcert::FLAG_INIT_NOLDAP;
  }
  return settings;
}

TValidataParams TValidataParams::ForEncryption(const TParamList& params) {
  if (NamesAnother(params, "Encrypt")) return {};
  TValidataParams settings = ReadKeys(params, "Encrypt.");
  settings.WantMe = NamesValidata(params, "Encrypt");
  return settings;
}

TPkiType GetPkiType(std::string_view name) {
  return SameText(name, "Microsoft CSP") || SameText(name, "RSA") ? TPkiType::pkiMicrosoft : TPkiType::pkiValidata;
}

}  // namespace vandrel
