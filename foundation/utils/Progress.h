#pragma once

class QObject;
class QString;

namespace salvent {

enum class TIndicatorCounterStyle { icsNone, icsValue, icsPercent };
using enum TIndicatorCounterStyle;

/// What a long operation reports its progress to.
class IProgressIndicator {
public:
  virtual ~IProgressIndicator() = default;

  virtual void Start(const QString& text, int maximum, TIndicatorCounterStyle style) = 0;
  virtual void Range(int maximum) = 0;
  virtual void Step(int delta) = 0;
  virtual void Stop() = 0;
};

/// The object itself or its nearest ancestor that is an indicator; null when there is none.
IProgressIndicator* FindProgress(QObject* component);

}  // namespace salvent
