#pragma once

#include <functional>

#include <QLabel>
#include <QTreeWidget>

#include "tools/viewers/RecordViewer.h"

namespace salvent {

/// Shows one row of the alert log: the alert's name and the moment it fired in the header, an urgency mark, and every
/// other column of the row as a caption and its value. There is one viewer in the program.
class TdlgViewAlert : public TdlgViewRecord {
  Q_OBJECT

public:
  explicit TdlgViewAlert(QObject* owner = nullptr);
  ~TdlgViewAlert() override;

  /// The viewer, made on first use.
  static TdlgViewAlert* Instance();
  static TdlgViewAlert* Existing();

  /// Called for a row that the user has read, after it has lost its unread mark.
  static inline std::function<void(TVynRecord& row)> OnRead;

protected:
  void UpdateContents() override;
  void MarkAsRead(TVynRecord* row) override;

private:
  QLabel* MailImage = Add<QLabel>("MailImage");
  QLabel* Alert = Add<QLabel>("Alert", "Name:");
  QLabel* Time = Add<QLabel>("Time", "Received:");
  QLabel* laAlert = Add<QLabel>("laAlert");
  QLabel* laTime = Add<QLabel>("laTime");
  QLabel* Urgency = Add<QLabel>("Urgency");
  QTreeWidget* lvAlert = Add<QTreeWidget>("lvAlert");
};

}  // namespace salvent
