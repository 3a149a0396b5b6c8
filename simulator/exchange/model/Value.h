#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "simulator/exchange/model/Decimal.h"

namespace simulator {

/// What a field holds: nothing, a number or a text. A date is the number yyyymmdd and a time the number hhmmss; an
/// empty text is nothing.
class Value {
public:
  Value() = default;
  Value(Decimal number) : content_(number) {}
  Value(std::integral auto number) : content_(Decimal(number)) {}
  Value(char letter) : Value(std::string(1, letter)) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(std::string text);

  bool IsNull() const { return content_.index() == 0; }
  bool IsNumber() const { return std::holds_alternative<Decimal>(content_); }
  /// 0 unless it is a number.
  Decimal Number() const { return IsNumber() ? std::get<Decimal>(content_) : Decimal(); }
  int64_t Int() const { return Number().Digits(0); }
  std::string Text() const;

  friend auto operator<=>(const Value&, const Value&) = default;

private:
  std::variant<std::monostate, Decimal, std::string> content_;
};

/// Values by field name, outside any table.
class Record {
public:
  using Entry = std::pair<std::string, Value>;

  Record() = default;
  Record(std::initializer_list<Entry> entries) : entries_(entries) {}

  /// Null for a name that it lacks.
  const Value& operator[](std::string_view name) const;
  void Put(const std::string& name, Value value);

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

private:
  std::vector<Entry> entries_;
};

}  // namespace simulator
