#pragma once

#include <memory>

#include "ui/shell/ShellModule.h"

namespace salvent {

class TQELLibrary;

/// Offers the engine's functions to expressions for as long as the window lives.
class TEngineFunctions : public TShellModule {
  Q_OBJECT

public:
  explicit TEngineFunctions(TfmBaseMain& main);
  ~TEngineFunctions() override;

  void OnKelmaStoreReset(TVynStore& store) override;

private:
  std::shared_ptr<TQELLibrary> fLibrary;
};

}  // namespace salvent
