#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Names the currency pair and the settlement of every instrument in its hidden columns PAIR_CODE and PAIR_SUFFIX, by
/// which the order dialogs let a trader choose: USDRUB_TOM is the pair USDRUB settled TOM.
class TSecurityPairs : public TShellModule {
  Q_OBJECT

public:
  using TShellModule::TShellModule;

  void OnKelmaStoreCreate(TVynStore& store) override;
};

}  // namespace salvent
