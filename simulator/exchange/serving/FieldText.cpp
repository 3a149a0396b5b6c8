#include "simulator/exchange/serving/FieldText.h"

#include <algorithm>

#include "simulator/gateway/wire/Bytes.h"

namespace simulator {
namespace {

std::string ZeroFilled(const Field& field, std::string number) {
  if (number.size() > field.size) throw std::length_error(number + " is too long for " + field.name);
  return number.insert(number.starts_with('-') ? 1 : 0, field.size - number.size(), '0');
}

/// The first character is the lowest bit.
std::string BitText(uint64_t bits, size_t size) {
  std::string text;
  for (; text.size() < size; bits >>= 1) text += bits & 1 ? '1' : '0';
  return text;
}

int64_t BitValue(const std::string& text) {
  uint64_t bits = 0;
  for (auto c = text.rbegin(); c != text.rend(); ++c) bits = bits << 1 | (*c == '1');
  return static_cast<int64_t>(bits);
}

class CallDecoder {
public:
  CallDecoder(Market& market, const Row& user, std::string_view text) : market_(market), call_{user}, rest_(text) {}

  Call Decode(const Message& message) {
    const auto& fields = message.inputs;
    const auto blockStart = std::ranges::find_if(fields, &Field::repeated);
    const auto blockEnd = std::find_if(blockStart, fields.end(), [](const Field& field) { return !field.repeated; });
    size_t tailSize = 0;
    for (auto field = blockEnd; field != fields.end(); ++field) tailSize += field->size;

    Read(fields.begin(), blockStart, call_.params);
    while (blockStart != blockEnd && rest_.size() > tailSize) Read(blockStart, blockEnd, call_.repeats.emplace_back());
    Read(blockEnd, fields.end(), call_.params);
    if (!Trimmed(rest_).empty())
      Refuse(Code::BadParameter, "The parameters of {1} are too long"_said(message.ServedName()));
    return std::move(call_);
  }

private:
  using Position = std::vector<Field>::const_iterator;

  void Read(Position first, Position last, Record& record) {
    for (auto field = first; field != last; ++field) {
      std::string text(rest_.substr(0, field->size));
      rest_.remove_prefix(text.size());
      text.erase(text.find_last_not_of(' ') + 1);
      record.Put(field->name, text.empty() ? Value() : Decode(*field, text));
    }
  }

  Value Decode(const Field& field, const std::string& text) {
    if (field.type == FieldType::Char) return IsAllowed(field, text) ? text : RefuseValue(field, text);
    if (field.type == FieldType::Bits) return BitValue(text);
    // "Current" and "unconfirmed" stand in for a time.
    if (field.type == FieldType::Time && (text[0] == 'C' || text[0] == 'U')) return text;
    const auto number = Decimal::Parse(text);
    if (!number || (field.type == FieldType::Time && !IsTimeOfDay(text))) return RefuseValue(field, text);
    if (field.type == FieldType::Decimal) return *number;
    if (text.find('.') != text.npos) return RefuseValue(field, text);
    return Decimal::FromDigits(number->Digits(0), field.type == FieldType::Price ? PriceDecimals() : field.decimals);
  }

  bool IsAllowed(const Field& field, const std::string& text) const {
    if (field.enumeration.empty() || field.bitNames) return true;
    const auto& constants = market_.Interface().Enumerations().at(field.enumeration).constants;
    return std::ranges::find(constants, text, &Enumeration::Constant::value) != constants.end();
  }

  /// Six digits hhmmss of a time from 000000 to 235959.
  static bool IsTimeOfDay(const std::string& text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int hhmmss = std::stoi(text);
    return hhmmss / 10000 < 24 && hhmmss / 100 % 100 < 60 && hhmmss % 100 < 60;
  }

  int PriceDecimals() {
    return static_cast<int>(market_.Security(call_["SECBOARD"], call_["SECCODE"])["DECIMALS"].Int());
  }

  [[noreturn]] static Value RefuseValue(const Field& field, const std::string& text) {
    Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(text, field.name));
  }

  Market& market_;
  Call call_;
  std::string_view rest_;
};

}  // namespace

std::string EncodeField(const Field& field, const Value& value, int priceDecimals) {
  if (!value.IsNumber() || field.type == FieldType::Char) return Padded(value.Text(), field.size, ' ');
  if (field.type == FieldType::Bits) return BitText(value.Int(), field.size);
  if (field.type == FieldType::Decimal) return ZeroFilled(field, value.Text());
  const int decimals = field.type == FieldType::Price ? priceDecimals : field.decimals;
  return ZeroFilled(field, value.Number().DigitsText(decimals));
}

Call DecodeCall(Market& market, const Row& user, const Message& message, std::string_view text) {
  return CallDecoder(market, user, text).Decode(message);
}

}  // namespace simulator
