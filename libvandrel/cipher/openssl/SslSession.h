#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "libvandrel/cipher/openssl/OpenSslApi.h"
#include "libvandrel/cipher/openssl/RecordBio.h"

namespace vandrel {

/// The files of a TLS session, by their paths in UTF-8.
struct TSslOptions {
  /// For a client: a file or a hashed folder of the certificates to which the server's chain must lead. Empty means
  /// the system's store.
  std::string TrustAnchors;

  /// For a server.
  std::string CertFile;
  std::string KeyFile;
};

/// A TLS 1.2 session that never touches a socket: its records go in and come out as bytes.
class TSslSession {
public:
  using TCertificate = std::unique_ptr<X509, void (*)(X509*)>;

  TSslSession(bool clientMode, const TSslOptions& options);

  const TOpenSslApi& Api() const { return *fApi; }

  /// Takes the peer's latest flight and returns the answer to it.
  std::string Handshake(std::string_view records);
  bool HandshakeFinished() const;
  /// Whether the steps have finished the first handshake; a later one that the server starts leaves it so.
  bool ShookHands() const { return fShookHands; }

  /// From plain data to records, and back; each appends to the target. Data sent while a later handshake is under
  /// way, such as one that the server starts anew, waits for its end: the feed that ends it writes the data's records,
  /// which go out ahead of those of the next send. Data sent before the first handshake is over is refused.
  ///
  /// The peer's goodbye in the middle of a handshake ends the session, whose handshake can then never finish. A feed
  /// that brings it still returns the data that came before it; a feed that returns nothing, and every call after it,
  /// throws, the first naming the data of ours that waited and is lost.
  void Send(std::string_view data, std::string& records);
  void Feed(std::string_view records, std::string& data);

  /// "TLSv1.2", the only version allowed, and the cipher suite, which is empty until the handshake has finished.
  std::string Algorithm() const;
  std::string CipherName() const;

  /// Null for a side that has no certificate.
  X509* GetSelfCert() const;
  TCertificate GetPeerCert() const;

private:
  void TrustServers(const std::string& anchors);
  void UseCertificate(const TSslOptions& options);
  void ClearErrors() const;
  /// Whether a failed write waits for the peer's next flight of a handshake under way.
  bool WaitsForHandshake(int result) const;
  void SendWaiting();
  [[noreturn]] void ThrowEnded();

  /// Throws unless the result of a TLS operation means success, the wish for more records, or the peer's goodbye.
  /// True for a goodbye in the middle of a handshake or behind the peer's request for one, now or before.
  bool Check(int result);

  std::shared_ptr<const TOpenSslApi> fApi;
  std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> fContext;
  /// Outlives the session, which holds its BIO.
  std::unique_ptr<TRecordBio> fRecords;
  std::unique_ptr<SSL, void (*)(SSL*)> fSession;
  /// Whether the steps have finished the first handshake. Data sent before would wait for a flight that only a step
  /// takes in, and the last step's packet carries no data, so it is refused.
  bool fShookHands = false;
  /// Plain data sent while a handshake is under way, in the order sent. Nothing waits once it is over, so that a send
  /// writes nothing ahead of what waits.
  std::string fWaiting;
  /// Whether the peer said goodbye in the middle of a handshake or behind its request for one. Once the goodbye has
  /// been read, the session itself would read as waiting for records.
  bool fEnded = false;
};

}  // namespace vandrel
