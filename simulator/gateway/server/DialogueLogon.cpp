#include <algorithm>
#include <cctype>
#include <ctime>
#include <sstream>

#include "simulator/gateway/server/Dialogue.h"

namespace simulator {
namespace {

using namespace std::chrono;

constexpr uint32_t kMajorVersion = kProtocolVersion >> 16;
constexpr size_t kCipherListSize = 96;
constexpr size_t kEncryptProviderOffset = 256;
constexpr size_t kProviderNameSize = 32;
constexpr std::string_view kTlsProvider = "OpenSsl.SessionEncrypt";

LogonParams ParseLogonText(const std::string& text) {
  LogonParams params;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals == line.npos) continue;
    std::string name = Trimmed(line.substr(0, equals));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    params.values.emplace(std::move(name), Trimmed(line.substr(equals + 1)));
  }
  return params;
}

void CheckVersion(unsigned long version) {
  if (version >> 16 != kMajorVersion) throw Refusal("This version of the client is not supported", Status::BadVersion);
}

/// A classic client comes back with the time of its logon, in its own time zone. What is left of the minute is the
/// same in every zone, and tells the clients apart.
std::string ClassicKey(milliseconds logonTime) {
  return "classic " + std::to_string((logonTime % minutes(1)).count());
}

LogonParams ClassicAccount(const GatewayOptions& options, const std::string& extraLines) {
  LogonParams params =
      ParseLogonText("USERID=" + options.classicUser + "\nPASSWORD=" + options.classicPassword + "\n" + extraLines);
  params.classic = true;
  return params;
}

std::string CalendarTime(sys_time<microseconds> time) {
  const std::time_t whole = system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&whole, &local);
  const auto millisecond = static_cast<int>(duration_cast<milliseconds>(time.time_since_epoch() % seconds(1)).count());
  std::string bytes;
  for (const int word : {local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday, local.tm_hour,
                         local.tm_min, local.tm_sec, millisecond}) {
    bytes += LittleEndian(word).substr(0, 2);
  }
  return bytes;
}

}  // namespace

WireReply Dialogue::AnswerProbe() {
  codec_.EnterBridgeMode();
  std::string data = BigEndian(options_.engineUp) + BigEndian(state_.loggedOn) + BigEndian(options_.minRequestMs) +
                     BigEndian(options_.msPerClient);
  if (options_.version >= kPreciseTimeVersion) {
    data += BigEndian(options_.version) + PreciseTime(Now()) + Padded(options_.tls ? "OpenSSL" : "", kCipherListSize);
  }
  return {Status::Ok, data};
}

WireReply Dialogue::SetUpChannel(std::string_view body, size_t recordSize) {
  codec_.EnterBridgeMode();
  if (body.size() < recordSize) throw ProtocolError("The set-up record is too short");
  const std::string_view message = body.substr(0, body.size() - recordSize);
  std::string answer;
  // A client that only signs has no handshake message.
  if (!message.empty()) {
    const std::string_view record = body.substr(message.size());
    const bool named = recordSize > kEncryptProviderOffset;
    const std::string provider =
        named ? ByteReader(record.substr(kEncryptProviderOffset)).Chars(kProviderNameSize) : "";
    codec_.SetCipher(MakeCipher(provider));
    tlsChannel_ = provider == kTlsProvider && options_.tls;
    answer = codec_.Cipher()->Handshake(message);
  }
  return {Status::Data, answer + TimeBlock(Now())};
}

std::unique_ptr<ICipher> Dialogue::MakeCipher(const std::string& provider) const {
  if (provider == kTlsProvider && options_.tls) return MakeTlsCipher(*options_.tls);
  auto cipher = options_.makeCipher ? options_.makeCipher(provider) : nullptr;
  if (!cipher) throw Refusal("Encryption provider '" + provider + "' is not supported by this gateway");
  return cipher;
}

WireReply Dialogue::LogOnBridge(Request type, ByteReader body) {
  SkipClientTime(body);
  body.Int();
  if (body.String() != (type == Request::Logon ? "LOGON" : "RELOGON")) throw ProtocolError("Not a logon request");
  const LogonParams params = ParseLogonText(body.String());
  const std::string version = params["VERSION"];
  CheckVersion(version.starts_with('$') ? std::strtoul(version.c_str() + 1, nullptr, 16) : 0);
  if (params["CONNECTID"].empty()) throw ProtocolError("The logon has no CONNECTID");
  return StartSession(params, params["USERID"] + " " + params["CONNECTID"], Now());
}

WireReply Dialogue::LogOnClassic(ByteReader body) {
  CheckVersion(body.Int());
  body.String();  // The subject of the client's certificate.
  const LogonParams params = ClassicAccount(options_, body.AtEnd() ? "" : body.String());
  auto time = floor<milliseconds>(Now());
  while (state_.Knows(ClassicKey(time.time_since_epoch()))) time += milliseconds(1);
  return StartSession(params, ClassicKey(time.time_since_epoch()), time);
}

WireReply Dialogue::LogOnClassicAgain(ByteReader body) {
  CheckVersion(body.Int());
  body.Take(12);  // From the year to the minute.
  const seconds second(body.Word());
  return StartSession(ClassicAccount(options_, ""), ClassicKey(second + milliseconds(body.Word())), Now());
}

WireReply Dialogue::StartSession(const LogonParams& params, std::string clientKey, Time time) {
  EndSession();
  session_ = state_.system.LogOn(params);
  ++state_.loggedOn;
  clientKey_ = std::move(clientKey);
  client_ = state_.ClientOf(clientKey_);
  return {Status::Ok, TimeBlock(time) + Counted(state_.ServerId()) + Counted(options_.name) +
                          Counted(session_->Greeting()) + LittleEndian(state_.system.SessionId())};
}

WireReply Dialogue::LogOff() {
  EndSession();
  state_.Forget(clientKey_);
  return {Status::Ok, Counted("")};
}

void Dialogue::EndSession() {
  if (session_) --state_.loggedOn;
  session_.reset();
}

Dialogue::Time Dialogue::Now() const {
  return floor<microseconds>(system_clock::now()) + options_.clockOffset;
}

std::string Dialogue::PreciseTime(Time time) {
  const microseconds sinceEpoch = time.time_since_epoch();
  return BigEndian((sinceEpoch % seconds(1)).count()) + BigEndian(sinceEpoch / seconds(1));
}

std::string Dialogue::TimeBlock(Time time) const {
  if (options_.version < kPreciseTimeVersion) return CalendarTime(time);
  return BigEndian(options_.version) + BigEndian(0) + PreciseTime(time);
}

void Dialogue::SkipClientTime(ByteReader& body) const {
  body.Take(options_.version < kPreciseTimeVersion ? 16 : 8);
}

}  // namespace simulator
