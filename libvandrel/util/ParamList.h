#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

/// A list of NAME=value lines. Names are matched without regard to case, and the first line of a name counts.
class TParamList {
public:
  explicit TParamList(std::string_view text = {});

  /// The trimmed value; empty when there is no such line.
  std::string GetStrParam(std::string_view name) const;
  int32_t GetIntParam(std::string_view name, int32_t defaultValue) const;
  bool GetBoolParam(std::string_view name, bool defaultValue) const;
  bool HasParam(std::string_view name) const;
  bool HasParams(std::initializer_list<std::string_view> names) const;

  void AddParam(std::string_view name, std::string_view value);
  void DeleteParam(std::string_view name);

  /// Drops the lines that don't start with a Latin letter, and the blanks around the others and around their "=".
  void DeleteCommentedParams();

  /// Every line with a line feed after it.
  std::string Text() const;

  /// One line for the log, with passwords masked.
  std::string ToDisplayString() const;

private:
  std::vector<std::string> fLines;
};

/// Moves a parameter to the end of a text with a new value. An empty value removes it unless forced.
std::string ReplaceParam(std::string_view text, std::string_view name, std::string_view value, bool force);

}  // namespace vandrel
