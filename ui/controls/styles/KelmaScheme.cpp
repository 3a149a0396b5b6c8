#include "ui/controls/styles/KelmaScheme.h"

#include <QScopedValueRollback>

#include "ui/toolkit/forms/Handlers.h"

namespace salvent {

TKelmaCustomScheme::TKelmaCustomScheme(QObject* owner, std::unique_ptr<TKelmaStyles> styles,
                                       std::unique_ptr<TKelmaStyles> memory)
    : QObject(owner), fStyles(std::move(styles)), fMemory(std::move(memory)) {
  fStyles->SetColor(0xFFFFFFFF);
  fStyles->SetOwns({ksvColor, ksvFont});
  fStyles->Update(nullptr);
  Backup();
  fStyles->OnChange = [this] { Changed(); };
}

void TKelmaCustomScheme::Changed() {
  Modified = true;
  fStyles->Update(nullptr);
  Q_EMIT StylesChanged();
  Q_EMIT OnChange();
}

TKelmaSimpleScheme::TKelmaSimpleScheme(QObject* owner)
    : TKelmaCustomScheme(owner, std::make_unique<TKelmaStyles>(), std::make_unique<TKelmaStyles>()) {}

TKelmaCustomStyler::TKelmaCustomStyler(QObject* owner, std::unique_ptr<TKelmaStyles> styles)
    : QObject(owner), fStyles(std::move(styles)) {
  fStyles->OnChange = [this] { Changed(); };
}

void TKelmaCustomStyler::SetScheme(TKelmaCustomScheme* scheme) {
  if (scheme == fScheme) return;
  if (fScheme) disconnect(fScheme, &TKelmaCustomScheme::StylesChanged, this, nullptr);
  fScheme = scheme;
  if (scheme) Connect(scheme, &TKelmaCustomScheme::StylesChanged, this, [this] { Changed(); });
  Changed();
}

void TKelmaCustomStyler::SetTarget(QWidget* target) {
  if (target == fTarget) return;
  if (fTarget) ReleaseTarget();
  fTarget = target;
  if (fTarget) AcquireTarget();
  Changed();
}

void TKelmaCustomStyler::Changed() {
  if (fLocked) return;
  if (fScheme) {
    const QScopedValueRollback lock(fLocked, true);
    fStyles->Batch([this] { fStyles->Update(&fScheme->Styles()); });
  }
  Q_EMIT OnChange();
  if (fTarget) ApplyStyles();
}

}  // namespace salvent
