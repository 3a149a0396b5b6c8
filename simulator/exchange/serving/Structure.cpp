#include "simulator/exchange/serving/Structure.h"

#include "simulator/gateway/wire/Bytes.h"

namespace simulator {
namespace {

constexpr int kComboEnumeration = 2;

/// A count followed by that many elements.
struct List {
  int count = 0;
  std::string bytes;

  void Add(const std::string& element) {
    ++count;
    bytes += element;
  }
  std::string Encoded() const { return LittleEndian(count) + bytes; }
};

/// Version 1 has no field for the decimals of a fixed number, and tells them by two attribute bits.
int DecimalsAttribute(const Field& field) {
  if (field.type != FieldType::Fixed) return 0;
  return field.decimals == 1 ? 0x10 : field.decimals == 3 ? 0x20 : field.decimals == 4 ? 0x30 : 0;
}

class StructureWriter {
public:
  StructureWriter(const Schema& schema, System system, int version, const std::string& language)
      : schema_(schema), system_(system), extended_(version >= 2), language_(language) {}

  std::string Write() const {
    const Schema& schema = schema_;
    List enumerations;
    for (const auto& [name, enumeration] : schema.Enumerations()) enumerations.Add(Write(name, enumeration));
    const std::string caption = system_ == System::Trading    ? "Currency market"
                                : system_ == System::Clearing ? "Currency market clearing"
                                : system_ == System::Rfs      ? "Request for stream"
                                                              : "Algorithmic trading";
    return Names(InterfaceName(system_), Say(caption), Say(caption)) + enumerations.Encoded() +
           Write(schema.Tables(), true) + Write(schema.Transactions(), false);
  }

private:
  const std::string& Say(const std::string& english) const { return schema_.Say(language_, english); }

  std::string Names(const std::string& name, const std::string& caption, const std::string& description) const {
    return Counted(name) +
           (extended_ ? Counted(caption) + Counted(description) : Counted(caption + '\0' + description));
  }

  std::string IfExtended(int number) const { return extended_ ? LittleEndian(number) : ""; }

  /// A language words a value as its enumeration's noun asks ("TAuctionStatus.A"), where one word for every use of
  /// the English text would disagree with that noun, else as the English text.
  const std::string& Say(const std::string& name, const Enumeration::Constant& constant) const {
    const std::string own = name + '.' + constant.value;
    return schema_.Knows(language_, own) ? schema_.Say(language_, own) : Say(constant.text);
  }

  std::string Write(const std::string& name, const Enumeration& enumeration) const {
    List constants;
    for (const Enumeration::Constant& constant : enumeration.constants) {
      const std::string padded = Padded(constant.value, enumeration.Size(), ' ');
      const std::string& text = Say(name, constant);
      const std::string& shortText = constant.shortText == constant.text ? text : Say(constant.shortText);
      constants.Add(extended_ ? Counted(padded) + Counted(text) + Counted(shortText) : Counted(padded + "=" + text));
    }
    return Names(name, Say(enumeration.caption), Say(enumeration.caption)) + LittleEndian(enumeration.Size()) +
           LittleEndian(kComboEnumeration) + constants.Encoded();
  }

  std::string Write(const std::vector<Message>& messages, bool tables) const {
    List list;
    for (const Message& message : messages) {
      if (system_ == System::Trading) {
        if (HasOwnInterface(message.system)) continue;
        list.Add(Write(message, message.name, message.system, tables));
        if (!message.mirror.empty()) list.Add(Write(message, message.mirror, System::Clearing, tables));
      } else if (HasOwnInterface(system_) && message.system == system_) {
        // The system is the only one of its interface.
        list.Add(Write(message, message.ServedName(), System::Trading, tables));
      } else if (message.IsServedBy(system_)) {
        list.Add(Write(message, message.name, system_, tables));
      }
    }
    return list.Encoded();
  }

  std::string Write(const Message& message, const std::string& name, System system, bool table) const {
    const std::string head =
        Names(name, Say(message.caption), Say(message.caption)) + IfExtended(static_cast<int>(system));
    if (!table) return head + Write(message, message.inputs, true);
    const int attributes = message.updateable | message.clearOnUpdate << 1 | message.orderBook << 2;
    return head + LittleEndian(attributes) + Write(message, message.inputs, true) +
           Write(message, message.outputs, false);
  }

  /// A language words a field's caption as its table's noun asks ("REPORTS.WITHDRAWTIME"), where one word for every
  /// table that has the field would disagree with that noun, else as the English caption.
  const std::string& Say(const Message& message, const Field& field) const {
    const std::string own = message.name + '.' + field.name;
    return schema_.Knows(language_, own) ? schema_.Say(language_, own) : Say(field.caption);
  }

  std::string Write(const Message& message, const std::vector<Field>& fields, bool inputs) const {
    List list;
    for (const Field& field : fields) {
      if (field.secret) continue;
      const int attributes = field.key | field.securityCode << 1 | field.repeated << 3 | DecimalsAttribute(field);
      list.Add(Names(field.name, Say(message, field), Say(field.description)) + LittleEndian(field.size) +
               LittleEndian(static_cast<int>(field.type)) + IfExtended(field.decimals) + LittleEndian(attributes) +
               Counted(field.enumeration) + (inputs ? Counted(field.defaultValue) : ""));
    }
    return list.Encoded();
  }

  const Schema& schema_;
  const System system_;
  const bool extended_;
  const std::string language_;
};

}  // namespace

std::string InterfaceName(System system) {
  switch (system) {
    case System::Trading: return "IFC_Trade9";
    case System::Clearing: return "IFC_Trade9R";
    case System::Rfs: return "IFC_RFSCUR";
    case System::Algo: return "IFC_AlgoCUR";
  }
  return {};
}

std::string EncodeStructure(const Schema& schema, System system, int version, const std::string& language) {
  return StructureWriter(schema, system, version, language).Write();
}

}  // namespace simulator
