#include "engine/jobs/ConnectJob.h"

#include <QRegularExpression>

#include "foundation/utils/Utils.h"
#include "platform/CodePages.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {

TKelmaConnectJob::TKelmaConnectJob(QStringList params, TVandrelDllType dllKind, int systemIndex, bool isMaster)
    : TKelmaJob(kjtConnect), ConnectParams(std::move(params)), DllKind(dllKind), IsMaster(isMaster) {
  SystemIndex = systemIndex;
}

void TKelmaConnectJob::ReadLogonReply(const TQELTransReply& reply) {
  const auto value = [&](const char* name) { return FromAnsi(reply.GetParam(name, "")); };
  FirmID = TrimRight(value("FI"));
  Language = First(value("LN"));
  UserType = StrToIntDef(value("UT"), 0);
  FirmType = StrToIntDef(value("FT"), 0);
  UserRole = TrimRight(value("UR"));
  PwdExpIn = StrToIntDef(value("EXP"), -1);
  MsgSetNo = StrToIntDef(value("MS"), 0);
  IfaceID = value("IFC");
}

bool TKelmaConnectJob::GetFirmIdFromLogon() {
  static constexpr std::pair<QStringView, char16_t> Keywords[] = {
      {u"firm:", u'E'}, {u"фирма:", u'R'}, {u"фірма:", u'U'}};

  FirmID.clear();
  Language = u'E';
  if (!ErrorMsg.contains("(206)")) return false;
  for (const auto& [keyword, language] : Keywords) {
    const qsizetype position = LowerCase(ErrorMsg).indexOf(keyword);
    if (position < 0) continue;
    Language = language;
    FirmID = QRegularExpression("[0-9A-Z_]+").match(ErrorMsg, position + keyword.size()).captured();
    break;
  }
  return !FirmID.isEmpty();
}

}  // namespace salvent
