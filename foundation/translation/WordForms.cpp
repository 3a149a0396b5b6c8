#include "foundation/translation/WordForms.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

struct TGroupSyntax {
  QStringView open;
  QChar close;
  qsizetype maxForms;
  const char* nestingError;
};

constexpr TGroupSyntax PluralGroup{u"%[", u']', 3, "Cannot pluralize folded string %s"};
constexpr TGroupSyntax GenderGroup{u"%(", u')', 4, "Cannot genderize folded string %s"};

/// Replaces the first group by the form whose index `choose` gives for the number of forms.
QString ResolveGroup(const QString& text, const TGroupSyntax& syntax, const auto& choose) {
  const qsizetype start = text.indexOf(syntax.open);
  if (start < 0) return text;
  const qsizetype first = start + syntax.open.size();
  const qsizetype close = text.indexOf(syntax.close, first);
  const QString group = text.mid(first, close < 0 ? -1 : close - first);
  if (group.contains(syntax.open)) throw Exception(Format(syntax.nestingError, text));
  if (close < 0) return text;

  const qsizetype forms = std::min(group.count(';') + 1, syntax.maxForms);
  const qsizetype index = choose(forms);
  return text.left(start) + group.section(';', index, index == forms - 1 ? -1 : index) + text.mid(close + 1);
}

qsizetype PluralIndex(qsizetype forms, int count) {
  if (forms == 1) return 0;
  if (forms == 2) return count % 10 == 1 && count != 11 ? 0 : 1;
  const int lastTwo = std::abs(count % 100);
  const int last = lastTwo % 10;
  if (lastTwo >= 10 && lastTwo <= 14) return 2;
  if (last == 1) return 0;
  return last >= 2 && last <= 4 ? 1 : 2;
}

}  // namespace

QString Pluralize(const QString& text, int count) {
  return ResolveGroup(text, PluralGroup, [count](qsizetype forms) { return PluralIndex(forms, count); });
}

QString Pluralize(const QString& text, std::initializer_list<int> counts) {
  QString result = text;
  for (const int count : counts) result = Pluralize(result, count);
  return result;
}

QString Genderize(const QString& text, TWordGender gender) {
  const auto index = static_cast<qsizetype>(gender);
  return ResolveGroup(text, GenderGroup, [index](qsizetype forms) { return index < forms ? index : 0; });
}

}  // namespace salvent
