#include "store/model/VynErrors.h"

#include <utility>

#include "platform/Text.h"

namespace salvent {
namespace {

constexpr std::pair<const char*, const char*> DefaultMap[] = {
    {"NameNotFound", "Item named \"%s\" not found"},
    {"DuplicateName", "Duplicate item name \"%s\""},
    {"TablePartOfStore", "Table %s should be a part of a Store"},
    {"FieldPrimaryKey", "\"%s\" should be unique (primary key) of table \"%s\""},
    {"CannotRestructure", "Cannot change structure for non-empty table \"%s\""},
    {"ColumnReadonly", "Column \"%s\" is read only"},
    {"ColumnNotNull", "Column \"%s.%s\" cannot contain null"},
    {"CannotModifyRecord", "Record is not in editable state"},
    {"CannotInsertRecord", "Record cannot be inserted"},
    {"CannotDeleteRecord", "Record cannot be deleted"},
    {"RecordAlreadyEdits", "Record is already editable"},
    {"RecordStateInvalid", "Invalid operation for record state"},
    {"DataBufferMismatch", "Datatype buffer length mismatch %s.%s"},
    {"DataTypeUnsupported", "Unsupported datatype!!!"},
    {"DataBufferOverflow", "Value too big to fit in column %s.%s"},
    {"CannotConvertValue", "Cannot convert value to column datatype"},
    {"CannotCompareValue", "Data type not supported in comparison"},
    {"CantCompareRecords", "Cannot compare records"},
    {"DuplicateRecords", "Duplicate rows for \"%s\""},
    {"InvalidUniqueKey", "Unique key invalid (no columns)"},
    {"UniqueViolated", "Unique constraint \"%s\" violated"},
    {"CannotLookupVariant", "Cannot represent references as variant"},
    {"LookupReference", "Only reference columns can be looked up"},
    {"ColumnTypeInternal", "Cannot explicitly create columns of internal type"},
    {"SinglePrimaryKey", "Table already has a primary key"},
    {"DefaultViewChange", "Cannot change options for default table view"},
    {"PrimaryViewChange", "Cannot change options for primary table view"},
    {"StreamReadError", "Cannot load data from stream"},
    {"ColumnForeignKey", "Column %s already defined as foreign key to %s"},
    {"UnresolvedLookup", "#wrong lookup"},
    {"DataTypeMismatch", "%s.%s datatype doesn`t match %s.%s"},
    {"StaticLookupLong", "Table \"%s\" too large to be referenced by short lookup \"%s.%s\""},
    {"MaximumCapacity", "List size limit exceeded"},
};

}  // namespace

QString GetMessageText(const char* id) {
  for (const auto& [knownId, text] : DefaultMap) {
    if (SameText(knownId, id)) return text;
  }
  return id;
}

}  // namespace salvent
