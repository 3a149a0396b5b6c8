#pragma once

#include <vector>

#include <QStringList>

#include "engine/model/KelmaMessage.h"

namespace salvent {

/// A foreign key that can be made only when all tables exist.
struct TPendingForeignKey {
  TVynColumn* Column;
  QString Table;
  QString Field;
};

/// Makes the store table of an engine table, or the packet table of a transaction, with the columns that the overlays
/// add. It becomes the message's `VynTable`.
class TTableBuilder {
public:
  TTableBuilder(TKelmaMessage& message, const QString& name, TVynStore& store);

  /// Returns the foreign keys that are still to be made.
  std::vector<TPendingForeignKey> Build(const TKelmaFields& fields);

  TVynColumn* AddHiddenColumn(const QString& name, TVynDataType type);
  /// Hides the column behind another, which shows the text of its constant.
  TVynColumn* AddEnumText(TVynColumn* source, const TKelmaEnumType& type);

private:
  void AddField(TKelmaField& field);
  TVynColumn* AddLookup(TVynColumn* source, const TKelmaLookup& lookup);
  TVynColumn* AddReference(TVynColumn* source, const QString& name, const QString& table, const QString& keyField,
                           const QString& resultField, bool virtualKey);
  void AddSystemColumns();
  void AssignRenderer(TVynColumn* column, const QString& spec);
  void OptimizeColumnOrder();

  // The overlays' "Add" elements.
  void AddCalculatedField(const TXmlNode& node);
  TVynColumn* AddCalculatedColumn(const TXmlNode& node, const QString& name);
  void SetExpression(TVynColumn* column, const TXmlNode& node);
  bool BuildInExpression(TVynColumn* column, const QString& expression);
  TVynColumn* AddReferenceOf(TVynColumn* column, const TXmlNode& node);
  void SetupRequestID(TVynColumn* column);

  static void Include(TVynColumn* column, TVynAttribute attribute, bool included = true);

  TKelmaMessage& fMessage;
  TVynTable& fTable;
  QStringList fKey;
  std::vector<TPendingForeignKey> fForeignKeys;
};

}  // namespace salvent
