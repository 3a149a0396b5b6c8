#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <QString>

#include "platform/Variant.h"
#include "store/model/VynItem.h"
#include "store/model/VynPointer.h"
#include "store/types/VynValues.h"

class QIODevice;

namespace salvent {

class TVynDictionary;

/// Gives the display text of a column's values in place of TVynColumn::FormatValue.
class IVynFormat {
public:
  virtual ~IVynFormat() = default;
  virtual QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) = 0;
  /// Whether a number column's text is still a number, which a grid aligns to the right and shows as asterisks where
  /// it doesn't fit, or words, which read from the left and are cut short.
  virtual bool WritesNumbers() const { return true; }
};

/// Makes, stores and shows the value objects of a dtCustomData column.
class IVynCustomData {
public:
  virtual ~IVynCustomData() = default;
  /// The object for a plain value, or for an array of them.
  virtual std::shared_ptr<IInterface> FromVariant(const TVynColumn* column, const Variant& value) = 0;
  virtual void Save(QIODevice& stream, const TVynColumn* column, const TVynRecord* row, const IInterface* object) = 0;
  virtual std::shared_ptr<IInterface> Load(QIODevice& stream, const TVynColumn* column, const TVynRecord* row) = 0;
  virtual QString Format(const TVynColumn* column, const TVynRecord* row, const IInterface* object) = 0;
};

/// Supplies or corrects a calculated value.
using TVynGetValueEvent = std::function<void(const TVynColumn* column, const TVynRecord* row, Variant& value)>;

/// One typed value of a table's records: how it is stored, computed or looked up, and shown. Changes that alter the
/// record layout throw CannotRestructure while the table has records.
///
/// A lookup is two columns: the key column holds a value of the master table's key, and the lookup column (a
/// "reference") holds the position of that master record and reads as one of its columns.
class TVynColumn final : public TVynName {
public:
  TVynColumn(const QString& name, TVynDataType dataType);

  /// Null until the column is added to a table.
  TVynTable* Table() const;
  int Index() const { return fIndex; }
  void SetIndex(int index);
  /// The position at which the column was added.
  int IndexOrig() const { return fIndexOrig; }

  TVynDataType DataType() const { return fDataType; }
  /// Also resets the length, the precision and the decimals to those of the type.
  void SetDataType(TVynDataType dataType);
  /// The characters of a text column.
  int Length() const { return fLength; }
  void SetLength(int length);
  const Variant& DefaultValue() const { return fDefaultValue; }
  void SetDefaultValue(const Variant& value);
  /// The dictionary through which dtMemoString values are shared: a name, perhaps followed by ":" and a size.
  const QString& Dictionary() const { return fDictionary; }
  void SetDictionary(const QString& dictionary);
  IVynCustomData* CustomData() const { return fCustomData.get(); }
  void SetCustomData(std::shared_ptr<IVynCustomData> handler);

  TVynAttributes Attributes() const { return fAttributes; }
  void SetAttributes(TVynAttributes attributes);
  // clang-format off
  bool AllowNull() const { return fAttributes.Has(caAllowNull); }
  bool ReadOnly() const { return fAttributes.Has(caReadOnly); }
  bool AutoIncrement() const { return fAttributes.Has(caAutoInc); }
  bool Calculated() const { return fAttributes.Has(caCalculated); }
  bool DelayedCalc() const { return fAttributes.Has(caDelayedCalc); }
  bool VirtualKey() const { return fAttributes.Has(caVirtualKey); }
  bool LazyLookup() const { return fAttributes.Has(caLazyLookup); }
  bool CaseSensitive() const { return !fAttributes.Has(caCaseless); }
  void SetAllowNull(bool value);
  void SetReadOnly(bool value) { SetAttribute(caReadOnly, value); }
  void SetAutoIncrement(bool value) { SetAttribute(caAutoInc, value); }
  void SetCalculated(bool value) { SetAttribute(caCalculated, value); }
  void SetDelayedCalc(bool value) { SetAttribute(caDelayedCalc, value); }
  void SetVirtualKey(bool value);
  void SetLazyLookup(bool value) { SetAttribute(caLazyLookup, value && !VirtualKey()); }
  void SetCaseSensitive(bool value) { SetAttribute(caCaseless, !value); }
  // clang-format on

