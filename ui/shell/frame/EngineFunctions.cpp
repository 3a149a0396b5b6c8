#include "ui/shell/frame/EngineFunctions.h"

#include "engine/expressions/QELLibrary.h"

namespace salvent {

TEngineFunctions::TEngineFunctions(TfmBaseMain& main)
    : TShellModule(main), fLibrary(std::make_shared<TQELLibrary>(UlmarManager())) {
  AppendLibrary(fLibrary);
}

TEngineFunctions::~TEngineFunctions() {
  RemoveLibrary(*fLibrary);
}

void TEngineFunctions::OnKelmaStoreReset(TVynStore& store) {
  fLibrary->SetStore(&store);
}

}  // namespace salvent
