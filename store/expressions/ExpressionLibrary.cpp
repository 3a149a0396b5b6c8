#include "store/expressions/ExpressionLibrary.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"
#include "store/expressions/BuiltInLibraries.h"

namespace salvent {
namespace {

std::vector<std::shared_ptr<TExpressionLibrary>>& Libraries() {
  static std::vector<std::shared_ptr<TExpressionLibrary>> libraries = BuiltInLibraries();
  return libraries;
}

}  // namespace

const Variant& TExpressionArguments::operator[](int index) const {
  CheckListIndex(index, Count());
  std::optional<Variant>& value = fValues[index];
  if (!value) value = fNodes[index]->Value();
  return *value;
}

TLibraryFunction::TValidator Takes(std::vector<TTypeTest> tests, int optional) {
  return [tests = std::move(tests), optional](const TExpressionArguments& arguments) {
    if (arguments.Count() > std::ssize(tests) || arguments.Count() < std::ssize(tests) - optional) return false;
    for (int i = 0; i < arguments.Count(); ++i) {
      if (tests[i] && !tests[i](arguments[i].Type())) return false;
    }
    return true;
  };
}

const TLibraryFunction* TExpressionLibrary::Find(const QString& name) const {
  const auto found = std::ranges::find_if(
      fFunctions, [&](const TLibraryFunction& function) { return AnsiSameText(function.Name, name); });
  return found == fFunctions.end() ? nullptr : &*found;
}

void AppendLibrary(std::shared_ptr<TExpressionLibrary> library) {
  Libraries().push_back(std::move(library));
}

void RemoveLibrary(const TExpressionLibrary& library) {
  std::erase_if(Libraries(), [&](const auto& registered) { return registered.get() == &library; });
}

std::shared_ptr<TExpressionLibrary> LocateLibrary(const QString& name) {
  const auto found = std::ranges::find_if(Libraries(), [&](const auto& library) { return library->Find(name); });
  return found == Libraries().end() ? nullptr : *found;
}

}  // namespace salvent
