#pragma once

#include <memory>
#include <vector>

#include "store/export/PlvMapping.h"
#include "store/export/VynDBaseExporter.h"
#include "store/export/VynTextExporter.h"
#include "store/expressions/Expression.h"

namespace salvent {

/// The formulas of those fields of a layout that aren't plain columns.
class TPLVExportHelper {
public:
  /// For each field its column, or null when it is computed.
  static TVynExportColumns BuildFields(const TVynTable& table, const TPLVTableMapping& mapping);

  /// Throws EExpressionError for a field that is neither a column nor an expression.
  TPLVExportHelper(const TVynTable& table, const TPLVTableMapping& mapping);

  Variant Compute(int field, const TVynRecord* record) const;

private:
  std::vector<std::unique_ptr<IExpressionEvaluator>> fFormulas;
};

/// Writes a view as delimited text in a PLV layout, without a title line.
class TPLVTextExporter final : public TVynTextExporter {
public:
  TPLVTextExporter(TVynView* view, const TPLVTableMapping& mapping);

private:
  void WriteTitle(int, const TVynColumn*) override {}
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;

  TPLVExportHelper fHelper;
};

/// Writes a view as a dBase table in a PLV layout.
class TPLVDBaseExporter final : public TVynDBaseExporter {
public:
  TPLVDBaseExporter(TVynView* view, const TPLVTableMapping& mapping);

private:
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;
  QString NumberText(const TDbfField& field, const Variant& value) const;

  TPLVExportHelper fHelper;
};

}  // namespace salvent
