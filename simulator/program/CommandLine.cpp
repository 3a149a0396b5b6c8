#include "simulator/program/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

namespace simulator {
namespace {

using Setter = std::function<void(const std::string& value)>;

constexpr int kDefaultLoadSecurities = 2000;

template <class Integer>
Setter Number(Integer& target) {
  return [&target](const std::string& text) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), target);
    if (error != std::errc() || *end != '\0' || text.starts_with('-'))
      throw std::invalid_argument("Bad number " + text);
  };
}

Setter Text(std::string& target) {
  return [&target](const std::string& text) { target = text; };
}

Setter FileContent(std::string& target) {
  return [&target](const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::invalid_argument("Cannot read " + path);
    target.assign(std::istreambuf_iterator<char>(file), {});
  };
}

Setter CompressionName(Compression& target) {
  return [&target](const std::string& name) {
    const std::map<std::string, Compression> names = {
        {"none", Compression::None}, {"zlib", Compression::Zlib}, {"bzip2", Compression::Bzip2}};
    if (!names.contains(name)) throw std::invalid_argument("Unknown compression " + name);
    target = names.at(name);
  };
}

/// A moment of the computer's time zone as yyyy-mm-ddThh:mm:ss, or hh:mm:ss of today.
Setter Moment(std::optional<Clock::Time>& target) {
  return [&target](const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    const bool dated = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
                                   &second, &rest) == 6;
    if (!dated && std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &hour, &minute, &second, &rest) != 3)
      throw std::invalid_argument("Bad moment " + text + ": give yyyy-mm-ddThh:mm:ss or hh:mm:ss");
    const int date = dated ? year * 10000 + month * 100 + day : Clock::Read(std::chrono::system_clock::now()).date;
    const int time = hour * 10000 + minute * 100 + second;
    const Clock::Time moment = Clock::At(date, time);
    // mktime carries a day or an hour beyond its range over into the next one.
    const Clock::Reading read = Clock::Read(moment);
    if (read.date != date || read.time != time) throw std::invalid_argument("No such moment " + text);
    target = moment;
  };
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
  CommandLine line;
  std::string certificate;
  std::string key;
  const std::map<std::string, Setter> options = {
      {"--port", Number(line.gateways.port)},
      {"--clearing-port", Number(line.clearingPort)},
      {"--rfs-port", Number(line.rfsPort)},
      {"--algo-port", Number(line.algoPort)},
      {"--seed", Number(line.exchange.seed)},
      {"--rate", Number(line.exchange.rate)},
      {"--colleague", Text(line.exchange.colleague)},
      {"--load", Number(line.exchange.loadRate)},
      {"--load-securities", Number(line.exchange.loadSecurities)},
      {"--data", FileContent(line.exchange.extraData)},
      {"--clock", Moment(line.exchange.start)},
      {"--compression", CompressionName(line.gateways.compression)},
      {"--classic-user", Text(line.gateways.classicUser)},
      {"--classic-password", Text(line.gateways.classicPassword)},
      {"--tls", Text(line.certificateOutput)},
      {"--tls-only",
       [&line](const std::string& file) {
         line.certificateOutput = file;
         line.gateways.tlsOnly = true;
       }},
      {"--tls-cert", Text(certificate)},
      {"--tls-key", Text(key)},
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--help") return {.help = true};
    if (!options.contains(name)) throw std::invalid_argument("Unknown option " + name);
    if (++i == arguments.size()) throw std::invalid_argument(name + " needs a value");
    options.at(name)(arguments[i]);
  }

  if (certificate.empty() != key.empty()) throw std::invalid_argument("--tls-cert and --tls-key go together");
  if (!certificate.empty()) {
    line.gateways.tls = TlsIdentity::Load(certificate, key);
  } else if (!line.certificateOutput.empty()) {
    line.gateways.tls = TlsIdentity::Generate();
  }
  if (line.exchange.loadRate > 0 && line.exchange.loadSecurities == 0)
    line.exchange.loadSecurities = kDefaultLoadSecurities;
  return line;
}

const char* CommandLine::Usage() {
  return R"(Usage: salvent-simulator [option value]...
Runs a practice exchange on 127.0.0.1 until it is interrupted. Prints "trading PORT", "clearing PORT", "rfs PORT"
and, last, "algo PORT" when ready.
SIGUSR1 takes the clearing system down, cutting its links and refusing every request, and SIGUSR2 brings it back.

  --port N               the trading gateway's port (default 0: a free one)
  --clearing-port N      the clearing gateway's port (default 0: a free one)
  --rfs-port N           the request-for-stream gateway's port (default 0: a free one)
  --algo-port N          the algorithmic trading gateway's port (default 0: a free one)
  --seed N               the same seed gives the same market (default 1)
  --rate N               moves of the background traders a second (default 40; 0 for a still market)
  --colleague ID         let this user trade too, so that the firm has orders and trades
  --load N               also change N rows a second on the board LOAD
  --load-securities N    the size of that board (default 2000)
  --data FILE            more definitions and rows
  --clock TIME           start the exchange's clock at yyyy-mm-ddThh:mm:ss, or at hh:mm:ss of today, of the
                         computer's time zone, to run on from there (default: the computer's clock)
  --compression NAME     none, zlib (default) or bzip2
  --tls FILE             offer TLS with a throw-away certificate, which is written to FILE
  --tls-only FILE        the same, and refuse clients that don't encrypt with it
  --tls-cert FILE        offer TLS with this certificate...
  --tls-key FILE         ...and this key
  --classic-user ID      let clients in classic mode, which name no user, in as this user...
  --classic-password PW  ...with this password
)";
}

}  // namespace simulator
