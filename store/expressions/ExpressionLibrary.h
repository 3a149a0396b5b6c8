#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QString>
#include <QVarLengthArray>

#include "store/expressions/Expression.h"

namespace salvent {

/// The arguments of one call. Each is evaluated when it is first read, and only then.
class TExpressionArguments {
public:
  explicit TExpressionArguments(std::span<const std::unique_ptr<IExpressionEvaluator>> nodes)
      : fNodes(nodes), fValues(std::ssize(nodes)) {}

  int Count() const { return static_cast<int>(fNodes.size()); }
  const Variant& operator[](int index) const;

private:
  std::span<const std::unique_ptr<IExpressionEvaluator>> fNodes;
  mutable QVarLengthArray<std::optional<Variant>, 3> fValues;
};

/// One function that expressions can call.
struct TLibraryFunction {
  using TValidator = std::function<bool(const TExpressionArguments&)>;

  QString Name;
  /// Whether the number and types of the arguments will do.
  TValidator Validate;
  std::function<Variant(const TExpressionArguments&)> Evaluate;
};

using TTypeTest = bool (*)(TVarType);

/// The validator of a function with one test for each argument, of which the last `optional` may be left out:
/// `Takes({IsStringType, IsIntegerType, IsIntegerType}, 1)`. An argument whose test is null is not evaluated.
TLibraryFunction::TValidator Takes(std::vector<TTypeTest> tests, int optional = 0);

/// A table of functions. A library whose values depend on the current record overrides Position.
class TExpressionLibrary {
public:
  explicit TExpressionLibrary(std::vector<TLibraryFunction> functions) : fFunctions(std::move(functions)) {}
  virtual ~TExpressionLibrary() = default;

  /// Ignores letter case; null when there is no such function.
  const TLibraryFunction* Find(const QString& name) const;
  virtual void Position(const TVynRecord*) {}

private:
  std::vector<TLibraryFunction> fFunctions;
};

/// Makes a library known to every later parse. The built-in libraries always come first, and a library never hides a
/// function of an earlier one.
void AppendLibrary(std::shared_ptr<TExpressionLibrary> library);
/// Expressions that were parsed with the library keep it alive.
void RemoveLibrary(const TExpressionLibrary& library);
/// The first library that has a function of that name, or null.
std::shared_ptr<TExpressionLibrary> LocateLibrary(const QString& name);

}  // namespace salvent
