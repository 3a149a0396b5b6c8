#pragma once

#include "foundation/prompts/ModalResult.h"
#include "store/VynFwd.h"

class QWidget;

namespace salvent {

class TUlmarManager;
class TValueSets;
class TVynParams;

/// Shows the Data Sets dialog on the sets. OK takes over what the user changed and announces it; after Cancel the
/// tables of the external sets that the dialog loaded or emptied are restored from the files in force.
TModalResult EditValueSets(QWidget* form, TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                           const TVynParams& params);

/// Installs the value-set editors of the user tools for the transaction dialogs.
void RegisterValueSetEditors();

}  // namespace salvent
