#include <cstddef>
#include <cstdint>
#include <memory>

#include "store/criteria/VynParams.h"
#include "store/expressions/Expression.h"

namespace salvent {
namespace {

/// One variable of each kind, most of them at the edge of its range.
class TEdgeValues final : public IExpressionProvider {
public:
  std::optional<int> Contains(const QString& name) override {
    return fValues.Find(name) ? std::optional(fValues.IndexOf(name)) : std::nullopt;
  }
  Variant Evaluate(int index) override { return fValues[index].Value(); }
  void Position(const TVynRecord*) override {}

private:
  TVynParams fValues{{"A", QByteArray("\xFF")},
                     {"B", std::uint8_t{255}},
                     {"C", Currency{MAX_INT64}},
                     {"D", Variant::Date(-1.25)},
                     {"E", {}},
                     {"F", TFixed(1005, 3)},
                     {"G", TFixed(MIN_INT64, -18)},
                     {"I", MIN_INT64},
                     {"N", Null},
                     {"R", 1e308},
                     {"U", ~std::uint64_t{}}};
};

void Evaluate(const QString& text) {
  static const auto provider = std::make_shared<TEdgeValues>();
  try {
    if (const auto tree = ParseExpression(text, provider)) VarToText(tree->ValueAt(nullptr));
  } catch (const Exception&) {
    // The proper answer to a bad expression.
  }
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::Evaluate(QString::fromUtf8(QByteArrayView(data, static_cast<qsizetype>(size))));
  return 0;
}
