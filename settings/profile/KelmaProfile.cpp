#include "settings/profile/KelmaProfile.h"

#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "settings/storage/Options.h"
#include "store/criteria/ParamsXml.h"

namespace salvent {
namespace {

TPublished Published(TDisplayOptions& options) {
  return {{"ShowUrgentMessages", options.ShowUrgentMessages},
          {"PrettyColumnNames", options.PrettyColumnNames},
          {"SecsSortOrder", options.SecsSortOrder},
          {"ShowLayerCaptions", options.ShowLayerCaptions},
          {"ShowLayerPreviews", options.ShowLayerPreviews},
          {"ChartsTouched", options.ChartsTouched},
          {"ModalDialogs", options.ModalDialogs}};
}

}  // namespace

TKelmaProfile::TKelmaProfile(TKelmaSettingsManager& manager)
    : TSettingsStorage(manager, "profile.xml", "profile", TStorageScope::PerUser), fSettings(manager) {}

void TKelmaProfile::Load() {
  TSettingsStorage::Load();
  LoadOptions(OptionsNode(false));
  LoadMainSettings(Document());
}

void TKelmaProfile::Save() {
  SaveOptions(OptionsNode(true));
  SaveMainSettings(Document());
  TSettingsStorage::Save();
}

TXmlNode TKelmaProfile::OptionsNode(bool forWriting) {
  return forWriting || Document().Child("Options") ? Document().EnsureChild("Options") : Document();
}

void TKelmaProfile::LoadOptions(const TXmlNode& node) {
  static_cast<TDisplayOptions&>(*this) = {};
  ShowLayerCaptions = LayerCaptionsOfLayout();
  LoadOptionValues(node, Published(*this));
}

void TKelmaProfile::SaveOptions(const TXmlNode& node) {
  SaveOptionValues(node, Published(*this));
  // Without its element the option would be taken from the layout, so it is left out only when that agrees.
  TDisplayOptions defaults;
  if (LayerCaptionsOfLayout() == defaults.ShowLayerCaptions) {
    DropDefaultOptions(node, Published(defaults), {"ShowLayerCaptions"});
  }
}

void TKelmaProfile::LoadMainSettings(const TXmlNode& root) {
  AppTitleConstants.Load(root.Child("ShowInTitle"));
  ShaderSettings = {};
  LoadOptionValues(root.Child("Shaders"), ShaderSettings.Published());
  LoadParams(root, "Additional", AdditionalParams, plOnlyKnown);
  SignalSettings.Load(root.Child("Signals"));
}

void TKelmaProfile::SaveMainSettings(const TXmlNode& root) {
  SignalSettings.Save(root.EnsureChild("Signals"));
  AppTitleConstants.Save(root.EnsureChild("ShowInTitle"));
  SaveObject(root.EnsureChild("Shaders"), ShaderSettings.Published());
  SaveParams(root, "Additional", AdditionalParams);
}

bool TKelmaProfile::LayerCaptionsOfLayout() const {
  const TXmlNode bars = fSettings.Layouts().Find({}, false).Child("Desktop").Child("Bars");
  return bars.GetBoolAttr("LayerCaptions", TDisplayOptions().ShowLayerCaptions);
}

}  // namespace salvent
