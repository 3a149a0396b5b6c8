#pragma once

#include "foundation/translation/Texts.h"

namespace salvent {

// The messages of loading delimited text into a table.

inline constexpr TText iidNoHeader{"Vyn.Import", "ImportNoHeader", "No column headers in input file"};
inline constexpr TText iidBadId{"Vyn.Import", "ImportBadId", "invalid identifier"};
inline constexpr TText iidBadValue{"Vyn.Import", "ImportBadValue", "invalid value"};
inline constexpr TText iidContinue{"Vyn.Import", "ImportContinue", "Continue loading %s?"};
inline constexpr TText iidErrorLn{"Vyn.Import", "ImportErrorLn", "Error in line #%d:\r\n%s."};
inline constexpr TText iidErrorCol{"Vyn.Import", "ImportErrorCol", "Error in line #%d, column \"%s\":\r\n%s."};
inline constexpr TText iidFileOk{"Vyn.Import", "ImportFileOk", "File \"%s\" loaded"};
inline constexpr TText iidFileBad{"Vyn.Import", "ImportFileBad", "Error loading %s"};
inline constexpr TText iidStats{"Vyn.Import", "ImportStats", "%d %[record;records] read, %d %[record;records] loaded."};
inline constexpr TText iidBadSecurity{"Vyn.Import", "ImportBadSec", "invalid security"};
inline constexpr TText iidBadSecMarket{"Vyn.Import", "ImportBadSecMkt", "security is not trading on given market"};
inline constexpr TText iidImportDecimOvf{"Vyn.Import", "ImportDecimOvf", "too many digits after decimal separator"};
inline constexpr TText iidImportIntegerOvf{"Vyn.Import", "ImportIntegerOvf",
                                           "too many digits in integer part of a number"};
inline constexpr TText iidImportLengthOvf{"Vyn.Import", "ImportLengthOvf", "allowed length exceeded"};
inline constexpr TText iidWrongTab{"Vyn.Import", "ImportWrongTab",
                                   ". Perhaps, the selected tab does not correspond to the file being loaded."};
inline constexpr TText iidImportProgress{"Vyn.Import", "ImportProgress", "Loading packet \"%s\"..."};

}  // namespace salvent
