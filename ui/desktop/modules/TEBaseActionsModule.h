#pragma once

#include "platform/Xml.h"
#include "ui/desktop/modules/BaseActionsModule.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

/// The base of the modules that work with the trading engine. A module may bring a default sheet: the desktop in the
/// resource "layouts/<ModuleID>_sheet_layout.xml", whose sheets carry an "ID".
///
/// An empty `resName` stands for the module's own resource, an empty `moduleName` for its own name.
class TmdlTEBaseActions : public TmdlBaseActions {
  Q_OBJECT

public:
  using TmdlBaseActions::TmdlBaseActions;

  static IShellServices& BaseMainForm() { return ShellServices(); }
  static TUlmarManager& UlmarManager() { return ShellServices().UlmarManager(); }

  /// Absent when the resource is missing or damaged.
  TXmlNode GetDefaultLayoutSheet(const QString& resName = {}) const;
  /// Adds the sheet, unless it is there or the user has deleted it. With `force` a deleted one comes back, and the user
  /// is asked whether to replace a present one.
  void LoadDefaultLayoutSheet(const QString& resName, const QString& moduleName, bool force);
  /// Replaces the sheet's windows if the sheet is there.
  void UpdateDefaultLayoutSheet(const QString& resName);
  /// For a module that is no longer supported.
  void DeleteDefaultLayoutSheet(const QString& resName, const QString& moduleName, bool silent);

  /// Appends the module's own icons to Images(), and moves each action whose image is numbered from `firstIndex` on
  /// onto its icon there. An action below `firstIndex` keeps its icon of Images().
  void MergeActionImages(const TImageList& source, int firstIndex);

protected:
  /// The `onUpdate` of a table action that depends on the firm filter.
  static void FirmPositionsUpdate(TAction& action) { ShellServices().FirmPositionsUpdate(action); }

private:
  QString NameOr(const QString& moduleName) const { return moduleName.isEmpty() ? GetModuleName() : moduleName; }
};

}  // namespace salvent
