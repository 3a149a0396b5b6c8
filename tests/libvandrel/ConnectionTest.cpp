#include <fstream>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <gmock/gmock.h>

#include "libvandrel/cipher/openssl/OpenSslProvider.h"
#include "libvandrel/connection/Connection.h"
#include "tests/libvandrel/support/GatewayTest.h"
#include "tests/libvandrel/support/ScriptedServer.h"
#include "tests/libvandrel/support/Wire.h"

namespace test {
namespace {

using namespace testing;
using namespace vandrel;
using namespace wire;
using namespace std::chrono_literals;
using simulator::Fault;
using simulator::Request;
using simulator::Status;

/// A provider that the server assumes and whose work can be read off the wire.
template <class Interface>
class Transparent : public Interface {
public:
  std::string Name() const override { return "Name"; }
  std::string Algorithm() const override { return "Algorithm"; }
  bool IsDefault() const override { return true; }
  int Revision() const override { return 2; }
  std::string Subject() const override { return "Me"; }
  void GetSelfCert(TConnCertInfo&) override {}
  void DropConnection() override {}
};

class Signer : public Transparent<ISigningProvider> {
  void Logon(std::string_view, std::string_view, std::string_view) override {}
  TQELBuffer Sign(std::string_view source, bool& detached) override {
    return detached ? "sig" : Format("<%s>", source);
  }
  TQELBuffer Verify(std::vector<TCipherSignature>&, std::string_view) override { return {}; }
};

class Encryptor : public Transparent<IEncryptProvider> {
  void CreateConnection(bool) override {}
  int ClientStepCount() const override { return 2; }
  int ServerStepCount() const override { return 1; }
  TQELBuffer ClientStep(int, std::string_view) override { return "hello"; }
  TQELBuffer ServerStep(int, std::string_view) override { return {}; }
  bool ConnectionEstablished() const override { return true; }
  void Encrypt(std::string_view source, TQELBuffer& target) override { target += Format("E%s", source); }
  void Decrypt(std::string_view source, TQELBuffer& target) override { target += source.substr(1); }
  void GetPeerCert(TConnCertInfo&) override {}
};

class TransparentFactory : public TCipherFactory {
  void Initiate(TCipherRequest& request, TCipherProviders& providers) const override {
    if (request.Params.GetBoolParam("Signs", false)) providers.Signing = std::make_unique<Signer>();
    if (request.Params.GetBoolParam("Encrypts", false)) providers.Encrypt = std::make_unique<Encryptor>();
  }
  bool HandleError(const std::exception&, std::string&, std::string&) const override { return false; }
};

/// A connection whose world is made up: its clock, its sleep and its providers.
class Connection : public GatewayTest {
protected:
  Connection() {
    environment.SetSystemClock = [this](const TSystemTime& time) {
      clockSettings.push_back(SystemTimeToPreciseTime(time));
      return true;
    };
    environment.Now = [this] { return now; };
    environment.Sleep = [this](std::chrono::milliseconds time) { now += sleeps.emplace_back(time); };
    environment.Ciphers.RegisterCipherFactory(std::make_shared<TransparentFactory>());
  }

  std::unique_ptr<TConnection> Connect(const std::string& host, const std::string& params) {
    auto connection = std::make_unique<TConnection>(environment);
    connection->Connect(SafeParams(host, params + "COMPRESSION=0\n", NewFolder()), "test");
    return connection;
  }

