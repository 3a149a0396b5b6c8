#include "libvandrel/exports/Call.h"

using namespace vandrel;

namespace {

/// The description begins with the interface's name.
void LearnIfaceName(TCookieList& cookies, std::string_view description) {
  const size_t length = Load<uint32_t>(description);
  if (cookies.IfaceName().empty() && sizeof(uint32_t) + length <= description.size()) {
    cookies.SetIfaceName(description.substr(sizeof(uint32_t), length));
  }
}

TAnswer GetStructure(TConnection& connection, int version) {
  TOutStream& body = connection.NewBody();
  if (version > 1) body.WriteInt(version);
  const TAnswer answer =
      connection.RequestData(version > 1 ? TRequestType::StructureEx : TRequestType::Structure,
                             {{TReplyStatus::Data, QEL_OK},
                              {TReplyStatus::NotSupported, QEL_NOTSUPPORTED},
                              {TReplyStatus::Unknown, version > 0 ? QEL_NOTSUPPORTED : QEL_TSERROR}});
  if (answer.Result == QEL_OK) LearnIfaceName(connection.Cookies(), DataOf(answer.Msg));
  return answer;
}

TAnswer GetExtData(TConnection& connection, std::string_view dataSet, std::string_view file, unsigned offset,
                   unsigned size) {
  const bool isRange = offset != 0 || size != 0;
  TOutStream& body = connection.NewBody();
  body.WriteStr(dataSet);
  body.WriteStr(file);
  if (isRange) {
    body.WriteInt(offset);
    body.WriteInt(size);
  }
  TAnswer answer = connection.KelmaExecute(isRange ? TRequestType::ExtDataRange : TRequestType::ExtData,
                                           {{TReplyStatus::Ok, QEL_OK},
                                            {TReplyStatus::BadData, QEL_CRITICAL},
                                            {TReplyStatus::NotSupported, QEL_NOTSUPPORTED},
                                            {TReplyStatus::Data, QEL_TSREJECTED}});
  if (answer.Result == QEL_OK && !answer.Msg) answer.Msg = connection.Reply().StoreReplyStr({});
  return answer;
}

TAnswer GetServInfo(TConnection& connection) {
  connection.NewBody();
  const TAnswer answer = connection.SendPacket(TRequestType::ServerInfo);
  if (answer.Result != QEL_OK) return answer;
  if (connection.Reply().Status != TReplyStatus::Ok) return {QEL_NOTSUPPORTED, answer.Msg};
  if (DataOf(answer.Msg).size() < sizeof(TQELServInfo)) return {QEL_CRITICAL};
  connection.SetSessionID(Load<TQELServInfo>(DataOf(answer.Msg)).Session_Id);
  return answer;
}

}  // namespace

TQELResult QELStructure(int Idx, TQELMsg** Msg) {
  return QELStructureEx(Idx, 0, Msg);
}

TQELResult QELStructure2(int Idx, TQELMsg** Msg) {
  return QELStructureEx(Idx, 2, Msg);
}

TQELResult QELStructureEx(int Idx, int Version, TQELMsg** Msg) {
  if (!Msg) return QEL_INVALIDARG;
  *Msg = nullptr;
  return WithConnection("QELStructure", Idx, [&](const TCall& call) {
    call.Log.Log(LogCalls, "--> vandrel.QELStructure(%d)", Version);
    const TAnswer answer = call.IfConnected([&] { return GetStructure(call.Connection, Version); });
    *Msg = answer.Msg;
    if (answer.Result == QEL_OK) {
      call.Log.Log(LogCalls, "<-- vandrel.QELStructure(%d): Msg(DataLen: %d; IfaceName: '%s')", Version,
                   answer.Msg->DataLen, call.Connection.Cookies().IfaceName());
    } else {
      call.LogError(Format("<-- vandrel.QELStructure(%d)", Version), answer);
    }
    return answer.Result;
  });
}

TQELResult QELGetExtData(int Idx, const char* DataSetName, const char* ExtFileName, TQELMsg** Msg) {
  return QELGetExtDataRange(Idx, DataSetName, ExtFileName, 0, 0, Msg);
}

TQELResult QELGetExtDataRange(int Idx, const char* DataSetName, const char* ExtFileName, unsigned DataOffset,
                              unsigned DataSize, TQELMsg** Msg) {
  const auto dataSet = NameArg(DataSetName);
  const auto file = NameArg(ExtFileName);
  if (!Msg || !dataSet || !file) return QEL_INVALIDARG;
  *Msg = nullptr;
  return WithConnection("QELGetExtData", Idx, [&](const TCall& call) {
    const std::string arguments = Format("'%s', '%s', ofs=%u, size=%u", *dataSet, *file, DataOffset, DataSize);
    call.Log.Log(LogCalls, "--> vandrel.QELGetExtData(%s)", arguments);
    const TAnswer answer =
        call.IfConnected([&] { return GetExtData(call.Connection, *dataSet, *file, DataOffset, DataSize); });
    *Msg = answer.Msg;
    if (answer.Result == QEL_OK) {
      call.Log.Log(LogCalls, "<-- vandrel.QELGetExtData(): Msg(DataLen: %d)", answer.Msg->DataLen);
    } else {
      call.LogError("QELGetExtData", arguments, answer);
    }
    return answer.Result;
  });
}

TQELResult QELGetServInfo(int Idx, unsigned char** ServInfo, int* Len) {
  if (!ServInfo || !Len) return QEL_INVALIDARG;
  *ServInfo = nullptr;
  *Len = 0;
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    call.Log.Log(LogCalls, "--> vandrel.QELGetServInfo()");
    const TAnswer answer = call.IfConnected([&] { return GetServInfo(call.Connection); });
    if (answer.Result == QEL_OK) {
      *ServInfo = reinterpret_cast<unsigned char*>(answer.Msg + 1);
      *Len = static_cast<int>(answer.Msg->DataLen);
      call.Log.Log(LogCalls, "<-- vandrel.QELGetServInfo(): Len = %d", *Len);
    } else {
      call.LogError("<-- vandrel.QELGetServInfo()", answer);
    }
    return answer.Result;
  });
}
