#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "platform/Exceptions.h"
#include "platform/Variant.h"

// The language of calculated columns, view and lookup filters and export mappings. Main thread only.
namespace salvent {

class TVynRecord;

struct EExpressionError : Exception {
  using Exception::Exception;
};

/// The source of an expression's variables, typically the columns of one record.
class IExpressionProvider {
public:
  virtual ~IExpressionProvider() = default;

  /// The index of a variable, asked for in upper case while parsing; nothing when it is unknown.
  virtual std::optional<int> Contains(const QString& name) = 0;
  virtual Variant Evaluate(int index) = 0;
  /// Serve the values of this record from now on; null resets.
  virtual void Position(const TVynRecord* record) = 0;
};

/// A parsed expression, or one node of it.
class IExpressionEvaluator {
public:
  virtual ~IExpressionEvaluator() = default;

  /// A variable asks its provider once for each Position.
  virtual Variant Value() = 0;
  /// Only a constant keeps what is assigned to it.
  virtual void SetValue(const Variant&) {}
  /// Whether the expression refers to a variable of that name.
  virtual bool Contains(const QString&) const { return false; }
  /// Whether the value depends on the variables alone: no function is called and nothing assigned.
  virtual bool ReadsVariablesOnly() const { return false; }
  /// Drops the cached variables and passes the record on to the provider and the libraries.
  virtual void Position(const TVynRecord*) {}

  Variant ValueAt(const TVynRecord* record) {
    Position(record);
    return Value();
  }
};

/// Parses a text, resolving its names against the registered libraries and then the provider, which the result keeps
/// alive. A blank text gives null; a malformed one throws EExpressionError.
std::unique_ptr<IExpressionEvaluator> ParseExpression(const QString& text,
                                                      std::shared_ptr<IExpressionProvider> provider = nullptr);

}  // namespace salvent
