#pragma once

#include "foundation/translation/Texts.h"

namespace salvent {

// The messages of loading delimited text into a table.

inline constexpr char ImportSection[] = "Vyn.Import";

inline constexpr TText iidNoHeader{ImportSection, "ImportNoHeader", "No column headers in input file"};
inline constexpr TText iidBadId{ImportSection, "ImportBadId", "invalid identifier"};
inline constexpr TText iidBadValue{ImportSection, "ImportBadValue", "invalid value"};
inline constexpr TText iidContinue{ImportSection, "ImportContinue", "Continue loading %s?"};
inline constexpr TText iidErrorLn{ImportSection, "ImportErrorLn", "Error in line #%d:\r\n%s."};
inline constexpr TText iidErrorCol{ImportSection, "ImportErrorCol", "Error in line #%d, column \"%s\":\r\n%s."};
inline constexpr TText iidFileOk{ImportSection, "ImportFileOk", "File \"%s\" loaded"};
inline constexpr TText iidFileBad{ImportSection, "ImportFileBad", "Error loading %s"};
inline constexpr TText iidStats{ImportSection, "ImportStats",
                                "%d %[record;records] read, %d %[record;records] loaded."};
inline constexpr TText iidBadSecurity{ImportSection, "ImportBadSec", "invalid security"};
inline constexpr TText iidBadSecMarket{ImportSection, "ImportBadSecMkt", "security is not trading on given market"};
inline constexpr TText iidImportDecimOvf{ImportSection, "ImportDecimOvf", "too many digits after decimal separator"};
inline constexpr TText iidImportIntegerOvf{ImportSection, "ImportIntegerOvf",
                                           "too many digits in integer part of a number"};
inline constexpr TText iidImportLengthOvf{ImportSection, "ImportLengthOvf", "allowed length exceeded"};
inline constexpr TText iidWrongTab{ImportSection, "ImportWrongTab",
                                   ". Perhaps, the selected tab does not correspond to the file being loaded."};
/// The store's words for a name that it lacks, in the user's language, as the hint that may follow them is.
inline constexpr TText iidUnknownColumn{ImportSection, "ImportUnknownColumn", "Item named \"%s\" not found"};
inline constexpr TText iidImportProgress{ImportSection, "ImportProgress", "Loading packet \"%s\"..."};

}  // namespace salvent