  TEnvironment environment;
  std::vector<TPreciseTime> clockSettings;
  std::vector<std::chrono::milliseconds> sleeps;
  std::chrono::steady_clock::time_point now;
};

TEST_F(Connection, SetsTheComputersClockOnlyWhenAskedAndToATimeThatIsSet) {
  Connect(ScriptedServer({LogonReply()}).Host(), "SYNCTIME=0\n");
  Connect(ScriptedServer({Packet(0, std::string(16, '\0'))}).Host(), "SYNCTIME=\n");
  EXPECT_THAT(clockSettings, IsEmpty());

  Connect(ScriptedServer({LogonReply()}).Host(), "SYNCTIME=\n");
  EXPECT_THAT(clockSettings, ElementsAre(TPreciseTime(1706702400s + 250ms)));
}

TEST_F(Connection, WaitsLongerBeforeEachRelogonUntilAttemptsOrTimeRunOut) {
  const std::tuple<std::string, Status, size_t> cases[] = {
      {"RETRIES=3\n", Status::TryAgain, 3},
      {"RETRIES=9\nCONNECTTIME=5000\n", Status::TryAgain, 4},
      {"RETRIES=9\n", Status::NotRegistered, 1},
  };
  for (const auto& [params, refusal, attempts] : cases) {
    const auto connection = Connect(gateway.Host(), kBridge + params);
    gateway.Inject(Fault::DropBefore());
    gateway.Inject(Fault::Refuse(refusal).On(Request::Relogon).Times(Fault::kAlways));
    sleeps.clear();

    EXPECT_EQ(connection->ExecuteTransaction("ORDER", "", 0).Result, QEL_CONNREJECTED);
    EXPECT_THAT(sleeps, ElementsAreArray(std::array{0s, 1s, 2s, 3s}.data(), attempts));
    gateway.ClearFaults();
  }
}

TEST_F(Connection, ATransactionStalledBeyondTheTimeOutRunsOnce) {
  environment.SocketTimeout = 1s;
  auto connection = Connect(gateway.Host(), kBridge);
  gateway.Inject(Fault::Stall());

  EXPECT_EQ(DataOf(connection->ExecuteTransaction("ORDER", "1", 0).Msg), "(0) Done 1");
  gateway.Resume();
  EXPECT_EQ(connection->ExecuteTransaction("ORDER", "2", 0).Result, QEL_OK);
  EXPECT_THAT(system.Transactions(), SizeIs(2));
}

TEST_F(Connection, SendsTheShortestSetUpRecordThatNamesItsProviders) {
  const std::string caller = Padded("GATE", 32) + Padded("TRADER", 12);
  const std::string client = caller + Be32(0x20060054) + Padded("mail", 80) + Padded("English", 32);
  const std::string provider = Padded("Name", 32) + Padded("Algorithm", 64);
  const std::pair<std::string, std::string> cases[] = {
      {"Signs=1\nEncrypts=1\nINITVERSION=1\n", Packet(14, "hello" + caller)},
      {"Signs=1\nEncrypts=1\n", Packet(21, "hello" + client)},
      {"Signs=1\n", Packet(25, client + provider + Padded("", 96))},
      {"Encrypts=1\n", Packet(25, "hello" + client + Padded("", 96) + provider)},
  };
  for (const auto& [params, request] : cases) {
    ScriptedServer server({NoBalance(), Packet(254, TimeBlock()), LogonReply()});
    EXPECT_EQ(Connect(server.Host(), kBridge + "FEEDBACK=mail\nLanguage=english\n" + params)->ConnectionState(),
              QEL_OK);
    EXPECT_EQ(server.Requests().at(1), request);
  }
}

TEST_F(Connection, SignsABridgeTransactionOnceAlthoughItIsSentTwice) {
  const std::string setUp = Packet(254, TimeBlock());
  ScriptedServer server({NoBalance(), setUp, LogonReply(), ScriptedServer::kDrop, NoBalance(), setUp, LogonReply(),
                         Be32(0x80000000) + Be32(7) + Be32(6) + "E" + Str("ok")});
  const auto connection = Connect(server.Host(), kBridge + "Signs=1\nEncrypts=1\n");

  EXPECT_EQ(DataOf(connection->ExecuteTransaction("T", "p", 0).Msg), "ok");
  const std::vector<std::string> sent = server.Requests();
  EXPECT_THAT(sent.at(2), StartsWith(Be32(0xC0000001)));
  EXPECT_THAT(sent.at(3),
              AllOf(StartsWith(Be32(0xC0000003) + Be32(29) + Be32(28) + "E<"), EndsWith(Str("p") + Le32(0) + ">")));
  EXPECT_THAT(sent.at(6), StartsWith(Be32(0xC0000009)));
  EXPECT_EQ(sent.at(7), sent.at(3));
}

TEST_F(Connection, InClassicModeAppendsTheSignatureAndMarksEncryptionInTheLength) {
  ScriptedServer server({LogonReply(), Be32(0) + Be32(0x80000007) + Be32(6) + "E" + Str("ok"), Packet(0)});
  const auto connection = Connect(server.Host(), "Signs=1\nEncrypts=1\n");

  EXPECT_EQ(DataOf(connection->ExecuteTransaction("T", "p", 0).Msg), "ok");
  connection->Disconnect();
  EXPECT_THAT(server.Requests(),
              ElementsAre(Be32(1) + Be32(0x80000000 | 11) + Be32(10) + "E" + Le32(0x00060054) + Str("Me"),
                          AllOf(StartsWith(Be32(13) + Be32(0x80000000 | 34) + Be32(33) + "E"),
                                EndsWith(Le32(0) + Str("T") + Str("p") + "sig")),
                          Packet(10)));
}

/// A client that trusts the gateway's certificate and a server that shows it, each with a session not yet shaken hands.
class TlsProvider : public GatewayTest {
protected:
  TlsProvider() {
    std::ofstream(keyFile) << identity.key;
    client.CreateConnection(true);
    server.CreateConnection(false);
  }

