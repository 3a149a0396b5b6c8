#include "tools/alerts/AlertMonitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <QPointer>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "platform/Variant.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {
namespace {

// The store's relations by name, in their order; an alert keeps the name without "pr".
constexpr std::array RelationCodes{"EQ", "NE", "GT", "GE", "LT", "LE", "CS", "NS", "EN", "NN", "EE", "BW"};

constexpr TText BadAlertValue{"Alerts", "BadAlertValue", "Alert \"%s\" on %s %s is left out: \"%s\" is not a number."};
constexpr TText BadAlertTime{"Alerts", "BadAlertTime", "Alert \"%s\" on %s %s is left out: \"%s\" is not a time."};
constexpr TText UnknownAlertSecurity{"Alerts", "UnknownAlertSecurity",
                                     "Alert \"%s\" on %s %s is left out: the session has no such instrument."};
constexpr TText LongAlertText{"Alerts", "LongAlertText", "Alert \"%s\" on %s %s is left out: \"%s\" is too long."};
constexpr TText UnknownAlertRelation{"Alerts", "UnknownAlertRelation",
                                     "Alert \"%s\" on %s %s is left out: \"%s\" is no comparison."};

/// The whole seconds since midnight: the hours of an alert are given to the second, so that a stop at 23:59:59 takes
/// in the whole of that second.
std::int64_t SecondOfDay(TDateTime value) {
  return MilliSecondsTo(DateOf(value), value) / 1000;
}

bool IsRelationCode(const QString& code) {
  return std::ranges::any_of(RelationCodes, [&](const char* known) {
    return code.compare(QLatin1StringView(known), Qt::CaseInsensitive) == 0;
  });
}

/// An empty stored time, which leaves the default.
constexpr TDateTime NoMoment = -1;

/// A stored time of day or moment; NoMoment when the text is empty, nothing when it is no time at all.
std::optional<TDateTime> StoredMoment(const QString& text) {
  const Variant stored = TextToVar(text);
  if (stored.IsNull() || stored.IsEmpty()) return NoMoment;
  try {
    const TDateTime moment = stored.ToDateTime();
    if (std::isfinite(moment) && moment >= 0) return moment;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

bool NeedsNoValue(TVynRelation relation) {
  return relation == prEN || relation == prNN;
}

/// The relation column of the alert manager shows the operator's word. The column of the relation's code and that of
/// its text, which a grid shows in its place, read the code from the row.
class TRelationFormatter : public IVynFormat {
public:
  explicit TRelationFormatter(TVynColumn* code) : fCode(code) {}

  QString Format(const TVynColumn*, const TVynRecord* row, const Variant& value) override {
    const Variant stored = row && fCode ? row->GetDataC(fCode) : value;
    const QString code = stored.IsNull() || stored.IsEmpty() ? QString() : stored.ToString().trimmed();
    return code.isEmpty() ? QString() : OperatorText(Str2Rel(code));
  }

private:
  TVynPointer<TVynColumn> fCode;
};

/// The field column shows the caption of the instrument's column that it names.
class TFieldNameFormatter : public IVynFormat {
public:
  explicit TFieldNameFormatter(TVynTable* securities) : fSecurities(securities) {}

  QString Format(const TVynColumn*, const TVynRecord*, const Variant& value) override {
    const QString name = value.IsNull() || value.IsEmpty() ? QString() : value.ToString().trimmed();
    const TVynColumn* column = name.isEmpty() || !fSecurities ? nullptr : fSecurities->Columns().Find(name);
    return column ? column->DisplayLabel() : QString();
  }

private:
  TVynPointer<TVynTable> fSecurities;
};

}  // namespace

TVynRelation Str2Rel(const QString& code) {
  for (std::size_t index = 0; index < RelationCodes.size(); ++index) {
    if (code.compare(QLatin1StringView(RelationCodes[index]), Qt::CaseInsensitive) == 0)
      return static_cast<TVynRelation>(index);
  }
  return prEQ;
}

QString Rel2Str(TVynRelation relation) {
  return RelationCodes.at(static_cast<std::size_t>(relation));
}

const std::vector<TVynRelation>& AlertRelations() {
  static const std::vector<TVynRelation> relations{prEQ, prNE, prGT, prGE, prLT, prLE, prEN, prNN, prBW};
  return relations;
}

QString OperatorText(TVynRelation relation) {
  switch (relation) {
    case prEQ: return Translate("FilterEditor", "OperatorEQ", "equal");
    case prNE: return Translate("FilterEditor", "OperatorNE", "not equal");
    case prGT: return Translate("FilterEditor", "OperatorGT", "greater");
    case prGE: return Translate("FilterEditor", "OperatorGE", "greater or equal");
    case prLT: return Translate("FilterEditor", "OperatorLT", "less");
    case prLE: return Translate("FilterEditor", "OperatorLE", "less or equal");
    case prEN: return Translate("FilterEditor", "OperatorEN", "is null");
    case prNN: return Translate("FilterEditor", "OperatorNN", "not null");
    case prBW: return Translate("FilterEditor", "OperatorBW", "between");
    default: return RelationName(relation);
  }
}

bool IsAlertField(const TVynColumn* column) {
  if (!column || !column->Visible()) return false;
  switch (column->DataType()) {
    case TVynDataType::dtShort:
    case TVynDataType::dtSmall:
    case TVynDataType::dtInteger:
    case TVynDataType::dtInt64:
    case TVynDataType::dtByte:
    case TVynDataType::dtWord:
    case TVynDataType::dtCardinal:
    case TVynDataType::dtUInt64:
    case TVynDataType::dtDouble:
    case TVynDataType::dtCurrency:
    case TVynDataType::dtFixed: return true;
    default: return false;
  }
}

TAlertMonitor::TAlertMonitor(QObject* owner) : QObject(owner) {
  fAlertsHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { AlertsChanged(event); };
  fSecuritiesHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { SecuritiesChanged(event); };
  fSecuritiesHandler.SetCall(ctAlways);
}

TAlertMonitor::~TAlertMonitor() {
  Bind(nullptr, nullptr, nullptr);
}

void TAlertMonitor::Bind(TVynTable* securities, TVynTable* alerts, TVynTable* log) {
  fAlertsHandler.SetView(nullptr);
  fSecuritiesHandler.SetView(nullptr);
  fConditions.clear();
  fAlertsView = {};
  fSecurities = securities;
  fAlerts = alerts;
  fLog = log;
  if (!Configured()) return;

  const TVynColumnList& columns = alerts->Columns();
  cName = columns.GetName("NAME");
  cSecBoard = columns.GetName("SECBOARD");
  cSecCode = columns.GetName("SECCODE");
  cEnabled = columns.GetName("ENABLED");
  cStartTime = columns.GetName("STARTTIME");
  cStopTime = columns.GetName("STOPTIME");
  cFireMode = columns.GetName("FIREMODE");
  cUrgency = columns.GetName("URGENCY");
  cIsActive = columns.GetName("ISACTIVE");
  cFireDate = columns.GetName("FIREDATE");
  cFireTime = columns.GetName("FIRETIME");
  cField = columns.GetName("FIELD");
  cRelation = columns.GetName("RELATION");
  cValue = columns.GetName("VALUE");
  cLimit = columns.GetName("LIMIT");
  const auto relations = std::make_shared<TRelationFormatter>(cRelation);
  cRelation->SetFormatter(relations);
  if (TVynColumn* text = columns.Find("RELATION.TEXT")) text->SetFormatter(relations);
  cField->SetFormatter(std::make_shared<TFieldNameFormatter>(securities));

  fAlertsView = alerts->Select({}, {}, {}, true);
  fAlertsHandler.SetView(fAlertsView.get());
  fSecuritiesHandler.SetView(securities->GetDefaultView());
  CompileAll();
}

void TAlertMonitor::CompileAll() {
  fConditions.clear();
  if (!fAlertsView) return;
  for (const TVynRecord* alert : fAlertsView->Records()) Compile(*alert);
}

void TAlertMonitor::Compile(const TVynRecord& alert) {
  auto condition = std::make_unique<TCondition>(fSecurities.get());
  const QString field = alert.AsString(cField).trimmed();
  const TVynRelation relation = Str2Rel(alert.AsString(cRelation).trimmed());
  const Variant value = alert.GetDataC(cValue);
  const Variant limit = alert.GetDataC(cLimit);
  const bool valued = !value.IsNull() && !value.IsEmpty();
  const bool bounded = relation != prBW || (!limit.IsNull() && !limit.IsEmpty());
  const TVynColumn* column = field.isEmpty() ? nullptr : fSecurities->Columns().Find(field);
  // Without its column or a value that it needs, the condition stays without tests and so never holds.
  if (column && (valued || NeedsNoValue(relation)) && bounded) {
    TVynParams params;
    TVynParam& criterion = params.Put(field, NeedsNoValue(relation) ? Variant(TNull{}) : value);
    criterion.SetRelation(relation);
    if (relation == prBW) criterion.SetAddon(limit);
    try {
      condition->Filter.Setup(params);
    } catch (const std::exception&) {
      condition->Filter.Clear();
    }
  }
  fConditions[alert.RowID()] = std::move(condition);
}

void TAlertMonitor::AlertsChanged(const TVynEvent& event) {
  switch (event.Reason) {
    case evStatusChange:
      CompileAll();
      if (!fChecking) RequestCheck(0);
      break;
    case evRecordInsert:
    case evRecordUpdate:
      // Firing and stopping change only the alert's state, never its condition.
      if (!event.Origin || fChecking) break;
      Compile(*event.Origin);
      if (!fChecking) RequestCheck(event.Origin->RowID());
      break;
    case evRecordDelete:
      if (event.Origin) fConditions.erase(event.Origin->RowID());
      break;
    default: break;
  }
}

void TAlertMonitor::SecuritiesChanged(const TVynEvent& event) {
  if (event.Reason != evRecordInsert && event.Reason != evRecordDelete && event.Reason != evRecordUpdate) return;
  if (!Post) return CheckAlerts(Now());
  // A refresh changes many rows at once: one check after them all sees what each would have.
  if (std::exchange(fSecuritiesCheckPosted, true)) return;
  Post([self = QPointer(this)] {
    if (!self) return;
    self->fSecuritiesCheckPosted = false;
    self->CheckAlerts(self->Now());
  });
}

void TAlertMonitor::RequestCheck(std::uint32_t alertID) {
  const auto check = [self = QPointer(this), alertID] {
    if (!self) return;
    if (alertID == 0) {
      self->CheckAlerts(self->Now());
    } else {
      self->CheckAlert(alertID, self->Now());
    }
  };
  if (Post) {
    Post(check);
  } else {
    check();
  }
}

void TAlertMonitor::CheckAlerts(TDateTime when) {
  if (!Configured() || !fAlertsView) return;
  // An alert that fires only once leaves the view during the pass.
  std::vector<std::uint32_t> ids;
  ids.reserve(fAlertsView->Records().Count());
  for (const TVynRecord* alert : fAlertsView->Records()) ids.push_back(alert->RowID());
  for (const std::uint32_t id : ids) CheckAlert(id, when);
}

void TAlertMonitor::CheckAlert(std::uint32_t alertID, TDateTime when) {
  if (!Configured() || !fAlertsView) return;
  TVynRecord* alert = fAlerts->Records().FindRowID(alertID);
  const auto condition = fConditions.find(alertID);
  if (!alert || condition == fConditions.end()) return;

  const QScopedValueRollback checking(fChecking, true);
  const bool fired =
      alert->AsChar(cIsActive) == u'Y' && !alert->GetIsNullC(cFireDate) && alert->AsDate(cFireDate) == DateOf(when);
  const TVynRecord* security = fSecurities->Records().Find({alert->GetDataC(cSecBoard), alert->GetDataC(cSecCode)});
  const std::int64_t second = SecondOfDay(when);
  bool holds = security && alert->AsChar(cEnabled) == u'Y';
  if (holds && !alert->GetIsNullC(cStartTime)) holds = SecondOfDay(alert->AsTime(cStartTime)) <= second;
  if (holds && !alert->GetIsNullC(cStopTime)) holds = SecondOfDay(alert->AsTime(cStopTime)) >= second;
  holds = holds && condition->second->Filter.Active() && condition->second->Filter.Match(security);
  if (holds == fired) return;
  if (holds) {
    Fire(*alert, when);
  } else {
    Stop(*alert);
  }
}

void TAlertMonitor::Fire(TVynRecord& alert, TDateTime when) {
  alert.Modify([&] {
    alert.SetDataC(cIsActive, QString("Y"));
    alert.SetDataC(cFireDate, Variant::Date(DateOf(when)));
    alert.SetDataC(cFireTime, Variant::Date(TimeOf(when)));
  });
  alert.SetRowFlags(alert.RowFlags() + TVynRecordFlag::rfHighlight);
  const std::uint32_t id = alert.RowID();
  const bool once = alert.AsChar(cFireMode) == u'1';
  TVynRecord* logRow = WriteLog(alert);
  if (logRow && OnLogged) OnLogged(*logRow);
  // Whoever heard of the log row may have deleted the alert.
  if (TVynRecord* kept = fAlerts->Records().FindRowID(id); kept && once) kept->Delete();
}

void TAlertMonitor::Stop(TVynRecord& alert) {
  alert.Modify([&] {
    alert.SetDataC(cIsActive, QString("N"));
    alert.SetNullC(cFireDate);
    alert.SetNullC(cFireTime);
  });
  alert.SetRowFlags(alert.RowFlags() - TVynRecordFlag::rfHighlight);
}

TVynRecord* TAlertMonitor::WriteLog(const TVynRecord& alert) {
  std::unique_ptr<TVynRecord> row = fLog->NewRow();
  row->SetDataN("ALERT", static_cast<std::int64_t>(alert.RowID()));
  row->SetDataN("SECBOARD", alert.GetDataC(cSecBoard));
  row->SetDataN("SECCODE", alert.GetDataC(cSecCode));
  row->SetDataN("URGENCY", alert.GetDataC(cUrgency));
  row->SetDataN("NAME", alert.GetDataC(cName));
  row->SetDataN("TIME", Variant::Date(TimeOf(Now())));
  row->SetDataN("TEXT", FormatAlertText(alert));
  row->SetRowFlags(row->RowFlags() + TVynRecordFlag::rfHighlight);
  return fLog->Records().Add(std::move(row));
}

QString TAlertMonitor::FormatAlertText(const TVynRecord& alert) const {
  const TVynRelation relation = Str2Rel(alert.AsString(cRelation).trimmed());
  QString text = QString("\"%1\" %2 %3").arg(alert.Format(cField), alert.Format(cRelation), alert.Format(cValue));
  if (relation == prBW)
    text += QString("%1 %2").arg(Translate("Alerts", "BetweenSuffix", " and "), alert.Format(cLimit));
  return text;
}

int TAlertMonitor::CountAlerts(const QString& secBoard, const QString& secCode) const {
  if (!Configured()) return 0;
  int count = 0;
  for (const TVynRecord* alert : fAlerts->Records()) {
    if (alert->AsString(cSecBoard).trimmed() == secBoard && alert->AsString(cSecCode).trimmed() == secCode) ++count;
  }
  return count;
}

QStringList TAlertMonitor::LoadAlerts(const TXmlNode& node) {
  QStringList problems;
  fUnread.clear();
  if (!node || !Configured()) return problems;
  for (const TXmlNode& stored : node.Children("alert")) {
    // What can't be read now is written back as it was, so that nothing the user set up is lost.
    if (const QString problem = LoadAlert(stored); !problem.isNull()) {
      fUnread.push_back(stored.Clone());
      problems << problem;
    }
  }
  return problems;
}

/// Adds the alert, or returns why it can't be read; the texts name the alert and what is wrong in it.
QString TAlertMonitor::LoadAlert(const TXmlNode& stored) {
  const QString name = stored.GetAttr("name");
  const QString board = stored.GetAttr("board");
  const QString code = stored.GetAttr("security");
  if (!fSecurities->Records().Find({board, code})) return UnknownAlertSecurity(name, board, code);

  std::optional<TFixed> value;
  std::optional<TFixed> limit;
  for (const auto& [attribute, target] : {std::pair{"value", &value}, std::pair{"limit", &limit}}) {
    if (!stored.HasAttr(attribute)) continue;
    // A stored number is written without grouping: "2,5" was typed by hand, and is no 25.
    const QString text = stored.GetAttr(attribute);
    TFixed number;
    if (text.contains(TFormatSettings::Invariant().ThousandSeparator) ||
        !TryStrToFixed(text, number, TFormatSettings::Invariant()))
      return BadAlertValue(name, board, code, text);
    *target = number;
  }
  std::optional<TDateTime> start = 0;
  std::optional<TDateTime> stop = EncodeTime(23, 59, 59);
  std::optional<TDateTime> last;
  for (const auto& [attribute, target] :
       {std::pair{"start", &start}, std::pair{"stop", &stop}, std::pair{"last", &last}}) {
    if (!stored.HasAttr(attribute)) continue;
    const QString text = stored.GetAttr(attribute);
    const std::optional<TDateTime> moment = StoredMoment(text);
    if (!moment) return BadAlertTime(name, board, code, text);
    if (*moment != NoMoment) *target = *moment;
  }

  // The table would refuse a longer text, and with it every alert after this one.
  const auto cut = [](const QString& text, int length) {
    return text.size() > length ? text.left(length) + u'…' : text;
  };
  for (const auto& [attribute, column] :
       {std::pair{"name", cName}, std::pair{"mode", cFireMode}, std::pair{"urgency", cUrgency},
        std::pair{"field", cField}, std::pair{"relation", cRelation}}) {
    const QString text = stored.GetAttr(attribute);
    if (column->Length() > 0 && Variant(text).ToAnsi().size() > column->Length()) {
      return LongAlertText(cut(name, cName->Length()), board, code, cut(text, column->Length()));
    }
  }
  // An alert that compares by a code that this terminal doesn't know would fire as no one set it up to.
  if (const QString relation = stored.GetAttr("relation").trimmed(); !relation.isEmpty() && !IsRelationCode(relation)) {
    return UnknownAlertRelation(name, board, code, relation);
  }

  std::unique_ptr<TVynRecord> row = fAlerts->NewRow();
  row->SetDataC(cName, name);
  row->SetDataC(cSecBoard, board);
  row->SetDataC(cSecCode, code);
  row->SetDataC(cEnabled, QString(stored.GetBoolAttr("enabled", false) ? "Y" : "N"));
  row->SetDataC(cStartTime, Variant::Date(TimeOf(*start)));
  row->SetDataC(cStopTime, Variant::Date(TimeOf(*stop)));
  row->SetDataC(cFireMode, stored.GetAttr("mode", " "));
  row->SetDataC(cUrgency, stored.GetAttr("urgency", " "));
  row->SetDataC(cField, stored.GetAttr("field"));
  row->SetDataC(cRelation, stored.GetAttr("relation"));
  if (value) row->SetDataC(cValue, *value);
  if (limit) row->SetDataC(cLimit, *limit);
  if (stored.HasAttr("active")) {
    row->SetDataC(cIsActive, QString(stored.GetBoolAttr("active") ? "Y" : "N"));
    if (last) {
      row->SetDataC(cFireDate, Variant::Date(DateOf(*last)));
      row->SetDataC(cFireTime, Variant::Date(TimeOf(*last)));
    }
    row->SetRowFlags(row->RowFlags() + TVynRecordFlag::rfHighlight);
  }
  fAlerts->Records().Add(std::move(row));
  return {};
}

void TAlertMonitor::SaveAlerts(const TXmlNode& node) const {
  if (!node || !fAlertsView) return;
  for (const TVynRecord* alert : fAlertsView->Records()) {
    const TXmlNode stored = node.AppendElement("alert");
    stored.SetAttr("name", alert->AsString(cName));
    stored.SetAttr("board", alert->AsString(cSecBoard));
    stored.SetAttr("security", alert->AsString(cSecCode));
    stored.SetBoolAttr("enabled", alert->AsChar(cEnabled) == u'Y');
    stored.SetAttr("start", VarToText(alert->GetDataC(cStartTime)));
    stored.SetAttr("stop", VarToText(alert->GetDataC(cStopTime)));
    stored.SetAttr("mode", alert->AsString(cFireMode));
    stored.SetAttr("urgency", alert->AsString(cUrgency));
    stored.SetAttr("field", alert->AsString(cField));
    stored.SetAttr("relation", alert->AsString(cRelation));
    if (!alert->GetIsNullC(cValue))
      stored.SetAttr("value", FixedToStr(alert->AsFixed(cValue), TFormatSettings::Invariant()));
    if (!alert->GetIsNullC(cLimit))
      stored.SetAttr("limit", FixedToStr(alert->AsFixed(cLimit), TFormatSettings::Invariant()));
    if (alert->AsChar(cIsActive) == u'Y') {
      stored.SetBoolAttr("active", true);
      const TDateTime last = alert->AsDate(cFireDate) + TimeOf(alert->AsTime(cFireTime));
      stored.SetAttr("last", VarToText(Variant::Date(last)));
    }
  }
  for (const TXmlNode& unread : fUnread) node.AppendChild(unread.Clone());
}

}  // namespace salvent
