#include "engine/tables/QELTables.h"

#include <algorithm>
#include <vector>

#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "store/criteria/VynParams.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {

double TCurrencyTable::GetRate(const TVynRecord* row) const {
  const double rate = row ? row->AsDouble(cCrossRate) : 0;
  return rate > 0 ? rate / std::max(row->AsDouble(cQuantity), 1.0) : 1;
}

TDateTime TSysTimeTable::GetTime(const TVynRecord* row, const TVynColumn* time, const TVynColumn* microseconds) {
  return row && time ? row->AsTime(time) + row->AsDouble(microseconds) / 1000 / MSecsPerDay : 0;
}

bool TUsersTable::IsSMAUser(const TVynRecord* row) const {
  const auto isSet = [=](const TVynColumn* column) { return column && !row->GetIsNullC(column); };
  return row && (isSet(cMasterUser1) || isSet(cMasterUser2));
}

bool TUsersTable::WorksUnder(const QString& userId, const QString& master) const {
  const TVynRecord* row = FindUser(userId.trimmed());
  const auto isMaster = [&](const TVynColumn* column) {
    return column && !row->GetIsNullC(column) && SameText(row->AsString(column).trimmed(), master.trimmed());
  };
  return row && !master.trimmed().isEmpty() && (isMaster(cMasterUser1) || isMaster(cMasterUser2));
}

bool TUsersTable::CodMonitorActivated(const TVynRecord* row) const {
  if (!row) return false;
  if (row->AsChar(cCODMode) == u'Y' || row->AsChar(cMasterUserFlag) == u'Y') return true;
  const QChar subscription = row->AsChar(cCODModeSubscr);
  return cCODModeSubscr && (subscription == u'C' || subscription == u'W' || subscription.isNull());
}

TTradeTimeTable::TTradeTimeTable(TVynStore& store, TVynTableAttributeOption option)
    : TNamedTableHelper(store, "TRADETIME", option) {
  if (!cConfirmation) return;
  UnconfirmedView = Table()->Select(
      "TIME", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = IsEventUnconfirmed(row); });
}

void TTradeTimeTable::PrepareEventTime(TVynParams& params) {
  const Variant time = params.Get("TIME");
  const bool isZero = VarAssigned(time) && !time.IsString() && time.ToDouble() == 0;
  if (isZero && First(params.Get("CONFIRMATION")) == u'Y') params.Put("TIME", "U");
}

void TTradeTimeTable::UpdateLifeTime() const {
  if (!Exists() || !UnconfirmedView || UnconfirmedView->Records().Count() == 0) return;
  const TVynLoadScope frozen(*Table());
  // Taken first: a row that is posted may move in the view.
  const std::vector<TVynRecord*> events(UnconfirmedView->Records().begin(), UnconfirmedView->Records().end());
  for (TVynRecord* event : events) {
    event->Edit();
    event->Post();
  }
}

TDateTime TTradeTimeTable::GetEventLifeTime(TDateTime current, const TVynRecord* row) const {
  if (!row) return 0;
  const TDateTime now = WithoutMilliseconds(TimeOf(current));
  const TDateTime at = row->AsTime(cTime);
  return MilliSecondsTo(now, at) > 0 ? at - now : 0;
}

TVynRecord* TTradeTimeTable::FindEvent(QChar type, QChar status) const {
  if (!Exists()) return nullptr;
  const TVynView* view = Table()->GetDefaultView();
  const int index = view->Find({type, status}, cType->Name() + ",STATUS");
  return index < 0 ? nullptr : view->Records()[index];
}

QChar TSettleCodesTable::CharOf(const Variant& settleCode, const TVynColumn* column) const {
  const TVynRecord* row = Find(settleCode);
  return row ? row->AsChar(column) : QChar();
}

}  // namespace salvent
