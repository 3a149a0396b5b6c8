#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "ui/controls/styles/KelmaStyles.h"

namespace salvent {

/// A named style set that many controls follow through their stylers.
class TKelmaCustomScheme : public QObject {
  Q_OBJECT

public:
  /// The object's name, unless a caption is set.
  QString Caption() const { return fCaption.isEmpty() ? objectName() : fCaption; }
  void SetCaption(const QString& caption) { fCaption = caption; }
  TKelmaStyles& Styles() const { return *fStyles; }
  /// Remembers the styles as they are, for Recall().
  void Backup() { fMemory->Assign(*fStyles); }
  void Recall() { fStyles->Assign(*fMemory); }

  /// Set by every change.
  bool Modified = false;

Q_SIGNALS:
  /// For the stylers, which have all followed by the time of OnChange.
  void StylesChanged();
  void OnChange();

protected:
  TKelmaCustomScheme(QObject* owner, std::unique_ptr<TKelmaStyles> styles, std::unique_ptr<TKelmaStyles> memory);

private:
  void Changed();

  QString fCaption;
  std::unique_ptr<TKelmaStyles> fStyles;
  std::unique_ptr<TKelmaStyles> fMemory;
};

/// A scheme of nothing but its items, such as the buy and sell colours of the entry dialogs.
class TKelmaSimpleScheme : public TKelmaCustomScheme {
  Q_OBJECT

public:
  explicit TKelmaSimpleScheme(QObject* owner = nullptr);
};

/// Gives one control the styles of a scheme, with its own changes on top. The scheme and the target may go first.
class TKelmaCustomStyler : public QObject {
  Q_OBJECT

public:
  TKelmaCustomScheme* Scheme() const { return fScheme; }
  void SetScheme(TKelmaCustomScheme* scheme);
  QWidget* Target() const { return fTarget; }
  void SetTarget(QWidget* target);
  TKelmaStyles& Styles() const { return *fStyles; }

Q_SIGNALS:
  void OnChange();

protected:
  TKelmaCustomStyler(QObject* owner, std::unique_ptr<TKelmaStyles> styles);

  /// Called with a target. A descendant that overrides these calls SetTarget(nullptr) in its destructor.
  virtual void AcquireTarget() {}
  virtual void ReleaseTarget() {}
  virtual void ApplyStyles() = 0;

private:
  void Changed();

  QPointer<TKelmaCustomScheme> fScheme;
  QPointer<QWidget> fTarget;
  std::unique_ptr<TKelmaStyles> fStyles;
  bool fLocked = false;
};

}  // namespace salvent