  /// The last value handed out.
  int AutoIncSeed() const { return fAutoIncSeed; }
  void SetAutoIncSeed(int seed) { fAutoIncSeed = seed; }
  int AutoIncStep() const { return fAutoIncStep; }
  void SetAutoIncStep(int step) { fAutoIncStep = step; }
  int GetAutoIncValue();

  /// An expression or a handler makes the column calculated.
  const QString& Expression() const { return fExpression; }
  void SetExpression(const QString& expression);
  const TVynGetValueEvent& OnGetValue() const { return fOnGetValue; }
  void SetOnGetValue(TVynGetValueEvent handler);
  /// When set, a post calculates the column again only if this other column has changed.
  TVynColumn* ExpressionOrig() const { return fExpressionOrig; }
  void SetExpressionOrig(TVynColumn* column) { fExpressionOrig = column; }

  bool IsPrimaryKey() const;
  bool IsForeignKey() const { return fOccurences.Has(coForeignKey); }
  bool IsLookupKey() const { return fOccurences.Has(coLookupKey); }
  bool IsReference() const { return fOccurences.Has(coReference); }
  /// Makes the column a foreign key. A table of another store is named "store:table".
  void ForeignKey(const QString& masterTable, const QString& masterField);
  TVynTable* MasterTable() const { return fMasterTable; }
  /// The master table's key column.
  TVynColumn* MasterField() const { return fMasterField; }
  /// Of a lookup column: its key column.
  TVynColumn* SourceField() const { return fSourceField; }
  /// Of a key column: its lookup column. Of a lookup column: the master column that it shows.
  TVynColumn* TargetField() const { return fTargetField; }
  /// A condition on the master's columns that narrows the choices offered to the user.
  const QString& LookupFilter() const { return fLookupFilter; }
  void SetLookupFilter(const QString& filter);
  /// What the lookup shows for this value of its key column; the value itself for any other column or an unknown key.
  Variant LookupValue(const Variant& value) const;
  /// The same with another column of the master record.
  Variant LookupValue(const Variant& value, QAnyStringView field) const;

  /// The name, unless a label is set.
  const QString& DisplayLabel() const { return fDisplayLabel.isEmpty() ? Name() : fDisplayLabel; }
  void SetDisplayLabel(const QString& label);
  const QString& Description() const { return fDescription; }
  void SetDescription(const QString& description);
  /// A number, date or text mask; for a Boolean, "yes;no".
  const QString& DisplayMask() const { return fDisplayMask; }
  void SetDisplayMask(const QString& mask);
  /// Negative when not set.
  int Decimals() const { return fDecimals; }
  void SetDecimals(int decimals) { fDecimals = decimals; }
  int Precision() const { return fPrecision; }
  void SetPrecision(int precision);
  TVynVisibility Visibility() const { return fVisibility; }
  void SetVisibility(TVynVisibility visibility);
  bool Visible() const;
  /// In characters.
  int DisplayWidth() const;
  const std::shared_ptr<IVynFormat>& Formatter() const { return fFormatter; }
  /// A number, date or time that the column's formatter, if it has one, writes as such.
  bool ShowsNumber() const;
  void SetFormatter(std::shared_ptr<IVynFormat> formatter) { fFormatter = std::move(formatter); }
  /// Kept for the grids.
  const std::shared_ptr<IVynRender>& Renderer() const { return fRenderer; }
  void SetRenderer(std::shared_ptr<IVynRender> renderer) { fRenderer = std::move(renderer); }
  /// The display text of a value by the column's own rules, without its formatter. The record gives the row decimals.
  QString FormatValue(const Variant& value, const TVynRecord* source = nullptr) const;

