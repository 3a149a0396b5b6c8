#include <arpa/inet.h>
#include <openssl/ssl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/SampleSystem.h"
#include "simulator/gateway/wire/Bytes.h"
#include "simulator/gateway/wire/Socket.h"

namespace simulator {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::SizeIs;
using testing::StartsWith;

const std::string kClientTime(8, '\0');

/// A reply's status and payload; status -1 when the link ended first.
using Answer = std::pair<int, std::string>;

/// Speaks the protocol without compression.
class RawClient {
public:
  explicit RawClient(const Gateway& gateway) : descriptor_(socket(AF_INET, SOCK_STREAM, 0)), socket_(descriptor_) {
    const sockaddr_in server{AF_INET, htons(gateway.Port()), {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(descriptor_, reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
  }

  static std::string Packet(int type, const std::string& body) {
    return BigEndian(type) + BigEndian(body.size()) + BigEndian(body.size()) + body;
  }

  void Send(int type, const std::string& body) { Write(Packet(type, body)); }
  void Write(std::string_view bytes) { socket_.Send(bytes); }

  Answer Receive() {
    const auto header = socket_.Receive(12);
    if (!header) return {-1, ""};
    ByteReader words(*header);
    const int status = words.BigEndianInt() & 0xFFFF;
    const auto payload = socket_.Receive(words.BigEndianInt());
    return payload ? Answer{status, *payload} : Answer{-1, ""};
  }

  Answer Ask(int type, const std::string& body = "") {
    Send(type, body);
    return Receive();
  }

  Answer LogOn(bool again = false, const std::string& password = SampleSystem::kPassword) {
    Ask(18, std::string(44, '\0'));
    return Ask(again ? 9 : 1,
               kClientTime + LittleEndian(0) + Counted(again ? "RELOGON" : "LOGON") +
                   Counted("VERSION=$00060054\nUserId=TRADER\nPassword=" + password + "\nCONNECTID={1}"));
  }

private:
  int descriptor_;
  Socket socket_;
};

std::string Buy(int sequence, const std::string& amount = "1") {
  return kClientTime + LittleEndian(0) + Counted("BUY") + Counted(amount) + LittleEndian(sequence);
}

const Answer kBought{0, "\x0a\0\0\0(0) Done 1"s};

struct GatewayTest : testing::Test {
  SampleSystem system;
  Gateway gateway{system};
  RawClient client{gateway};
};

TEST_F(GatewayTest, ServesNobodyWithoutThePassword) {
  EXPECT_EQ(client.LogOn(false, "guess"), Answer(253, "\x18\0\0\0Invalid user or password"s));
  EXPECT_EQ(client.Ask(3, Buy(0)).first, 250);
  EXPECT_EQ(RawClient(gateway).LogOn(true, "guess").first, 253);
  EXPECT_THAT(system.Transactions(), SizeIs(0));
}

TEST_F(GatewayTest, RefreshesATableFromTheCookieThatTheClientBrings) {
  system.AddRow("NEWS", "ab");
  client.LogOn();
  EXPECT_FALSE(system.LastLogon().classic);
  EXPECT_EQ(client.Ask(4,
                       "\4\0\0\0NEWS"
                       "\0\0\0\0"
                       "\1"s),
            Answer(254,
                   "\x0f\0\0\0"
                   "\1\0\0\0"
                   "\1\0\0\0"
                   "\0\2\0\0\0ab"
                   "\1\1"
                   "1"
                   "\1\0\0\0"s));

  system.AddRow("NEWS", "c");
  EXPECT_EQ(client.Ask(6,
                       "\5\0\0\0"
                       "\x09\0\0\0"
                       "\1\1"
                       "1"
                       "\xff\xff\xff\xff"s),
            Answer(254,
                   "\x12\0\0\0"
                   "\1\0\0\0"
                   "\x09\0\0\0"
                   "\1\0\0\0"
                   "\0\1\0\0\0c"
                   "\1\0\0\0"
                   "\5\0\0\0"
                   "\6\0\0\0"
                   "\1"
                   "2"s));
}

TEST_F(GatewayTest, AnswersAResentTransactionWithoutRunningItAgain) {
  client.LogOn();
  gateway.Inject(Fault::DropAfter(14));
  EXPECT_EQ(client.Ask(3, Buy(0)).first, -1);

  RawClient again(gateway);
  again.LogOn(true);
  EXPECT_EQ(again.Ask(3, Buy(0)), kBought);
  EXPECT_THAT(system.Transactions(), SizeIs(1));
  EXPECT_EQ(again.Ask(3, Buy(1)), kBought);
  EXPECT_THAT(system.Transactions(), SizeIs(2));
}

TEST_F(GatewayTest, DoesNotRunAStalledTransactionThatTheClientHasLeftBehind) {
  client.LogOn();
  gateway.Inject(Fault::Stall());
  client.Send(3, Buy(0));
  ASSERT_TRUE(gateway.WaitFor(Request::Transaction));
  RawClient again(gateway);
  again.LogOn(true);
  again.Ask(3, Buy(0));
  again.Ask(3, Buy(1));

  gateway.Resume();

  EXPECT_EQ(client.Receive().first, 245);
  EXPECT_THAT(system.Transactions(), SizeIs(2));
}

TEST_F(GatewayTest, KeepsAClassicClientsTablesAcrossALostRefresh) {
  const std::string logon = client
                                .Ask(1,
                                     "\x54\0\6\0"
                                     "\0\0\0\0"s)
                                .second;
  EXPECT_TRUE(system.LastLogon().classic) << "a classic logon names no interface, and the system must not ask for one";
  client.Ask(4, Counted("NEWS") + Counted("") + '\1');
  system.AddRow("NEWS", "c");
  const std::string refresh =
      "\0\0\0\0"
      "\x09\0\0\0"
      "\xff\xff\xff\xff"s;
  gateway.Inject(Fault::DropAfter());
  client.Ask(6, refresh);

  ByteReader time(std::string_view(logon).substr(8));
  const uint32_t millisecond = time.BigEndianInt() / 1000;
  const uint32_t second = time.BigEndianInt() % 60;
  RawClient again(gateway);
  again.Ask(9, "\x54\0\6\0"s + std::string(12, '\0') + LittleEndian(second | millisecond << 16));
  EXPECT_EQ(again.Ask(6, refresh), Answer(254,
                                          "\x12\0\0\0"
                                          "\1\0\0\0"
                                          "\x09\0\0\0"
                                          "\1\0\0\0"
                                          "\0\1\0\0\0c"s));
}

TEST_F(GatewayTest, InjectsFaultsInOrderOnTheRequestsTheyName) {
  client.LogOn();
  gateway.Inject(Fault::Refuse(Status::NotSupported, "No").On(Request::Transaction).After(1).Times(2));
  gateway.Inject(Fault::KeepAlives(1).On(Request::Transaction));
  gateway.Inject(Fault::Dribble().On(Request::Transaction));

  EXPECT_EQ(client.Ask(16).first, 0);
  EXPECT_EQ(client.Ask(3, Buy(0)), kBought);
  EXPECT_EQ(client.Ask(3, Buy(1)), Answer(248, "\2\0\0\0No"s));
  EXPECT_EQ(client.Ask(3, Buy(2)).first, 248);
  EXPECT_EQ(client.Ask(3, Buy(3)), Answer(247, ""));
  EXPECT_EQ(client.Receive(), kBought);
  EXPECT_EQ(client.Ask(3, Buy(4)), kBought);
}

TEST_F(GatewayTest, AnswersRequestsWhateverPiecesTheyArriveIn) {
  client.LogOn();
  client.Write(RawClient::Packet(3, Buy(0)) + RawClient::Packet(3, Buy(1)));
  EXPECT_EQ(client.Receive(), kBought);
  EXPECT_EQ(client.Receive(), kBought);
  for (const char byte : RawClient::Packet(3, Buy(2))) client.Write({&byte, 1});
  EXPECT_EQ(client.Receive(), kBought);

  const std::string large(40'000, '7');
  EXPECT_EQ(client.Ask(3, Buy(3, large)), Answer(0, Counted("(0) Done " + large)));
  EXPECT_EQ(client.Ask(3, Buy(4)), kBought);
  EXPECT_THAT(system.Transactions(), SizeIs(5));
}

TEST_F(GatewayTest, CallsATruncatedRequestBadAndGoesOn) {
  client.LogOn();
  for (size_t size = 0; size < Buy(0).size(); ++size) EXPECT_EQ(client.Ask(3, Buy(0).substr(0, size)).first, 245);
  EXPECT_EQ(client.Ask(3, Buy(0)), kBought);
}

TEST_F(GatewayTest, ListensOnLoopbackOnly) {
  EXPECT_THROW(Gateway(system, {.address = "0.0.0.0"}), std::invalid_argument);
}

TEST(Tls, AGeneratedIdentityStartsASessionThatRejectsGarbage) {
  EXPECT_THROW(MakeTlsCipher(TlsIdentity::Generate())->Handshake("not a TLS record"), std::runtime_error);
  EXPECT_NO_THROW(MakeTlsCipher(TlsIdentity::Generate()));
}

/// The client's end of a TLS session over memory, which trusts any server.
class TlsClient {
public:
  TlsClient() : context_(SSL_CTX_new(TLS_client_method())), session_(SSL_new(context_)) {
    SSL_set_bio(session_, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_connect_state(session_);
  }
  ~TlsClient() {
    SSL_free(session_);
    SSL_CTX_free(context_);
  }

  void ShakeHands(ICipher& server) {
    for (int flight = 0; flight < 4 && SSL_is_init_finished(session_) == 0; ++flight) {
      SSL_do_handshake(session_);
      Feed(server.Handshake(Drain()));
    }
    ASSERT_NE(SSL_is_init_finished(session_), 0);
  }

  std::string Encrypt(const std::string& data) {
    EXPECT_GT(SSL_write(session_, data.data(), static_cast<int>(data.size())), 0);
    return Drain();
  }

  /// Asks the server for a new handshake; returns the records of the request.
  std::string Renegotiate() {
    EXPECT_EQ(SSL_renegotiate(session_), 1);
    SSL_do_handshake(session_);
    return Drain();
  }

  std::string Decrypt(const std::string& records) {
    Feed(records);
    std::string data(records.size(), '\0');
    const int size = SSL_read(session_, data.data(), static_cast<int>(data.size()));
    data.resize(std::max(size, 0));
    return data;
  }

private:
  void Feed(const std::string& bytes) {
    BIO_write(SSL_get_rbio(session_), bytes.data(), static_cast<int>(bytes.size()));
  }
  std::string Drain() {
    std::string bytes(BIO_ctrl_pending(SSL_get_wbio(session_)), '\0');
    BIO_read(SSL_get_wbio(session_), bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
  }

  SSL_CTX* context_;
  SSL* session_;
};

/// Each appends to a buffer that holds a message's header already, which must stay as it is.
std::string Through(void (ICipher::*step)(std::string_view, std::string&), ICipher& cipher, std::string_view source) {
  std::string target = "header";
  (cipher.*step)(source, target);
  EXPECT_THAT(target, StartsWith("header"));
  return target.substr(6);
}

std::string Encrypt(ICipher& cipher, std::string_view data) {
  return Through(&ICipher::Encrypt, cipher, data);
}

std::string Decrypt(ICipher& cipher, std::string_view records) {
  return Through(&ICipher::Decrypt, cipher, records);
}

TEST(Tls, ReadsRecordsCutAnywhereOrSeveralAtOnce) {
  const auto server = MakeTlsCipher(TlsIdentity::Generate());
  TlsClient client;
  client.ShakeHands(*server);

  const std::string data(100'000, 'd');
  EXPECT_EQ(Decrypt(*server, client.Encrypt(data)), data);
  // The first piece holds no whole record, and the last gives more text than its own size.
  const std::string records = client.Encrypt(data) + client.Encrypt("and more");
  EXPECT_EQ(Decrypt(*server, records.substr(0, 100)), "");
  const std::string rest = Decrypt(*server, records.substr(100, 50'000)) + Decrypt(*server, records.substr(50'100));
  EXPECT_EQ(rest, data + "and more");
  EXPECT_EQ(client.Decrypt(Encrypt(*server, "done")), "done");

  std::string tampered = client.Encrypt("order");
  tampered.back() ^= 1;
  EXPECT_THROW(Decrypt(*server, tampered), std::runtime_error);
  // A reply that the broken session cannot take carries nothing away, not even the alert written for the forged record.
  std::string reply = "header";
  EXPECT_THROW(server->Encrypt("refused", reply), std::runtime_error);
  EXPECT_EQ(reply, "header");
}

/// The content type of each record, in order.
std::vector<int> RecordTypes(std::string_view records) {
  std::vector<int> types;
  while (records.size() >= 5) {
    types.push_back(static_cast<unsigned char>(records[0]));
    const size_t length = static_cast<unsigned char>(records[3]) << 8 | static_cast<unsigned char>(records[4]);
    records.remove_prefix(std::min(records.size(), 5 + length));
  }
  return types;
}

TEST(Tls, WhatTheServerWritesBetweenRepliesGoesAheadOfTheNextOne) {
  const auto server = MakeTlsCipher(TlsIdentity::Generate());
  TlsClient client;
  client.ShakeHands(*server);

  // The server turns a new handshake down with a warning, which can only travel with its next reply.
  EXPECT_EQ(Decrypt(*server, client.Renegotiate()), "");
  EXPECT_THAT(RecordTypes(Encrypt(*server, "reply")), ElementsAre(SSL3_RT_ALERT, SSL3_RT_APPLICATION_DATA));
  EXPECT_THAT(RecordTypes(Encrypt(*server, "next")), ElementsAre(SSL3_RT_APPLICATION_DATA));
}

}  // namespace
}  // namespace simulator
