#pragma once

#include "foundation/translation/Texts.h"

namespace salvent {

constexpr TText ImportText(const char* name, const char* english) {
  return {"Vyn.Import", name, english};
}

inline constexpr TText iidNoHeader = ImportText("ImportNoHeader", "No column headers in input file");
inline constexpr TText iidBadId = ImportText("ImportBadId", "invalid identifier");
inline constexpr TText iidBadValue = ImportText("ImportBadValue", "invalid value");
inline constexpr TText iidContinue = ImportText("ImportContinue", "Continue loading %s?");
inline constexpr TText iidErrorLn = ImportText("ImportErrorLn", "Error in line #%d:\r\n%s.");
inline constexpr TText iidErrorCol = ImportText("ImportErrorCol", "Error in line #%d, column \"%s\":\r\n%s.");
inline constexpr TText iidFileOk = ImportText("ImportFileOk", "File \"%s\" loaded");
inline constexpr TText iidFileBad = ImportText("ImportFileBad", "Error loading %s");
inline constexpr TText iidStats = ImportText("ImportStats", "%d %[record;records] read, %d %[record;records] loaded.");
inline constexpr TText iidBadSecurity = ImportText("ImportBadSec", "invalid security");
inline constexpr TText iidBadSecMarket = ImportText("ImportBadSecMkt", "security is not trading on given market");
inline constexpr TText iidImportDecimOvf = ImportText("ImportDecimOvf", "too many digits after decimal separator");
inline constexpr TText iidImportIntegerOvf =
    ImportText("ImportIntegerOvf", "too many digits in integer part of a number");
inline constexpr TText iidImportLengthOvf = ImportText("ImportLengthOvf", "allowed length exceeded");
inline constexpr TText iidWrongTab =
    ImportText("ImportWrongTab", ". Perhaps, the selected tab does not correspond to the file being loaded.");
inline constexpr TText iidImportProgress = ImportText("ImportProgress", "Loading packet \"%s\"...");

}  // namespace salvent
