#pragma once

#include <QPointer>

#include "store/expressions/ExpressionLibrary.h"
#include "store/model/VynPointer.h"
#include "store/model/VynStore.h"

namespace salvent {

class TUlmarManager;

/// The functions by which expressions read the engine's clock, other tables and the security of the current row, and
/// turn the engine's codes into texts. Register it with AppendLibrary() before the overlays' columns are made.
class TQELLibrary final : public TExpressionLibrary {
public:
  explicit TQELLibrary(TUlmarManager& manager);

  /// The store whose tables Lookup searches by explicit key values; until there is one, Lookup gives Null.
  void SetStore(TVynStore* store);
  void Position(const TVynRecord* record) override;

private:
  static std::vector<TLibraryFunction> Functions(TQELLibrary* self);
  TDateTime EngineTime() const;
  const TVynColumn* ColumnOfRecord(const Variant& name) const;
  Variant Lookup(const TExpressionArguments& arguments) const;
  const TVynRecord* FindByColumn(const TVynRecord& record, const QString& keyColumn, const QString& tableName) const;
  const TVynRecord* FindByValues(const TExpressionArguments& arguments) const;
  Variant LookupSecs(const QString& column);

  QPointer<TUlmarManager> fManager;
  TVynPointer<TVynStore> fStore;
  const TVynRecord* fRecord = nullptr;
  /// The security of the current row, null for none; unset until it is searched for.
  std::optional<const TVynRecord*> fSecRecord;
};

}  // namespace salvent
