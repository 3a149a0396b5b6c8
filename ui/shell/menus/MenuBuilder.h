#pragma once

#include "ui/shell/menus/MenuPlan.h"

namespace salvent {

class TfmBaseMain;

/// Gives the window an empty menu for each one of the plan that it hasn't got.
void CreateMenus(TfmBaseMain& main, const TMenuPlan& plan);

/// Puts the planned items before those that the window's modules have added themselves.
void FillMenus(TfmBaseMain& main, const TMenuPlan& plan);

}  // namespace salvent
