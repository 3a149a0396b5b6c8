#pragma once

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QStringList>

#include "platform/DateTime.h"
#include "platform/Xml.h"
#include "store/criteria/VynParams.h"
#include "store/filters/VynFilters.h"
#include "store/model/VynPointer.h"
#include "store/views/VynViewLink.h"

namespace salvent {

/// An alert keeps its relation as the relation's name without "pr": "GT". An unknown code reads as prEQ.
TVynRelation Str2Rel(const QString& code);
QString Rel2Str(TVynRelation relation);
/// The relations that an alert may use, in the order in which they are offered.
const std::vector<TVynRelation>& AlertRelations();
/// The word for the relation in an alert's reason and in the alert manager: "greater".
QString OperatorText(TVynRelation relation);
/// Whether the column may be watched: a visible column of a number type.
bool IsAlertField(const TVynColumn* column);

/// Watches the user's alerts (rows of SYS_ALERTS) against the live rows of SECURITIES. An alert fires when its
/// condition starts to hold inside its daily window, and writes a row of SYS_ALERTLOG; it stops when the condition no
/// longer holds, and fires again the next time it holds, or on the first check of a new day. An alert that fires
/// "only once" is deleted as it fires. A condition that can't be compiled (its column is gone, a value is missing)
/// never holds.
class TAlertMonitor : public QObject {
  Q_OBJECT

public:
  explicit TAlertMonitor(QObject* owner = nullptr);
  ~TAlertMonitor() override;

  /// Null tables unbind. The columns of the alert tables are looked up by name; a missing one throws.
  void Bind(TVynTable* securities, TVynTable* alerts, TVynTable* log);
  bool Configured() const { return fAlerts && fLog && fSecurities; }
  TVynTable* Securities() const { return fSecurities; }
  TVynTable* Alerts() const { return fAlerts; }
  TVynTable* Log() const { return fLog; }
  TVynView* AlertsView() const { return fAlertsView.get(); }

  /// Checks every alert at one moment.
  void CheckAlerts(TDateTime when);
  /// Checks one alert, when it is still there.
  void CheckAlert(std::uint32_t alertID, TDateTime when);
  int CountAlerts(const QString& secBoard, const QString& secCode) const;

  /// Appends the alerts of the profile's "Alerts" element. An alert of an instrument that the session doesn't have is
  /// left out, as is one with a bad value or time; the texts say which, once each. Saving writes the elements of those
  /// left out back as they were, after the alerts.
  QStringList LoadAlerts(const TXmlNode& node);
  void SaveAlerts(const TXmlNode& node) const;

  /// Why the alert fired: "Last" greater 100.
  QString FormatAlertText(const TVynRecord& alert) const;

  /// The moment of a check that the monitor starts itself.
  std::function<TDateTime()> Clock;
  /// Runs the check later, once control is back in the event loop. Without it the check runs at once.
  std::function<void(std::function<void()>)> Post;
  /// A log row has been written for the alert, which may be deleted next.
  std::function<void(TVynRecord& logRow)> OnLogged;

private:
  struct TCondition {
    explicit TCondition(TVynTable* securities) : Filter(securities) {}
    TParamsFilter Filter;
  };

  QString LoadAlert(const TXmlNode& stored);
  void CompileAll();
  void Compile(const TVynRecord& alert);
  void AlertsChanged(const TVynEvent& event);
  void SecuritiesChanged(const TVynEvent& event);
  void RequestCheck(std::uint32_t alertID);
  TDateTime Now() const { return Clock ? Clock() : 0; }
  void Fire(TVynRecord& alert, TDateTime when);
  void Stop(TVynRecord& alert);
  TVynRecord* WriteLog(const TVynRecord& alert);

  TVynPointer<TVynTable> fSecurities;
  TVynPointer<TVynTable> fAlerts;
  TVynPointer<TVynTable> fLog;
  TVynViewPtr fAlertsView;
  TVynViewHandler fAlertsHandler;
  TVynViewHandler fSecuritiesHandler;
  /// By the alert's row id.
  std::unordered_map<std::uint32_t, std::unique_ptr<TCondition>> fConditions;
  /// The stored alerts that the last load couldn't read.
  std::vector<TXmlNode> fUnread;
  bool fChecking = false;
  /// A check of all alerts is posted for the changes of the securities so far.
  bool fSecuritiesCheckPosted = false;

  TVynColumn* cName = nullptr;
  TVynColumn* cSecBoard = nullptr;
  TVynColumn* cSecCode = nullptr;
  TVynColumn* cEnabled = nullptr;
  TVynColumn* cStartTime = nullptr;
  TVynColumn* cStopTime = nullptr;
  TVynColumn* cFireMode = nullptr;
  TVynColumn* cUrgency = nullptr;
  TVynColumn* cIsActive = nullptr;
  TVynColumn* cFireDate = nullptr;
  TVynColumn* cFireTime = nullptr;
  TVynColumn* cField = nullptr;
  TVynColumn* cRelation = nullptr;
  TVynColumn* cValue = nullptr;
  TVynColumn* cLimit = nullptr;
};

}  // namespace salvent
