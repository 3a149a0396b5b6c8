#include "tests/libvandrel/validata/standin/Formats.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace standin {
namespace {

using Fields = std::vector<std::string>;

constexpr uint32_t kMalformed = 0xE0700035;

/// Every format is a list of fields, each written as its length, a colon and its bytes.
std::string Pack(const Fields& fields) {
  std::string bytes;
  for (const std::string& field : fields) bytes += std::to_string(field.size()) + ':' + field;
  return bytes;
}

/// No fields when the bytes are malformed.
Fields Unpack(std::string_view bytes) {
  Fields fields;
  while (!bytes.empty()) {
    size_t length = 0;
    bytes = {std::from_chars(bytes.begin(), bytes.end(), length).ptr, bytes.end()};
    if (!bytes.starts_with(':') || length >= bytes.size()) return {};
    fields.emplace_back(bytes.substr(1, length));
    bytes.remove_prefix(length + 1);
  }
  return fields;
}

uint32_t Number(const std::string& text) {
  return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

/// Its own inverse. It only keeps the text from being readable on the wire.
std::string Scrambled(std::string data) {
  for (char& byte : data) byte ^= 0x5A;
  return data;
}

}  // namespace

std::string Certificate::Encode() const {
  using std::to_string;
  return Pack({subject, serial, keyId, to_string(keyUsage), issuer, algorithm, to_string(notBefore),
               to_string(notAfter), to_string(notAfterPrivate), Pack(usages)});
}

Certificate Certificate::Decode(std::string_view bytes) {
  const Fields f = Unpack(bytes);
  if (f.size() != 10) throw Failure{kMalformed, "not a certificate"};
  return {f[0], f[1], f[2], Number(f[3]), f[4], f[5], Number(f[6]), Number(f[7]), Number(f[8]), Unpack(f[9])};
}

Signature Signature::Make(const Certificate& signer, std::string_view data, bool withCertificate) {
  return {signer.serial, withCertificate ? std::optional(signer) : std::nullopt,
          Digest(signer.Encode() + std::string(data))};
}

std::optional<Certificate> Signature::Signer(const Certificates& known) const {
  const auto found = std::ranges::find(known, serial, &Certificate::serial);
  return certificate || found == known.end() ? certificate : *found;
}

bool Signature::Covers(std::string_view data, const Certificate& signer) const {
  return Make(signer, data, false).digest == digest;
}

std::string Signed::Encode() const {
  Fields fields{"signed", data};
  for (const auto& [serial, certificate, digest] : signatures) {
    fields.insert(fields.end(), {serial, certificate ? certificate->Encode() : "", digest});
  }
  return Pack(fields);
}

std::optional<Signed> Signed::Decode(std::string_view bytes) {
  const Fields f = Unpack(bytes);
  if (f.size() % 3 != 2 || f[0] != "signed") return std::nullopt;
  Signed message{f[1]};
  for (size_t i = 2; i < f.size(); i += 3) {
    message.signatures.push_back(
        {f[i], f[i + 1].empty() ? std::nullopt : std::optional(Certificate::Decode(f[i + 1])), f[i + 2]});
  }
  return message;
}

std::string Envelope::Encode() const {
  return Pack({"envelope", Scrambled(data), sender.Encode(), EncodeStore(receivers)});
}

std::optional<Envelope> Envelope::Decode(std::string_view bytes) {
  const Fields f = Unpack(bytes);
  if (f.size() != 4 || f[0] != "envelope") return std::nullopt;
  return Envelope{Scrambled(f[1]), Certificate::Decode(f[2]), DecodeStore(f[3])};
}

std::string Envelope::Open(const Certificate& receiver) const {
  if (std::ranges::count(receivers, receiver.serial, &Certificate::serial) == 0) throw Failure{kNotForMe};
  return data;
}

std::string Digest(std::string_view data) {
  return std::to_string(std::hash<std::string_view>()(data));
}

std::string EncodeStore(const Certificates& certificates) {
  Fields fields;
  std::ranges::transform(certificates, std::back_inserter(fields), &Certificate::Encode);
  return Pack(fields);
}

Certificates DecodeStore(std::string_view bytes) {
  Certificates certificates;
  std::ranges::transform(Unpack(bytes), std::back_inserter(certificates), &Certificate::Decode);
  return certificates;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw Failure{kNoFile, file.filename()};
  return {std::istreambuf_iterator<char>(stream), {}};
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  if (!(std::ofstream(file, std::ios::binary) << bytes)) throw Failure{kNoFile, file.filename()};
}

}  // namespace standin
