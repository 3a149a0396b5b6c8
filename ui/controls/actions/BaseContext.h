#pragma once

#include "ui/controls/actions/ContextAction.h"

namespace salvent {

/// What every kind of context has of its action. `Interface` is IVynContext or a descendant.
template <class Interface>
class TVynContext : public Interface {
public:
  explicit TVynContext(TVynContextAction& action) : fAction(&action), fSource(action.Code()), fParams(action.Params) {}

  QString GetCaption() const override { return fAction ? fAction->DisplayCaption() : fSource; }
  TVynMarketType GetMarket() const override { return fAction ? fAction->Market() : mktNone; }
  TVynParams& GetParams() override { return fParams; }
  const QString& GetSource() const override { return fSource; }
  int GetHelpContext() const override { return fAction ? fAction->HelpContext : 0; }

protected:
  /// Null once the action is gone.
  const TVynContextAction* Action() const { return fAction; }

private:
  QPointer<TVynContextAction> fAction;
  QString fSource;
  TVynParams fParams;
};

}  // namespace salvent