  /// Each side appends to a buffer that holds a packet's header already, which must stay as it is.
  static std::string Encrypt(IEncryptProvider& side, std::string_view data) {
    return Through(&IEncryptProvider::Encrypt, side, data);
  }
  static std::string Decrypt(IEncryptProvider& side, std::string_view records) {
    return Through(&IEncryptProvider::Decrypt, side, records);
  }

  const std::string keyFile = NewFolder() / "key.pem";
  TOpenSslSessionEncryptProvider client{{.TrustAnchors = anchors}};
  TOpenSslSessionEncryptProvider server{{.CertFile = anchors, .KeyFile = keyFile}};

private:
  static std::string Through(void (IEncryptProvider::*step)(std::string_view, TQELBuffer&), IEncryptProvider& side,
                             std::string_view source) {
    std::string target = "header";
    (side.*step)(source, target);
    EXPECT_THAT(target, StartsWith("header"));
    return target.substr(6);
  }
};

/// A TLS 1.2 server that can ask the client for a new handshake, which the practice exchange never does.
class RenegotiatingServer {
public:
  RenegotiatingServer(const simulator::TlsIdentity& identity, bool resumes) {
    const auto pem = [](const std::string& text) { return BIO_new_mem_buf(text.data(), int(text.size())); };
    BIO* certificateText = pem(identity.certificate);
    BIO* keyText = pem(identity.key);
    X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    if (!resumes) {
      SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
      SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
    }
    EXPECT_EQ(SSL_CTX_use_certificate(context, certificate) + SSL_CTX_use_PrivateKey(context, key), 2);
    session.reset(SSL_new(context));
    SSL_set_bio(session.get(), BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(session.get());
    SSL_CTX_free(context);
    EVP_PKEY_free(key);
    X509_free(certificate);
    BIO_free(keyText);
    BIO_free(certificateText);
  }

  /// The plain data in the client's records; what the server answers waits in Output.
  std::string Decrypt(std::string_view records) {
    BIO_write(SSL_get_rbio(session.get()), records.data(), int(records.size()));
    std::string plain;
    char block[4096];
    for (int count; (count = SSL_read(session.get(), block, sizeof block)) > 0;) plain.append(block, count);
    EXPECT_EQ(ERR_peek_error(), 0u);
    return plain;
  }
  std::string Encrypt(std::string_view data) {
    EXPECT_EQ(SSL_write(session.get(), data.data(), int(data.size())), int(data.size()));
    return Output();
  }
  std::string Output() {
    BIO* output = SSL_get_wbio(session.get());
    std::string records(BIO_ctrl_pending(output), '\0');
    BIO_read(output, records.data(), int(records.size()));
    return records;
  }

  /// The request for a new handshake.
  std::string Renegotiate() {
    EXPECT_EQ(SSL_renegotiate(session.get()) + SSL_do_handshake(session.get()), 2);
    return Output();
  }
  bool InHandshake() const { return SSL_in_init(session.get()) != 0; }

  /// The server's goodbye, a close_notify alert. The library says it only between handshakes; during the first, before
  /// the server's keys are in use, it goes in a plain record.
  std::string Goodbye() {
    if (InHandshake()) return kPlainGoodbye;
    EXPECT_EQ(SSL_shutdown(session.get()), 0);
    return Output();
  }

private:
  std::unique_ptr<SSL, decltype(&SSL_free)> session{nullptr, SSL_free};
};

TEST_F(TlsProvider, ServesBothRolesAndRefusesStepsOutOfOrderOrDataBeforeTheHandshake) {
  EXPECT_THAT([&] { client.ClientStep(3, {}); }, ThrowsMessage<std::logic_error>(HasSubstr("client step #3 is not")));
  EXPECT_THAT([&] { server.ClientStep(0, {}); }, ThrowsMessage<std::logic_error>(HasSubstr("server step expected")));
  // Data sent before the handshake could only wait for the steps, whose packets don't carry it.
  EXPECT_THAT([&] { Encrypt(client, "early"); }, ThrowsMessage<EIdOpenSSLAPISSLError>(HasSubstr("does not accept")));

  client.ClientStep(2, server.ServerStep(1, client.ClientStep(1, server.ServerStep(0, client.ClientStep(0, {})))));
  const std::string data(100'000, 'd');
  EXPECT_EQ(Decrypt(server, Encrypt(client, data)), data);
  // Records may come cut anywhere, or several at once; the first piece holds no whole record, and the last gives more
  // text than its own size. An error that the host program left in the thread's queue changes none of that.
  ERR_raise(ERR_LIB_USER, ERR_R_PASSED_NULL_PARAMETER);
  const std::string records = Encrypt(client, data) + Encrypt(client, "and more");
  EXPECT_EQ(Decrypt(server, records.substr(0, 100)), "");
  const std::string rest = Decrypt(server, records.substr(100, 50'000)) + Decrypt(server, records.substr(50'100));
  EXPECT_EQ(rest, data + "and more");
  EXPECT_THAT(server.Subject(), HasSubstr("CN="));

  // A packet that the broken session cannot take carries nothing away, not even the alert written for the forged
  // record.
  std::string forged = Encrypt(client, "order");
  forged.back() ^= 1;
  EXPECT_THROW(Decrypt(server, forged), EIdOpenSSLAPISSLError);
  std::string packet = "header";
  EXPECT_THROW(server.Encrypt("refused", packet), EIdOpenSSLAPISSLError);
  EXPECT_EQ(packet, "header");

  client.DropConnection();
  TConnCertInfo info;
  client.GetSelfCert(info);
  EXPECT_FALSE(info.Initialized || client.ConnectionEstablished());
}

TEST_F(TlsProvider, ReportsABrokenFlightOrThePeersAlertWithItsTextRatherThanWaitForMore) {
  // The client's last flight ends with its encrypted Finished record.
  std::string flight = client.ClientStep(1, server.ServerStep(0, client.ClientStep(0, {})));
  flight.back() ^= 1;
  EXPECT_THAT([&] { server.ServerStep(1, flight); }, ThrowsMessage<EIdOpenSSLAPISSLError>(HasSubstr("bad record mac")));

  // A client that does not trust the server's certificate says so in a fatal alert.
  TOpenSslSessionEncryptProvider stranger({.TrustAnchors = NewFolder()});
  stranger.CreateConnection(true);
  server.CreateConnection(false);
  const std::string hello = server.ServerStep(0, stranger.ClientStep(0, {}));
  EXPECT_THAT([&] { stranger.ClientStep(1, hello); },
              ThrowsMessage<EIdOpenSSLAPISSLError>(HasSubstr("certificate verify failed")));
  const std::string alert = Encrypt(stranger, {});
  ASSERT_FALSE(alert.empty());
  EXPECT_THAT([&] { server.ServerStep(1, alert); }, ThrowsMessage<EIdOpenSSLAPISSLError>(HasSubstr("unknown ca")));
}

TEST_F(TlsProvider, KeepsWhatIsSentWhileTheServerRenegotiatesAndSendsItInOrderOnceTheHandshakeIsOver) {
  // A server that resumes the session answers the client's hello with its last flight at once; one that does not
  // needs a flight from the client in between.
  for (const bool resumes : {true, false}) {
    SCOPED_TRACE(resumes ? "resumed" : "full");
    RenegotiatingServer peer(identity, resumes);
    const auto answer = [&](std::string_view records) { return peer.Decrypt(records), peer.Output(); };
    client.CreateConnection(true);
    client.ClientStep(2, answer(client.ClientStep(1, answer(client.ClientStep(0, {})))));

    // The server may start a new handshake more than once.
    for (int round = 0; round < 2; ++round) {
      // The client's hello goes with its next packet, whose data waits for the end of the handshake. An error that the
      // host program left in the thread's queue does not make the wait a failure.
      EXPECT_EQ(Decrypt(client, peer.Renegotiate()), "");
      ERR_raise(ERR_LIB_USER, ERR_R_PASSED_NULL_PARAMETER);
      std::string sent = Encrypt(client, "first ");
      EXPECT_TRUE(client.ConnectionEstablished());
      // What the server sent before it saw the hello is still read.
      EXPECT_EQ(Decrypt(client, peer.Encrypt("reply")), "reply");
      std::string received = peer.Decrypt(sent);
      EXPECT_EQ(received, "");
      ASSERT_TRUE(peer.InHandshake());
      sent = Encrypt(client, "second ");
      EXPECT_EQ(Decrypt(client, peer.Output()), "");
      sent += Encrypt(client, "third ");
      received += peer.Decrypt(sent);
      EXPECT_EQ(received, resumes ? "first second third " : "");
      EXPECT_FALSE(peer.InHandshake());

      EXPECT_EQ(Decrypt(client, peer.Output()), "");
      received += peer.Decrypt(Encrypt(client, "fourth"));
      EXPECT_EQ(received, "first second third fourth");
      EXPECT_EQ(Decrypt(client, peer.Encrypt("done")), "done");
    }
  }
}

TEST_F(TlsProvider, EndsTheSessionAtThePeersGoodbyeInTheMiddleOfTheFirstHandshakeAndSaysSo) {
  const auto firstRecord = [](std::string_view flight) {
    return std::string(flight.substr(0, 5 + (uint8_t(flight[3]) << 8 | uint8_t(flight[4]))));
  };
  const auto ended =
      ThrowsMessage<EIdOpenSSLAPISSLError>(StrEq("The peer closed the TLS session in the middle of a handshake"));
  // The goodbye comes in place of the server's first flight, or after its first record, or in place of its last.
  for (const auto& [step, cut] : {std::pair{1, false}, {1, true}, {2, false}}) {
    SCOPED_TRACE(Message() << "client step " << step << (cut ? ", after the flight's first record" : ""));
    RenegotiatingServer peer(identity, false);
    client.CreateConnection(true);
    const std::string flight = (peer.Decrypt(client.ClientStep(0, {})), peer.Output());
    if (step == 2) client.ClientStep(1, flight);
    ASSERT_TRUE(peer.InHandshake());
    const std::string goodbye = (cut ? firstRecord(flight) : "") + peer.Goodbye();

    EXPECT_THAT([&] { client.ClientStep(step, goodbye); }, ended);
    EXPECT_FALSE(client.ConnectionEstablished());
    // Data sent afterwards is refused for the same reason, and its packet carries nothing away.
    std::string packet = "header";
    EXPECT_THAT([&] { client.Encrypt("order", packet); }, ended);
    EXPECT_EQ(packet, "header");
  }
}

TEST_F(TlsProvider, EndsTheSessionAtTheServersGoodbyeInTheMiddleOfANewHandshakeLosingNothingUntold) {
  const auto ended = [](const std::string& text) { return ThrowsMessage<EIdOpenSSLAPISSLError>(StrEq(text)); };
  const std::string goodbye = "The peer closed the TLS session in the middle of a handshake";
  RenegotiatingServer peer(identity, false);
  const auto answer = [&](std::string_view records) { return peer.Decrypt(records), peer.Output(); };
  const auto shakeHands = [&] {
    client.CreateConnection(true);
    client.ClientStep(2, answer(client.ClientStep(1, answer(client.ClientStep(0, {})))));
  };

  // What the server sent before its goodbye is read; the session has ended all the same.
  shakeHands();
  std::string records = peer.Encrypt("reply");
  records += peer.Renegotiate();
  EXPECT_EQ(Decrypt(client, records + peer.Goodbye()), "reply");
  std::string packet = "header";
  EXPECT_THAT([&] { client.Encrypt("order", packet); }, ended(goodbye));
  EXPECT_EQ(packet, "header");

  // A goodbye that brings nothing else ends the session at once.
  peer = RenegotiatingServer(identity, false);
  shakeHands();
  records = peer.Renegotiate();
  EXPECT_THAT([&] { Decrypt(client, records + peer.Goodbye()); }, ended(goodbye));

  // Data that waits for the end of the handshake is lost with the session: the goodbye says how much, and says it
  // once. A reply that came before it is read all the same, and the next call tells of the loss.
  for (const bool replied : {false, true}) {
    SCOPED_TRACE(replied ? "behind a reply" : "alone");
    peer = RenegotiatingServer(identity, false);
    shakeHands();
    EXPECT_EQ(Decrypt(client, peer.Renegotiate()), "");
    EXPECT_THAT(Encrypt(client, "first "), Not(IsEmpty()));
    EXPECT_EQ(Encrypt(client, "second"), "");
    records = replied ? peer.Encrypt("reply") : "";
    const auto lost = ended(goodbye + ", before 12 bytes of data could go out");
    if (replied) {
      EXPECT_EQ(Decrypt(client, records + peer.Goodbye()), "reply");
      EXPECT_THAT([&] { Encrypt(client, "third"); }, lost);
    } else {
      EXPECT_THAT([&] { Decrypt(client, records + peer.Goodbye()); }, lost);
    }
    EXPECT_THAT([&] { Encrypt(client, "third"); }, ended(goodbye));
  }
}

}  // namespace
}  // namespace test
