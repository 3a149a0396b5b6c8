#include "ui/toolkit/forms/Frame.h"

#include <QList>
#include <QPointer>

#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/forms/Localization.h"

namespace salvent {
namespace {

QList<QPointer<TFrame>>& ActionClients() {
  static QList<QPointer<TFrame>> clients;
  return clients;
}

}  // namespace

TFrame::TFrame(QWidget* owner) : QWidget(owner), TComponentOwner(static_cast<QObject&>(*this)) {}

void TFrame::Localize() {
  LocalizeContainer(*this, staticMetaObject);
}

void TFrame::RegisterAsActionClient() {
  ActionClients().removeAll(nullptr);
  if (!ActionClients().contains(this)) ActionClients().append(this);
}

void TFrame::UnregisterAsActionClient() {
  ActionClients().removeAll(this);
}

void TFrame::UpdateActionClients(const TForm* form) {
  const auto clients = ActionClients();
  for (const auto& frame : clients) {
    if (frame && frame->window() == form && !frame->IsDestroying()) frame->UpdateActions();
  }
}

}  // namespace salvent
