#include "router/params/ConnectionString.h"

#include <map>
#include <utility>

#include "router/ConnException.h"
#include "router/Text.h"
#include "router/logon/Scramble.h"

namespace router {
namespace {

using P = ConnectionParameters;

constexpr Key kCommonKeys[] = {
    {"timeout", RangeKey{&P::timeout, 1, 300}},
    {"connecttimeout", RangeKey{&P::connecttimeout, 1, 7200}},
    {"bufsize", RangeKey{&P::bufsize, 10000, 60000}},
    {"compressionmode", NumberKey{&P::compressionmode}},
    {"cryptmode", FlagKey{&P::cryptmode}},
    {"tcpnowait", FlagKey{&P::tcpnowait}},
    {"server", TextKey{&P::server}},
    {"service", TextKey{&P::service}},
    {"broadcast", TextKey{&P::broadcast}},
    {"prefbroadcast", TextKey{&P::prefbroadcast}},
    {"ipsrcorder", TextKey{&P::ipsrcorder}},
    {"bcasttoallifaces", FlagKey{&P::bcasttoallifaces}},
    {"directconnect", FlagKey{&P::directconnect}},
    {"restrictlist", FlagKey{&P::restrictlist}},
    {"socketpernet", FlagKey{&P::socketpernet}},
    {"loglevel", RangeKey{&P::loglevel, 0, 30}},
    {"writeuserlog", FlagKey{&P::writeuserlog}},
    {"writelogpath", TextKey{&P::writelogpath}},
    {"writelogprefix", TextKey{&P::writelogprefix}},
    {"userid", CredentialKey{&Credentials::userid}},
    {"password", CredentialKey{&Credentials::password}},
    {"teclientid", CredentialKey{&Credentials::teclientid}},
    {"clientip", CredentialKey{&Credentials::clientip}},
    {"writesystemlog", FlagKey{}},
    {"useperfcounter", FlagKey{}},
    {"enableinfoconsole", FlagKey{}},
};

const Key* FindKey(std::string_view name, std::span<const Key> ownKeys) {
  for (const std::span<const Key> keys : {std::span<const Key>(kCommonKeys), ownKeys}) {
    for (const Key& key : keys) {
      if (key.name == name) return &key;
    }
  }
  return nullptr;
}

/// The values by their lower-case names, in the order in which they are applied.
std::map<std::string, std::string> ReadPairs(std::string_view text, const Dialect& dialect) {
  std::map<std::string, std::string> pairs;
  for (const std::string_view line : SplitTrimmed(text, dialect.lineSeparators)) {
    if (line.starts_with('#') || line.starts_with(';')) continue;
    const std::size_t equals = line.find('=');
    if (equals == line.npos || equals + 1 == line.size()) {
      throw ConnException(dialect.codes.incorrectLine, "LEXICAL: Incorrect line '" + std::string(line) + "'\n");
    }
    const std::string name = ToLower(Trim(line.substr(0, equals)));
    const std::string_view rest = line.substr(equals + 1);
    const std::string_view value = Trim(rest.substr(0, rest.find('=')));
    if (name.empty() || value.empty()) {
      throw ConnException(dialect.codes.omittedValue,
                          "LEXICAL: Parameter or value is omitted '" + std::string(line) + "'\n");
    }
    if (!pairs.emplace(name, value).second) {
      throw ConnException(dialect.codes.repeatedParameter,
                          "LEXICAL: Parameter '" + name + "' has been set previously\n");
    }
  }
  return pairs;
}

/// Stores one value by the rule of its key.
struct Assignment {
  const std::string& name;
  const std::string& value;
  ParsedConnectionString& target;

  void operator()(const TextKey& key) const { target.parameters.*key.field = value; }
  void operator()(const CredentialKey& key) const { target.parameters.credentials.*key.field = value; }
  void operator()(const FlagKey& key) const { Store(key.field, ToBool()); }
  void operator()(const NumberKey& key) const { Store(key.field, ToInt()); }

  void operator()(const RangeKey& key) const {
    const int number = ToInt();
    if (number >= key.lower && number <= key.upper) {
      Store(key.field, number);
    } else if (number != 0) {
      Reject("CONSTRAIN", Format("in range [%d;%d]", key.lower, key.upper));
    }
  }

  template <class Value>
  void Store(Value ConnectionParameters::* field, Value converted) const {
    if (field) target.parameters.*field = converted;
  }

  bool StartsWithDigit() const { return value.front() >= '0' && value.front() <= '9'; }

  int ToInt() const {
    if (!StartsWithDigit()) Reject("LEXICAL", "unsigned int\n");
    return LeadingInteger(value.c_str());
  }

  bool ToBool() const {
    if (StartsWithDigit()) {
      if (ToInt() > 1) Reject("LEXICAL", "boolean (0 or 1)\n");
      return ToInt() == 1;
    }
    const std::string word = ToLower(value);
    if (word != "true" && word != "false") Reject("LEXICAL", "boolean\n");
    return word == "true";
  }

  [[noreturn]] void Reject(const std::string& kind, const std::string& expected) const {
    throw ConnException(kValueRejected, target.warnings + kind + ": Parameter '" + name + "' value '" + value +
                                            "' should be " + expected);
  }
};

void PreparePassword(ConnectionParameters& parameters, const Dialect& dialect, WallTime now) {
  std::string& password = parameters.credentials.password;
  if (password.size() > kPlainPasswordLength) {
    throw ConnException(dialect.codes.passwordTooLong,
                        "PARSE_PARAM_LOGON: Too long password it should be at maximum 8 symbols\n");
  }
  password.resize(kPlainPasswordLength, ' ');
  if (parameters.cryptmode) password = Scramble(password, now);
}

}  // namespace

ParsedConnectionString ParseConnectionString(std::string_view text, const Dialect& dialect,
                                             std::span<const Key> ownKeys, WallTime now) {
  ParsedConnectionString parsed;
  parsed.parameters.bcasttoallifaces = dialect.broadcastsOnAllInterfaces;
  for (const auto& [name, value] : ReadPairs(text, dialect)) {
    if (const Key* key = FindKey(name, ownKeys)) {
      std::visit(Assignment{name, value, parsed}, key->rule);
    } else {
      parsed.warnings += "LEXICAL: Unknown parameter '" + name + "'\n";
    }
  }
  PreparePassword(parsed.parameters, dialect, now);
  return parsed;
}

}  // namespace router
