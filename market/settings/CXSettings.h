#pragma once

#include <map>

#include "settings/Settings.h"
#include "settings/connections/Connection.h"
#include "settings/profile/TEProfile.h"

namespace salvent {

/// The currency market's options of a profile, at their defaults.
struct TCXOptions {
  bool CloseOnSuccess = true;
  bool ShowQuantityFirst = false;
  bool DualOrderDialogs = false;
  bool SeparateNegdeals = false;
  int TurboModeOffTimeout = 300;  ///< In seconds; 0 is never.
  int TurboModeLockTimeout = 60;  ///< In seconds; 0 is never.
  /// The warning about one-click orders isn't shown again.
  bool TurboModeWarningFired = false;
};

/// The current user's profile on the currency market.
class TCXProfile : public TTEProfile, public TCXOptions {
public:
  /// Whether the orders for one security are confirmed regardless of the general option.
  enum class TConfirmationOverride { coDefault, coAlways, coNever };

  using TTEProfile::TTEProfile;

  /// The parameters name the security by SECBOARD and SECCODE.
  TConfirmationOverride IsConfirmationOverridden(const TVynParams& params) const;
  void OverrideConfirmation(const TVynParams& params, TConfirmationOverride value);

protected:
  void LoadOptions(const TXmlNode& node) override;
  void SaveOptions(const TXmlNode& node) override;
  void LoadMainSettings(const TXmlNode& root) override;
  void SaveMainSettings(const TXmlNode& root) override;

private:
  TPublished Published();

  /// By board and code; true is "always".
  std::map<std::pair<QString, QString>, bool> fConfirmations;
};
using enum TCXProfile::TConfirmationOverride;

/// A connection profile whose clearing session follows the trading one unless it has settings of its own.
class TCXConnection : public TTEConnection {
public:
  void DeriveRiskConfigFromUlmar() override;
};

/// The settings of the currency market's terminal.
class TCXSettingsManager : public TKelmaSettingsManager {
public:
  using TKelmaSettingsManager::TKelmaSettingsManager;

  std::unique_ptr<TTEConnection> CreateConnection() const override { return std::make_unique<TCXConnection>(); }

protected:
  std::unique_ptr<TTEProfile> CreateProfile() override { return std::make_unique<TCXProfile>(*this); }
};

/// The current profile. Throws unless the installed settings are a TCXSettingsManager.
TCXProfile& CXProfile();

}  // namespace salvent
