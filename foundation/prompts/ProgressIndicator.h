#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace salvent {

/// How the counter of a running operation is shown beside its title.
enum class TIndicatorCounterStyle { icsNone, icsValue, icsPercent };
using enum TIndicatorCounterStyle;

/// Where a long operation reports its progress. Operations nest: each `Start` is closed by a `Stop`.
class IProgressIndicator {
public:
  virtual ~IProgressIndicator() = default;

  virtual void Start(const QString& status, int count, TIndicatorCounterStyle style) = 0;
  /// Sets the number of steps of the innermost operation.
  virtual void Range(int count) = 0;
  virtual void Step(int delta) = 0;
  virtual void Stop() = 0;
};

/// The nearest indicator among `component` and its owners, or null.
inline IProgressIndicator* FindProgress(QObject* component) {
  while (component) {
    if (auto* indicator = dynamic_cast<IProgressIndicator*>(component)) return indicator;
    // A window has no parent, and names its owner in a property.
    component = component->parent() ? component->parent() : component->property("owner").value<QObject*>();
  }
  return nullptr;
}

/// Keeps one operation open on an indicator, which may be absent, for the length of a scope.
class TProgressScope {
public:
  TProgressScope(IProgressIndicator* indicator, const QString& status, int count,
                 TIndicatorCounterStyle style = icsPercent)
      : fIndicator(indicator) {
    if (fIndicator) fIndicator->Start(status, count, style);
  }
  ~TProgressScope() {
    if (fIndicator) fIndicator->Stop();
  }
  Q_DISABLE_COPY_MOVE(TProgressScope)

  void Step(int delta = 1) {
    if (fIndicator) fIndicator->Step(delta);
  }

private:
  IProgressIndicator* fIndicator;
};

}  // namespace salvent
