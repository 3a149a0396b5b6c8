#include "libvandrel/connection/SecureSetup.h"

#include <utility>

namespace vandrel {
namespace {

struct ESetupRefused : std::runtime_error {
  explicit ESetupRefused(const TReply& reply) : runtime_error(reply.Text()), Status(reply.Status) {}

  TReplyStatus Status;
};

TInitStruct4 SetupRecord(const TConnectionContext& context) {
  const auto& [signing, encrypt] = context.Providers;
  const auto revision = static_cast<uint32_t>(signing ? signing->Revision() : encrypt->Revision());
  TInitStruct4 record{};
  record.Client.Caller = context.Params.Caller();
  record.Client.ProtoVer = EBSwap(revision << 28 | ProtocolVersion);
  StrToBuffer(context.Params.Feedback, record.Client.Feedback);
  StrToBuffer(context.Texts.Language(), record.Client.Language);
  if (signing) {
    StrToBuffer(signing->Name(), record.SigningProvider);
    StrToBuffer(signing->Algorithm(), record.SigningAlgorithm);
  }
  if (encrypt) {
    StrToBuffer(encrypt->Name(), record.EncryptProvider);
    StrToBuffer(encrypt->Algorithm(), record.EncryptAlgorithm);
  }
  return record;
}

/// The type of the first request, and how much of the set-up record it carries.
std::pair<TRequestType, size_t> FirstRequest(const TConnectionContext& context) {
  const auto& [signing, encrypt] = context.Providers;
  const bool assumedByServer = signing && signing->IsDefault() && encrypt && encrypt->IsDefault();
  if (!assumedByServer) return {TRequestType::Init4, sizeof(TInitStruct4)};
  if (context.Params.OldInit1Version) return {TRequestType::Init1, sizeof(TInitStruct)};
  return {TRequestType::Init3, sizeof(TInitStruct3)};
}

std::string Send(TConnectionContext& context, TChannel& channel, TRequestType type, std::string_view data) {
  TOutStream body;
  body.Write(data);
  TRequest request{type, body, {.Encryption = false}};
  TReply reply;
  if (channel.Exchange(request, channel.Timings().NetworkTime(), reply) != QEL_OK) {
    throw std::runtime_error(context.Texts.Localize("vandrel_BeforeInit") + '\n' + channel.IOErrorMsg());
  }
  if (reply.Status != TReplyStatus::Data) throw ESetupRefused(reply);
  return std::move(reply.Data);
}

/// Sends the first handshake message with the set-up record, and returns the answer without the server's time.
std::string Introduce(TConnectionContext& context, TChannel& channel, std::string message) {
  channel.DiscardUnaskedData();
  const auto [type, recordSize] = FirstRequest(context);
  message += BytesOf(SetupRecord(context)).substr(0, recordSize);
  std::string answer = Send(context, channel, type, message);

  if (answer.size() < TServerTime::BlockSize) throw std::runtime_error(context.Texts.Localize("vandrel_NoServerTime"));
  const size_t timeOffset = answer.size() - TServerTime::BlockSize;
  channel.SynchronizeTime(channel.ReadServerTime(std::string_view(answer).substr(timeOffset)).Precise);
  answer.resize(timeOffset);
  return answer;
}

void Handshake(TConnectionContext& context, TChannel& channel, IEncryptProvider& provider) {
  provider.CreateConnection(/*clientMode=*/true);
  const int stepCount = provider.ClientStepCount();
  if (stepCount < 2 || stepCount > 3) {
    throw std::runtime_error(
        Format("EncryptProvider \"%s\" requires %d steps to establish secure connection with server", provider.Name(),
               stepCount));
  }
  const TQELBuffer second = provider.ClientStep(1, Introduce(context, channel, provider.ClientStep(0, {})));
  if (stepCount == 3) provider.ClientStep(2, Send(context, channel, TRequestType::InitStep2, second));
}

}  // namespace

std::optional<TSetupFailure> InitSecureConnection(TConnectionContext& context, TChannel& channel) try {
  if (!context.Params.IsBridge() || !context.SecureConnection()) return std::nullopt;
  if (context.Providers.Encrypt) {
    Handshake(context, channel, *context.Providers.Encrypt);
  } else {
    Introduce(context, channel, {});
  }
  return std::nullopt;
} catch (const ESetupRefused& refusal) {
  return TSetupFailure{refusal.Status, refusal.what()};
} catch (const std::exception& error) {
  TSetupFailure failure;
  context.DescribeError(error, failure.Text, failure.Details);
  return failure;
}

}  // namespace vandrel
