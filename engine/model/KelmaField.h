#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/KelmaObject.h"
#include "platform/FlagSet.h"
#include "platform/Variant.h"
#include "store/VynFwd.h"
#include "store/types/VynTypes.h"

namespace salvent {

/// An ftFixed number has the decimals of its field, an ftFloat those of its security, an ftFloatPoint its own point.
enum class TTEFieldType : std::uint8_t {
  ftChar,
  ftInteger,
  ftFixed,
  ftFloat,
  ftDate,
  ftTime,
  ftFloatPoint,
  ftBitStr,
  ftBoolean,
  ftDateTime,
};
using enum TTEFieldType;

constexpr bool IsNumberType(TTEFieldType type) {
  return type == ftInteger || type == ftFixed || type == ftFloat || type == ftFloatPoint;
}
TVynDataType FieldTypeTeToVyn(TTEFieldType type, int size, int decimals);

enum class TKelmaFieldFlag {
  kffInput,
  kffKey,
  kffSecBoard,
  kffSecCode,
  kffDecimals,
  kffLotDivider,
  kffMinStep,
  kffVisible,
  kffDisabled,  ///< It has no column, and its parameter is ignored.
  kffAdminVisible,
  kffVarBlock,  ///< In the repeated block of a parameter string.
  kffLookup,
  kffForeignKey,
  kffSecUniq,
  kffNoCase,
  kffMarketId,
  kffSharp,  ///< An empty value may come as the one byte "#".
  kffQuantity,
  kffMinStepDecimals,
};
using enum TKelmaFieldFlag;
using TKelmaFieldFlags = FlagSet<TKelmaFieldFlag, std::uint32_t>;

enum class TKelmaFieldOption {
  kfoSingleChar,
  kfoZeroEmpty,
  kfoShowSign,
  kfoAlwaysRender,
  kfoZeroNull,
  kfoRowDecimals,
  kfoWantNulls,
  kfoDontTrimSpecials,
};
using enum TKelmaFieldOption;
using TKelmaFieldOptions = FlagSet<TKelmaFieldOption, std::uint8_t>;

/// One fixed-width field of a row or of a parameter string.
class TKelmaField final : public TKelmaObject {
public:
  explicit TKelmaField(TKelmaFields& list);

  TKelmaFields& List() const { return *fList; }
  TKelmaMessage& Message() const;
  /// A field like this one for another list.
  std::unique_ptr<TKelmaField> CreateCopy(TKelmaFields& list, const QString& name) const;

  /// The type of its column, for a text of `size` characters or else of its own size.
  TVynDataType VynDataType(int size = 0) const;
  /// The decimals to show; negative when they aren't fixed.
  int GetPrecision() const;
  TVynVisibility GetVisibility() const;
  /// Its own column, or else that of its Latin twin.
  TVynColumn* Column() const { return VynColumn || !LatName ? VynColumn : LatName->VynColumn; }
  /// Throws unless only kffDisabled of an input field changes.
  void SetFlags(TKelmaFieldFlags flags);
  /// The fields of an order book are never keys.
  void SetKey(bool key);

  /// The field's text in a parameter string, `Size` characters long. `decimals` are those of the security, which an
  /// ftFloat needs. Throws EQELError for a value that doesn't fit.
  QString FormatValue(const Variant& value, int decimals) const;
  /// The value as the user should read it.
  Variant LookupValue(const Variant& value, int decimals) const;
  /// Throws EQELError for a value that read-only value sets forbid on the parameters' board.
  void CheckIfAllowedByDataSet(const TVynParams* params, const Variant& value) const;

  int Size = 0;
  int Offset = 0;
  TTEFieldType Type = ftChar;
  TVynDataType TypeOverride = dtUnknown;
  TKelmaFieldFlags Flags = kffVisible;
  TKelmaFieldOptions Options;
  int Decimals = 0;  ///< Implied in the digits of an ftFixed.
  int Precision = -1;
  Variant DefaultValue;
  TKelmaEnumType* Enumeration = nullptr;
  TKelmaLookup* Lookup = nullptr;
  TKelmaField* BaseField = nullptr;  ///< Of a derived table: where its values come from.
  TKelmaField* LatName = nullptr;    ///< The field with the same text in Latin letters, which fills the column.
  TVynColumn* VynColumn = nullptr;
  TVynColumn* ChangeColumn = nullptr;  ///< Gets the change of a number, or the first value of a text.
  std::uint32_t ChangeIndex = 0;       ///< The bits by which observers know that a row carried it.
  QString MasterTable;
  QString MasterField;
  QString RenderName;
  QString Dictionary;
  QString DisplayMask;
  QString ValueSet;

private:
  TKelmaFields* fList;
};

enum class TKelmaFieldsFlag {
  klfInput,
  klfKey,
  klfDecimals,
  klfLotDivider,
  klfMinStep,
  klfSecBoard,
  klfSecCode,
  klfMarketId,
  klfSharp,
};
using enum TKelmaFieldsFlag;

/// The input or the output fields of a table or transaction, and which of them have a special role.
class TKelmaFields final : public TKelmaList<TKelmaField> {
public:
  TKelmaFields(TKelmaMessage& message, bool isInput);

  TKelmaMessage& Message() const { return fMessage; }
  /// By name alone; -1 when there is none.
  int FieldIndex(QAnyStringView name) const;
  /// "SECBOARD,SECCODE" by the names of those two fields; empty unless it has both.
  QString SecsRefFields() const;
  /// The column of the low (0) or high (1) half of a board's order methods; null when the table lacks it.
  TVynColumn* OrderMethods(int index) const;
  /// Derives the roles from the fields' names and flags. It never takes a role away.
  void InitSpecialFields();

  int Length = 0;  ///< Of a full row or parameter string.
  FlagSet<TKelmaFieldsFlag> Flags;
  std::vector<TKelmaField*> KeyFields;
  TKelmaField* SecBoard = nullptr;
  TKelmaField* SecCode = nullptr;
  TKelmaField* SecUniq = nullptr;
  TKelmaField* Decimals = nullptr;
  TKelmaField* LotDivider = nullptr;
  TKelmaField* MinStep = nullptr;
  TKelmaField* MarketId = nullptr;
  TKelmaField* FoSecType = nullptr;
  TVynColumn* MarketIdColumn = nullptr;
  TVynColumn* OrderbookViewId = nullptr;  ///< Tells which opening of an order book a row belongs to.

private:
  TKelmaField* FieldNamed(QAnyStringView name) const;
  void FindSecurityFields();

  TKelmaMessage& fMessage;
};

/// Null for a field that is absent or has no column.
inline TVynColumn* ColumnOf(const TKelmaField* field) {
  return field ? field->VynColumn : nullptr;
}

}  // namespace salvent
