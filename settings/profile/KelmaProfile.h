#pragma once

#include <cstdint>

#include "settings/profile/AppTitleConstants.h"
#include "settings/profile/SignalSettings.h"
#include "settings/storage/SettingsStorage.h"

namespace salvent {

class TKelmaSettingsManager;

/// How changed table rows are highlighted.
struct TShaderSettings {
  TPublished Published() { return {{"LifeTime", LifeTime}}; }

  std::uint32_t LifeTime = 2000;  ///< In milliseconds.
};

/// The display options of a profile, at their defaults.
struct TDisplayOptions {
  bool ShowUrgentMessages = true;
  bool PrettyColumnNames = true;
  QString SecsSortOrder;
  bool ShowLayerCaptions = true;
  bool ShowLayerPreviews = true;
  bool ChartsTouched = false;
  bool ModalDialogs = true;
};

/// The part of "profile.xml" that doesn't depend on the trading engine. A derived profile adds its options to the
/// same element and its larger settings to the root.
class TKelmaProfile : public TSettingsStorage, public TDisplayOptions {
public:
  explicit TKelmaProfile(TKelmaSettingsManager& manager);

  void Load() override;
  void Save() override;

  /// The element "Options". Older files keep the options under the root, which is read when that element is missing.
  TXmlNode OptionsNode(bool forWriting);

  TSignalSettings SignalSettings;
  TShaderSettings ShaderSettings;
  TAppTitleConstants AppTitleConstants;
  /// Only the criteria declared here before the profile loads are read.
  TVynParams AdditionalParams;

protected:
  virtual void LoadOptions(const TXmlNode& node);
  virtual void SaveOptions(const TXmlNode& node);
  virtual void LoadMainSettings(const TXmlNode& root);
  virtual void SaveMainSettings(const TXmlNode& root);

private:
  /// "ShowLayerCaptions" as older versions kept it, in the session's layout.
  bool LayerCaptionsOfLayout() const;

  TKelmaSettingsManager& fSettings;
};

}  // namespace salvent
