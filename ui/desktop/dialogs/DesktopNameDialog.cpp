#include "ui/desktop/dialogs/DesktopNameDialog.h"

#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"

namespace salvent {

TdlgDesktopName::TdlgDesktopName(QObject* owner) : TdlgBasePresets(owner) {
  SetCaption("Load Desktop|Save Desktop");
  Prompt->setText("Desktop name:");
  Append->SetHint("Save current layout as a new desktop");
  Rename->SetHint("Rename desktop layout");
  Remove->SetHint("Remove saved desktop layout");
  Select->SetHint("Load saved desktop layout");
  Export->setToolTip("Save desktop layout to file");
  Import->setToolTip("Load desktop layout from file");
  Samples->setToolTip("Load sample desktop layout from file");
  SetContent({Export, Import, Samples});

  WhenClicked(Export, [this] { CloseIf(OnExport()); });
  WhenClicked(Import, [this] { CloseIf(OnImport({})); });
  WhenClicked(Samples, [this] { CloseIf(OnImport(Settings().ProgramFolder() + "Layouts")); });
}

void TdlgDesktopName::DoShow() {
  Export->setVisible(SaveMode && OnExport);
  Import->setVisible(!SaveMode && OnImport);
  Samples->setVisible(!SaveMode && OnImport);
  TdlgBasePresets::DoShow();
}

QStringList TdlgDesktopName::EnumItems() {
  QStringList names = Settings().Layouts().Enum();
  fHasSession = !SaveMode && Settings().Layouts().Find({}, false);
  if (fHasSession) names.prepend(fLastKnown);
  return names;
}

void TdlgDesktopName::SortItems(QStringList& names) const {
  if (fHasSession) names.removeFirst();
  TdlgBasePresets::SortItems(names);
  if (fHasSession) names.prepend(fLastKnown);
}

void TdlgDesktopName::RunRename(const QString& oldName, const QString& newName) {
  TdlgBasePresets::RunRename(oldName, newName);
  if (const TXmlNode layout = Settings().Layouts().Find(oldName, false)) layout.SetAttr("Name", newName);
}

bool TdlgDesktopName::RunSelect(const QString& name) {
  return TdlgBasePresets::RunSelect(IsSession(Presets->currentRow()) ? QString() : name);
}

void TdlgDesktopName::CloseIf(bool done) {
  if (done) SetModalResult(mrCancel);
}

}  // namespace salvent
