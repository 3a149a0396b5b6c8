#pragma once

#include <memory>

#include <QStringList>

#include "platform/Xml.h"

namespace salvent {

struct TDefaultTEConfig;

/// The build of the engine client library: direct, through the message router, or through a gateway.
enum class TVandrelDllType { dllLocal, dllBridge };
using enum TVandrelDllType;

/// The signing and encryption settings of one transport. This class has none; the main window installs one that has.
class TCryptoConfig {
public:
  virtual ~TCryptoConfig() = default;

  virtual std::unique_ptr<TCryptoConfig> Clone() const { return std::make_unique<TCryptoConfig>(); }
  virtual void Load(const TXmlNode&) {}
  virtual void Save(const TXmlNode&) const {}
  /// Adds its name=value lines to the parameters of a connection.
  virtual void Exec(QStringList&) const {}
  virtual bool Enabled() const { return false; }
};

/// When set, makes the crypto settings of every new transport.
inline std::unique_ptr<TCryptoConfig> (*CryptoConfigClass)() = nullptr;

/// The settings of one session for one build of the library.
class TKelmaConnectionConfig {
public:
  virtual ~TKelmaConnectionConfig() = default;

  /// False as long as it holds only defaults: it was neither loaded nor changed.
  bool Configured() const { return fConfigured; }
  TCryptoConfig& CryptoConfig() { return *fCrypto; }
  const TCryptoConfig& CryptoConfig() const { return *fCrypto; }

  /// An absent element changes nothing.
  void Load(const TXmlNode& element);
  void Save(const TXmlNode& element) const;

protected:
  TKelmaConnectionConfig();
  TKelmaConnectionConfig(const TKelmaConnectionConfig& source) { *this = source; }
  TKelmaConnectionConfig& operator=(const TKelmaConnectionConfig& source);

  template <class T>
  void Change(T& field, const T& value) {
    fConfigured = fConfigured || field != value;
    field = value;
  }

private:
  virtual void LoadValues(const TXmlNode& element) = 0;
  virtual void SaveValues(const TXmlNode& element) const = 0;

  bool fConfigured = false;
  std::unique_ptr<TCryptoConfig> fCrypto;
};

/// The settings of the direct build.
class TKelmaKavrConfig final : public TKelmaConnectionConfig {
public:
  explicit TKelmaKavrConfig(const TDefaultTEConfig& defaults);

  const QString& Server() const { return fServer; }
  void SetServer(const QString& server) { Change(fServer, server); }
  /// A pair of ports.
  const QString& Service() const { return fService; }
  void SetService(const QString& service) { Change(fService, service); }
  /// The comma-separated addresses at which servers are looked for.
  const QString& Broadcast() const { return fBroadcast; }
  void SetBroadcast(const QString& broadcast) { Change(fBroadcast, broadcast); }
  const QString& PrefBroadcast() const { return fPrefBroadcast; }
  void SetPrefBroadcast(const QString& address) { Change(fPrefBroadcast, address); }

private:
  void LoadValues(const TXmlNode& element) override;
  void SaveValues(const TXmlNode& element) const override;

  QString fServer;
  QString fService;
  QString fBroadcast;
  QString fPrefBroadcast;
};

/// The settings of the gateway build.
class TKelmaBridgeConfig final : public TKelmaConnectionConfig {
public:
  explicit TKelmaBridgeConfig(const TDefaultTEConfig& defaults);

  /// Comma-separated "host:port" entries.
  const QString& Hosts() const { return fHosts; }
  void SetHosts(const QString& hosts) { Change(fHosts, hosts); }
  const QString& Server() const { return fServer; }
  void SetServer(const QString& server) { Change(fServer, server); }
  bool ConfirmConnection() const { return fConfirmConnection; }
  void SetConfirmConnection(bool confirm) { Change(fConfirmConnection, confirm); }

private:
  void LoadValues(const TXmlNode& element) override;
  void SaveValues(const TXmlNode& element) const override;

  QString fHosts;
  QString fServer;
  bool fConfirmConnection = true;
};

/// The settings of one engine session, for both builds.
struct TTESessionConfig {
  /// Starts from the defaults of that session.
  explicit TTESessionConfig(const QString& engineID);
  explicit TTESessionConfig(const TDefaultTEConfig& defaults) : KAVR(defaults), Bridge(defaults) {}

  const TKelmaConnectionConfig& Transport(TVandrelDllType kind) const;
  /// Reads the children "kavr" and "bridge".
  void Load(const TXmlNode& element);

  TKelmaKavrConfig KAVR;
  TKelmaBridgeConfig Bridge;
  bool Enabled = false;  ///< Whether an auxiliary session connects.
};

}  // namespace salvent
