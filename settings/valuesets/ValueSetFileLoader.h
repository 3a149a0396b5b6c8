#pragma once

#include <optional>

#include <QPointer>

#include "settings/valuesets/ExternalValueSet.h"

namespace salvent {

/// One reading of an external set's file. Each line holds the table's columns in order, the board first, separated
/// by tabs or else by the list separator. Broker references may also come as reference, client code and account.
class TValueSetFileLoader {
public:
  TValueSetFileLoader(const TValueSetInfo& set, TVynStore& store, QObject* form, QString fileName);

  TValueSetLoadResult Load();

private:
  // The store is asked anew each time: a session may end, and its tables go, while a question is shown.
  TVynTable& Table(const QString& name) const;
  QString Caption(int column) const;
  bool Lists(const QString& table, const QString& column, const QString& value) const;

  void LoadLine(const QString& line);
  /// The line's values in the order of the table's columns.
  QStringList SplitLine(const QString& line);
  void CheckReference(bool found, const QStringList& values, int column) const;
  /// Refuses a line with a value that its column would keep otherwise than read.
  void CheckKept(const QStringList& values) const;
  void CheckBrokerRef(const QStringList& values);
  bool AcceptsUnknownClient(const QString& clientCode);

  TValueSetInfo fSet;
  TVynStore& fStore;
  QPointer<QObject> fForm;
  QString fFileName;
  int fLineNumber = 0;
  std::optional<QChar> fSeparator;
  /// Whether the file has the three-column layout; its first line with a possible number of fields decides.
  std::optional<bool> fPlvCompatibility;
  bool fAcceptUnknownClient = false;
  bool fDontAskAgain = false;
};

}  // namespace salvent
