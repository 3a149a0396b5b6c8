#include "settings/profile/TEProfile.h"

#include <algorithm>

#include "settings/storage/Options.h"
#include "store/export/PlvMapping.h"

namespace salvent {
namespace {

TPublishedProperty PublishedKeyMode(TRefKeyMode& mode) {
  return {"ReferenceKeyMode", [&mode] { return static_cast<int>(mode); },
          [&mode](const Variant& value) {
            const auto stored = static_cast<TRefKeyMode>(value.ToInt());
            if (stored >= kmName && stored <= kmBoth) mode = stored;
          }};
}

TPublished Published(TTradingOptions& options) {
  return {{"RefreshInterval", options.RefreshInterval},
          {"AsyncTransactions", options.AsyncTransactions},
          {"ConfirmTransactions", options.ConfirmTransactions},
          {"ConfirmLongMessages", options.ConfirmLongMessages},
          {"UseValueSets", options.UseValueSets},
          {"FieldsFromWindow", options.FieldsFromWindow},
          PublishedKeyMode(options.ReferenceKeyMode),
          {"EnableDDEServer", options.EnableDDEServer},
          {"BestSumAsQuantity", options.BestSumAsQuantity},
          {"ShowCpFirmName", options.ShowCpFirmName},
          {"PlvCompatibility", options.PlvCompatibility},
          {"SimpleTablesMenu", options.SimpleTablesMenu},
          {"GrayPlusAddsPrice", options.GrayPlusAddsPrice},
          {"SpaceTogglesBuySell", options.SpaceTogglesBuySell},
          {"MultipleOrderDialog", options.MultipleOrderDialog},
          {"BlendInactiveOrders", options.BlendInactiveOrders},
          {"BlendingValue", options.BlendingValue},
          {"ShowCtxActions", options.ShowCtxActions},
          {"CacheTables", options.CacheTables},
          {"TransValidationFile", options.TransValidationFile},
          {"SlashInBrokerRef", options.SlashInBrokerRef},
          {"CheckGWSlowdown", options.CheckGWSlowdown},
          {"ThousandSeparators", options.ThousandSeparators},
          {"ShortFirmID", options.ShortFirmID},
          {"MyOrderbookPerUser", options.MyOrderbookPerUser},
          {"NamesInsteadOfIds", options.NamesInsteadOfIds}};
}

QStringList ToList(const auto& set) {
  return {set.begin(), set.end()};
}

void Fill(auto& set, const QStringList& items) {
  set.clear();
  set.insert(items.begin(), items.end());
}

void SaveBoardsAttribute(const TXmlNode& root, const QString& name, const std::set<QString>& boards) {
  if (!boards.empty()) root.EnsureChild("Boards").SetAttr(name, JoinCommaText(ToList(boards)));
}

}  // namespace

TPublished TOrderPacketSettings::Published() {
  return {{"DeleteExecuted", DeleteExecuted}, {"ExecuteAgain", ExecuteAgain}, {"AskConfirmation", AskConfirmation},
          {"ShowSuccess", ShowSuccess},       {"CloseDone", CloseDone},       {"ValidateParams", ValidateParams}};
}

QStringList TTEProfile::SelectBoardsOnce(const QString& boardList, bool forget) {
  std::set<QString> offered = fOnceSelectedBoards;
  const QStringList boards = QString(boardList).replace(';', ',').split(',', Qt::SkipEmptyParts);
  QStringList fresh;
  for (auto board = boards.rbegin(); board != boards.rend(); ++board) {
    if (offered.insert(*board).second) fresh.prepend(*board);
  }
  if (forget) fOnceSelectedBoards = offered;
  return fresh;
}

void TTEProfile::LoadOptions(const TXmlNode& node) {
  TKelmaProfile::LoadOptions(node);
  const TTradingOptions defaults;
  static_cast<TTradingOptions&>(*this) = defaults;
  LoadOptionValues(node, Published(*this));

  RefreshInterval = std::max(Minimum_RefreshInterval, RefreshInterval);
  BlendInactiveOrders = false;
  if (PlvCompatibility.isEmpty()) PlvCompatibility = defaults.PlvCompatibility;
  PlvCompatibility = CheckPLVVersion(PlvCompatibility);
}

void TTEProfile::SaveOptions(const TXmlNode& node) {
  TKelmaProfile::SaveOptions(node);
  SaveOptionValues(node, Published(*this));
  TTradingOptions defaults;
  DropDefaultOptions(node, Published(defaults),
                     {"ConfirmLongMessages", "CheckGWSlowdown", "ThousandSeparators", "ShortFirmID",
                      "MyOrderbookPerUser", "NamesInsteadOfIds"});
}

void TTEProfile::LoadMainSettings(const TXmlNode& root) {
  TKelmaProfile::LoadMainSettings(root);
  OrderPacketSettings = {};
  LoadOptionValues(root.Child("OrderPacket"), OrderPacketSettings.Published());
  Fill(SelectedBoards, LoadStrings(root, "Boards", "Board"));
  Fill(ClientAccounts, LoadStrings(root, "TrdAccTypeOverride", "Code"));
  Fill(fOnceSelectedBoards, SplitCommaText(root.Child("Boards").GetAttr("Once")));
  Fill(UnavailableBoards, SplitCommaText(root.Child("Boards").GetAttr("Unavailable")));

  bool filterEnabled = false;
  LoadOptionValues(root.Child("FirmFilter"), {{"Enabled", filterEnabled}});
  FirmFilterList.SetItems(LoadStrings(root, "FirmFilter", "Firm"));
  FirmFilterList.SetEnabled(filterEnabled);
}

void TTEProfile::SaveMainSettings(const TXmlNode& root) {
  TKelmaProfile::SaveMainSettings(root);
  SaveObject(root.EnsureChild("OrderPacket"), OrderPacketSettings.Published());
  SaveStrings(root, ToList(SelectedBoards), "Boards", "Board");
  SaveStrings(root, ToList(ClientAccounts), "TrdAccTypeOverride", "Code");
  bool filterEnabled = FirmFilterList.Enabled();
  SaveStrings(root, FirmFilterList.Items(), "FirmFilter", "Firm", {{"Enabled", filterEnabled}});
  SaveBoardsAttribute(root, "Once", fOnceSelectedBoards);
  SaveBoardsAttribute(root, "Unavailable", UnavailableBoards);
}

}  // namespace salvent
