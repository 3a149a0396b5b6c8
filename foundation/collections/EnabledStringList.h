#pragma once

#include <functional>

#include <QStringList>

namespace salvent {

/// A set of texts, in ordinal and case-sensitive order, that can be switched off as a whole: the user's firm filter.
class TEnabledStringList {
public:
  const QStringList& Items() const { return fItems; }
  int Count() const { return static_cast<int>(fItems.size()); }
  /// -1 when absent.
  int IndexOf(const QString& text) const;
  bool Contains(const QString& text) const { return IndexOf(text) >= 0; }

  /// Sorts the texts and drops repeated ones.
  void SetItems(QStringList items);
  void Add(const QString& text);
  void Delete(const QString& text);
  void Clear() { SetItems({}); }

  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool enabled);

  /// Takes over the texts and the switch, but not the handler.
  void Assign(const TEnabledStringList& source);

  std::function<void()> OnChange;

private:
  void Change(QStringList items, bool enabled);

  QStringList fItems;
  bool fEnabled = false;
};

}  // namespace salvent
