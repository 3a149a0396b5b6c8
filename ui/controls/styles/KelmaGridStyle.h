#pragma once

#include "ui/controls/styles/KelmaScheme.h"

namespace salvent {

class TKelmaGridStyler;
class TTavroGrid;

/// The style set of a grid.
class TKelmaGridStyles : public TKelmaStyles {
public:
  /// The styler's scheme supplies the colours after a Reset().
  explicit TKelmaGridStyles(const TKelmaGridStyler* styler = nullptr);

  std::unique_ptr<TKelmaStyles> CreateLike() const override { return std::make_unique<TKelmaGridStyles>(fStyler); }
  TKelmaStyleValues Published() const override { return {ksvColor, ksvFont}; }
  void Reset() override;

  TKelmaColors Title;
  /// Of banded rows.
  TKelmaColors Fixed;
  /// Of the focused cell.
  TKelmaColors Focus;
  /// Of the focused row and selected rows.
  TKelmaColors Current;

private:
  void ResetExtent(const TKelmaStyles* scheme);

  const TKelmaGridStyler* fStyler;
};

/// The colours and the font of all tables.
class TKelmaGridScheme : public TKelmaCustomScheme {
  Q_OBJECT

public:
  explicit TKelmaGridScheme(QObject* owner = nullptr);

  TKelmaGridStyles& Styles() const { return static_cast<TKelmaGridStyles&>(TKelmaCustomScheme::Styles()); }
};

/// Keeps a grid in the colours and the font of a grid scheme.
class TKelmaGridStyler : public TKelmaCustomStyler {
  Q_OBJECT

public:
  explicit TKelmaGridStyler(QObject* owner = nullptr);

  TKelmaGridScheme* Scheme() const { return qobject_cast<TKelmaGridScheme*>(TKelmaCustomStyler::Scheme()); }
  TKelmaGridStyles& Styles() const { return static_cast<TKelmaGridStyles&>(TKelmaCustomStyler::Styles()); }
  TTavroGrid* Target() const;

protected:
  void ApplyStyles() override;
};

}  // namespace salvent
