#pragma once

#include <optional>
#include <vector>

#include <QStringList>

#include "store/export/VynDBaseExporter.h"

// The layouts in which the analysis program PLV reads tables. The installation supplies them in a mapping file.
namespace salvent {

struct TPLVFieldMapping {
  TDbfField Field;
  QString Expression;  ///< A column's name, or an expression over the columns.
};

struct TPLVTableMapping {
  QString ActionName;
  QString Version;
  std::vector<TPLVFieldMapping> FieldMap;
};

/// "compatibility.xml" in the folder, which ends with a delimiter; by default the program's.
QString PLVMappingFile(const QString& programFolder = {});

/// The layout for a browse action's code; nothing when the file is unreadable, lacks it, or has it incomplete.
std::optional<TPLVTableMapping> FindPLVTableMapping(const QString& name, const QString& version,
                                                    const QString& fileName = PLVMappingFile());
/// The versions of the file's layouts, sorted as text.
QStringList EnumPLVVersions(const QString& fileName = PLVMappingFile());
/// The version itself, unless the file has only others: then the last of those.
QString CheckPLVVersion(const QString& version, const QString& fileName = PLVMappingFile());

}  // namespace salvent
