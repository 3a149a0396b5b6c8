#pragma once

#include <set>

#include <QStringList>

#include "foundation/collections/EnabledStringList.h"
#include "platform/Text.h"
#include "settings/profile/KelmaProfile.h"

namespace salvent {

/// How a reference to another table's row is shown.
enum class TRefKeyMode { kmName, kmCode, kmBoth };
using enum TRefKeyMode;

/// In seconds.
inline constexpr double Minimum_RefreshInterval = 0.2;

/// How packets of orders are run.
struct TOrderPacketSettings {
  TPublished Published();

  bool DeleteExecuted = true;
  bool ExecuteAgain = true;
  bool AskConfirmation = true;
  bool ShowSuccess = false;
  bool CloseDone = false;
  bool ValidateParams = true;
};

/// The trading options of a profile, at their defaults.
struct TTradingOptions {
  double RefreshInterval = 1.0;  ///< In seconds.
  bool AsyncTransactions = false;
  bool ConfirmTransactions = true;
  bool ConfirmLongMessages = true;
  bool UseValueSets = true;
  bool FieldsFromWindow = false;
  TRefKeyMode ReferenceKeyMode = kmName;
  bool EnableDDEServer = true;
  bool BestSumAsQuantity = false;
  bool ShowCpFirmName = true;
  QString PlvCompatibility = "3.20";  ///< The version of the export layouts.
  bool SimpleTablesMenu = false;
  bool GrayPlusAddsPrice = false;
  bool SpaceTogglesBuySell = false;
  bool MultipleOrderDialog = false;
  bool BlendInactiveOrders = false;  ///< Lasts only until the next logon.
  int BlendingValue = 111;
  bool ShowCtxActions = true;
  bool CacheTables = true;
  QString TransValidationFile;  ///< The order validation criteria to load at logon.
  bool SlashInBrokerRef = true;
  bool CheckGWSlowdown = false;
  bool ThousandSeparators = true;
  bool ShortFirmID = false;
  bool MyOrderbookPerUser = false;
  bool NamesInsteadOfIds = false;  ///< Lists of firms and traders show and sort by names.
};

/// The current user's profile in a terminal that talks to the trading engine.
class TTEProfile : public TKelmaProfile, public TTradingOptions {
public:
  using TKelmaProfile::TKelmaProfile;

  /// Those of the boards, separated by "," or ";", that were never offered before. With `forget`, they now have been.
  QStringList SelectBoardsOnce(const QString& boardList, bool forget);

  /// Whether an administrator's policy fixes `TransValidationFile`. This platform has no such policies.
  bool TransValidationFileReadOnly() const { return false; }

  std::set<QString> SelectedBoards;
  std::set<QString> UnavailableBoards;
  std::set<QString, TextLess> ClientAccounts;
  TEnabledStringList FirmFilterList;
  TOrderPacketSettings OrderPacketSettings;

protected:
  void LoadOptions(const TXmlNode& node) override;
  void SaveOptions(const TXmlNode& node) override;
  void LoadMainSettings(const TXmlNode& root) override;
  void SaveMainSettings(const TXmlNode& root) override;

private:
  std::set<QString> fOnceSelectedBoards;
};

}  // namespace salvent
