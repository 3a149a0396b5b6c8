#include "libvandrel/util/ParamList.h"

#include <algorithm>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

bool HasValue(std::string_view line) {
  return line.find('=') != std::string_view::npos;
}

std::string_view NameOf(std::string_view line) {
  return Trim(EWordNum('=', line, 1));
}

std::string_view ValueOf(std::string_view line) {
  return Trim(line.substr(line.find('=') + 1));
}

auto Named(std::string_view name) {
  return [name](std::string_view line) { return HasValue(line) && SameText(NameOf(line), name); };
}

bool IsComment(std::string_view line) {
  const std::string first = UpperCase(Trim(line).substr(0, 1));
  return first < "A" || first > "Z";
}

}  // namespace

TParamList::TParamList(std::string_view text) {
  for (const std::string_view line : SplitLines(text)) fLines.emplace_back(line);
}

std::string TParamList::GetStrParam(std::string_view name) const {
  const auto line = std::ranges::find_if(fLines, Named(name));
  return line == fLines.end() ? std::string() : std::string(ValueOf(*line));
}

int32_t TParamList::GetIntParam(std::string_view name, int32_t defaultValue) const {
  return EStrToIntPChar(GetStrParam(name), defaultValue);
}

bool TParamList::GetBoolParam(std::string_view name, bool defaultValue) const {
  const std::string value = UpperCase(GetStrParam(name));
  if (value == "0" || value == "N" || value == "F" || value == "NO" || value == "FALSE") return false;
  if (value == "1" || value == "Y" || value == "T" || value == "YES" || value == "TRUE") return true;
  return defaultValue;
}

bool TParamList::HasParam(std::string_view name) const {
  return std::ranges::any_of(fLines, Named(name));
}

bool TParamList::HasParams(std::initializer_list<std::string_view> names) const {
  return std::ranges::any_of(names, [this](std::string_view name) { return HasParam(name); });
}

void TParamList::AddParam(std::string_view name, std::string_view value) {
  fLines.push_back(Format("%s=%s", name, value));
}

void TParamList::DeleteParam(std::string_view name) {
  std::erase_if(fLines, Named(name));
}

void TParamList::DeleteCommentedParams() {
  std::erase_if(fLines, IsComment);
  for (std::string& line : fLines) {
    line = HasValue(line) ? Format("%s=%s", NameOf(line), ValueOf(line)) : std::string(Trim(line));
  }
}

std::string TParamList::Text() const {
  return fLines.empty() ? std::string() : Join(fLines, "\n") + '\n';
}

std::string TParamList::ToDisplayString() const {
  std::vector<std::string> shown;
  for (const std::string& line : fLines) {
    const bool secret = HasValue(line) && UpperCase(NameOf(line)).find("PASSWORD") != std::string::npos;
    shown.push_back(secret ? Format("%s=****", NameOf(line)) : std::string(Trim(line)));
  }
  return Join(shown, ", ");
}

std::string ReplaceParam(std::string_view text, std::string_view name, std::string_view value, bool force) {
  TParamList list(text);
  list.DeleteParam(name);
  if (force || !value.empty()) list.AddParam(name, value);
  return list.Text();
}

}  // namespace vandrel