  // The column's place in a record buffer.

  TVynOccurences Occurences() const { return fOccurences; }
  /// Whether the value lies ready in the column's own slot, and isn't looked up or computed when it is read.
  bool IsPlain() const { return !fOccurences.HasAny({coReference, coVirtualKey, coDelayedCalc, coDontStore}); }
  int DataOffset() const { return fDataOffset; }
  /// The bytes of a value.
  int DataSize() const { return fDataSize; }
  /// The bytes of the slot, which may hold a lookup position instead, or be absent.
  int ActualSize() const;
  /// The offset after the slot, and after the version stamp that follows a delayed value.
  int SlotEnd() const { return fDataOffset + ActualSize() + (fOccurences.Has(coDelayedCalc) ? 4 : 0); }
  /// The column's bit in the null bitmap, which is set for a value.
  bool HasValue(const std::byte* buffer) const { return (buffer[NullByte()] & NullMask()) != std::byte{}; }
  void SetHasValue(std::byte* buffer, bool hasValue) const {
    std::byte& bits = buffer[NullByte()];
    bits = hasValue ? bits | NullMask() : bits & ~NullMask();
  }
  /// The value in the column's own slot.
  TVynRawValue ReadSlot(const std::byte* buffer) const {
    if (!HasValue(buffer)) return {};
    return VynTextTypes.Has(fDataType) ? ReadText(buffer + fDataOffset) : TVynRawValue{buffer + fDataOffset, fDataSize};
  }
  /// Stores a value, whose length the caller has checked, in the column's own slot.
  void WriteSlot(std::byte* buffer, TVynRawValue value) const;

private:
  friend class TVynColumnList;
  friend class TVynRecord;
  friend class TVynStringManager;

  template <class T>
  void Change(T& field, const T& value, bool altersLayout);
  void SetAttribute(TVynAttribute attribute, bool value);
  void UpdateCalculated();
  void UpdateDataSize();
  void SetMaster(TVynColumn* masterField);
  // The index is never negative, and as unsigned it divides in a shift.
  std::size_t NullByte() const { return static_cast<unsigned>(fIndex) / 8; }
  std::byte NullMask() const { return std::byte{1} << static_cast<unsigned>(fIndex) % 8; }
  TVynRawValue ReadText(const std::byte* slot) const;

  TVynDataType fDataType = dtUnknown;
  TVynAttributes fAttributes = caAllowNull;
  TVynOccurences fOccurences;
  int fIndex = 0;
  int fDataOffset = 0;
  int fDataSize = 0;
  int fLength = 0;
  int fIndexOrig = 0;
  int fAutoIncSeed = -1;
  int fAutoIncStep = 1;
  Variant fDefaultValue;
  QString fDictionary;
  mutable std::weak_ptr<TVynDictionary> fVocabulary;
  std::shared_ptr<IVynCustomData> fCustomData;

  QString fExpression;
  std::shared_ptr<IExpressionEvaluator> fEvaluator;
  TVynGetValueEvent fOnGetValue;
  TVynPointer<TVynColumn> fExpressionOrig;

  TVynPointer<TVynTable> fMasterTable;
  TVynPointer<TVynColumn> fMasterField;
  TVynPointer<TVynColumn> fSourceField;
  TVynPointer<TVynColumn> fTargetField;
  QString fLookupFilter;
  mutable int fLookupHint = -1;  ///< The master position found last.

  QString fDisplayLabel;
  QString fDescription;
  QString fDisplayMask;
  int fDecimals = -1;
  int fPrecision = 0;
  TVynVisibility fVisibility = viRegular;
  std::shared_ptr<IVynFormat> fFormatter;
  std::shared_ptr<IVynRender> fRenderer;
};

}  // namespace salvent
