#include "engine/model/StructureReply.h"

#include "engine/model/KelmaIface.h"
#include "engine/model/ReplyReader.h"

namespace salvent {

namespace {

constexpr int TableUpdateable = 0x1;
constexpr int TableClearOnUpdate = 0x2;
constexpr int TableOrderBook = 0x4;

constexpr int FieldKey = 0x1;
constexpr int FieldSecCode = 0x2;
constexpr int FieldVarBlock = 0x8;
constexpr int FieldSharp = 0x80;

/// Far beyond any real field or row; it keeps a wild size from being allocated.
constexpr int MaxWidth = 1 << 20;

/// Version 1 has no decimals of its own, but two bits of the attributes.
int DecimalsOfAttributes(int attributes) {
  return std::array{2, 1, 3, 4}[attributes >> 4 & 3];
}

/// A whole number that names an order, a trade, a report or an auction, read as one word and never grouped into
/// thousands like an amount.
bool IsIdentifier(const TKelmaField& field) {
  const QString& name = field.Name;
  return field.Type == ftInteger &&
         (name.endsWith("NO", Qt::CaseInsensitive) ||
          (name.endsWith("ID", Qt::CaseInsensitive) && !name.endsWith("BID", Qt::CaseInsensitive)));
}

class TStructureReader : TReplyReader {
public:
  TStructureReader(TKelmaIface& iface, QByteArrayView reply, int version)
      : TReplyReader(reply, "TKelmaIface.LoadFromBuf"), fIface(iface), fExtended((version & 0xFF) >= 2) {}

  void Read() {
    ReadNames(fIface);
    for (int count = ReadCount(); count > 0; --count) fIface.Types.Add(ReadEnumType());
    for (int count = ReadCount(); count > 0; --count) fIface.Tables.Append(ReadMessage(true));
    for (int count = ReadCount(); count > 0; --count) fIface.Transactions.Append(ReadMessage(false));
  }

private:
  int ReadBetween(int lowest, int highest) {
    const int value = ReadInteger();
    if (value < lowest || value > highest) Fail();
    return value;
  }

  void ReadNames(TKelmaObject& object) {
    object.Name = ReadString();
    if (!fExtended) return object.SetCaption(ReadString());
    object.Caption = ReadString();
    object.Description = ReadString();
  }

  QString ReadConstText() {
    QString text = ReadString();
    if (!fExtended) return text;
    text += u'=' + ReadString();
    if (const QString description = ReadString(); !description.isEmpty()) text += QChar() + description;
    return text;
  }

  std::unique_ptr<TKelmaEnumType> ReadEnumType() {
    auto type = std::make_unique<TKelmaEnumType>();
    ReadNames(*type);
    type->Size = ReadBetween(0, MaxWidth);
    type->Kind = static_cast<TTEEnumKind>(ReadInteger());
    for (int count = ReadCount(); count > 0; --count) type->AddConst(ReadConstText());
    return type;
  }

  std::unique_ptr<TKelmaMessage> ReadMessage(bool isTable) {
    auto message = std::make_unique<TKelmaMessage>(fIface, isTable);
    ReadNames(*message);
    if (fExtended) message->SystemIndex = ReadInteger();
    if (isTable) {
      const int attributes = ReadInteger();
      message->Flags.Set(kmfUpdateable, attributes & TableUpdateable);
      message->Flags.Set(kmfClearOnUpdate, attributes & TableClearOnUpdate);
      message->Flags.Set(kmfOrderBook, attributes & TableOrderBook);
    }
    message->InitTableType();
    ReadFields(message->Input);
    if (isTable) ReadFields(message->Output);
    return message;
  }

  void ReadFields(TKelmaFields& fields) {
    for (int count = ReadCount(); count > 0; --count) {
      TKelmaField& field = *fields.Append(std::make_unique<TKelmaField>(fields));
      ReadField(field);
      field.Offset = fields.Length;
      fields.Length += field.Size;
    }
    fields.InitSpecialFields();
  }

  void ReadField(TKelmaField& field) {
    ReadNames(field);
    field.Size = ReadBetween(0, MaxWidth - field.List().Length);
    field.Type = static_cast<TTEFieldType>(ReadInteger());
    const int decimals = fExtended ? ReadInteger() : 0;
    const int attributes = ReadInteger();
    ApplyAttributes(field, attributes);
    if (field.Type == ftFixed) field.Decimals = fExtended ? decimals : DecimalsOfAttributes(attributes);
    if (field.Decimals < -MaxFixedScale || field.Decimals > MaxFixedScale) Fail();
    field.Options.Set(kfoSingleChar, field.Type == ftChar && field.Size == 1);
    // The interface's overlays may give another mask.
    if (IsIdentifier(field)) field.DisplayMask = "0";

    if (const QString type = ReadString(); !type.isEmpty()) {
      field.Enumeration = fIface.UseEnumeration(type, field.Message(), field.Name, "TKelmaField.LoadFromBuf");
    }
    if (!field.Flags.Has(kffInput)) return;
    if (const QString value = ReadString(); !value.isEmpty()) field.DefaultValue = value;
  }

  static void ApplyAttributes(TKelmaField& field, int attributes) {
    field.SetKey(attributes & FieldKey);
    field.Flags.Set(kffSecCode, attributes & FieldSecCode);
    if (attributes & FieldVarBlock) {
      field.Flags.Include(kffVarBlock);
      field.Message().Flags.Include(kmfVarBlock);
    }
    if (attributes & FieldSharp) {
      field.Flags.Include(kffSharp);
      field.List().Flags.Include(klfSharp);
    }
  }

  TKelmaIface& fIface;
  const bool fExtended;
};

}  // namespace

void ReadStructureReply(TKelmaIface& iface, QByteArrayView reply, int version) {
  TStructureReader(iface, reply, version).Read();
}

}  // namespace salvent
