#include <span>

#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

struct TImageFile {
  int index;
  const char* name;
};

constexpr TImageFile CommandFiles[] = {
    {imgTile, "tile"},
    {imgSave, "save"},
    {imgExplorer, "explorer"},
    {imgSendMessage, "send-message"},
    {imgSheets, "sheets"},
    {imgSetup, "setup"},
    {imgOpen, "open"},
    {imgCopy, "copy"},
    {imgFilter, "filter"},
    {imgLogin, "login"},
    {imgLogout, "logout"},
    {imgFind, "find"},
    {imgColumnFilter, "column-filter"},
    {imgClearFilter, "clear-filter"},
    {imgHelp, "help"},
    {imgTransactionLog, "transaction-log"},
    {imgRefresh, "refresh"},
    {imgGoToWindow, "go-to-window"},
    {imgRearrange, "rearrange"},
    {imgAdd, "add"},
    {imgRemove, "remove"},
    {imgDelete, "delete"},
    {imgEdit, "edit"},
    {imgUp, "up"},
    {imgDown, "down"},
    {imgLeft, "left"},
    {imgRight, "right"},
    {imgImport, "import"},
    {imgExport, "export"},
    {imgOptions, "options"},
    {imgTable, "table"},
    {imgCascade, "cascade"},
    {imgAlerts, "alerts"},
    {imgAlertLog, "alert-log"},
    {imgMessages, "messages"},
    {imgCheck, "check"},
    {imgInformation, "information"},
    {imgWarning, "warning"},
    {imgError, "error"},
    {imgSuccess, "success"},
    {imgSecure, "secure"},
    {imgNotSecure, "not-secure"},
    {imgShow, "show"},
    {imgHide, "hide"},
    {imgReveal, "reveal"},
    {imgCalculator, "calculator"},
    {imgChart, "chart"},
    {imgFirst, "first"},
    {imgPrevious, "previous"},
    {imgNext, "next"},
    {imgLast, "last"},
    {imgBack, "back"},
    {imgPlay, "play"},
    {imgStop, "stop"},
    {imgPause, "pause"},
    {imgServerFailure, "server-failure"},
    {imgLimits, "limits"},
    {imgColumns, "columns"},
    {imgSort, "sort"},
    {imgKey, "key"},
    {imgMarkRed, "mark-red"},
    {imgMarkOrange, "mark-orange"},
    {imgMarkYellow, "mark-yellow"},
    {imgMarkGreen, "mark-green"},
    {imgMarkCyan, "mark-cyan"},
    {imgMarkBlue, "mark-blue"},
    {imgMarkPurple, "mark-purple"},
    {imgMarkWhite, "mark-white"},
    {imgMarkGray, "mark-gray"},
    {imgSound, "sound"},
    {imgClock, "clock"},
    {imgCalendar, "calendar"},
    {imgStar, "star"},
    {imgGlobe, "globe"},
    {imgHome, "home"},
    {imgPaste, "paste"},
    {imgDocument, "document"},
    {imgClose, "close"},
    {imgServer, "server"},
    {imgPlugin, "plugin"},
    {imgKeyboard, "keyboard"},
    {imgBlank, "blank"},
    {imgSecurities, "securities"},
    {imgOrderBook, "order-book"},
    {imgOrders, "orders"},
    {imgTrades, "trades"},
    {imgDeals, "deals"},
    {imgPositions, "positions"},
    {imgMoney, "money"},
    {imgAllTrades, "all-trades"},
    {imgFirms, "firms"},
    {imgUsers, "users"},
    {imgAccounts, "accounts"},
    {imgTransfers, "transfers"},
    {imgRisk, "risk"},
    {imgPacket, "packet"},
    {imgSentReports, "sent-reports"},
    {imgReceivedReports, "received-reports"},
    {imgReports, "reports"},
    {imgBuy, "buy"},
    {imgSell, "sell"},
    {imgEnterOrder, "enter-order"},
    {imgEditOrder, "edit-order"},
    {imgWithdraw, "withdraw"},
    {imgAccept, "accept"},
    {imgWithdrawAll, "withdraw-all"},
    {imgUserLogoff, "user-logoff"},
    {imgSuspend, "suspend"},
    {imgCloseSession, "close-session"},
    {imgOpenSession, "open-session"},
    {imgPermissions, "permissions"},
    {imgTurboLocked, "turbo-locked"},
    {imgTurbo, "turbo"},
    {imgRfs, "rfs"},
    {imgRfsOrder, "rfs-order"},
    {imgRfsQuote, "rfs-quote"},
    {imgRfsWdQuote, "rfs-wd-quote"},
    {imgRfsQuotes, "rfs-quotes"},
    {imgRfsSecs, "securities"},
    {imgRfsTrades, "trades"},
    {imgRfsAuctions, "rfs-auctions"},
    {imgRfsIncoming, "rfs-incoming"},
    {imgRfsFirms, "firms"},
    {imgRfsUsers, "users"},
    {imgRfsTradeTime, "clock"},
    {imgRfsFirmPerm, "rfs-firm-perm"},
    {imgRfsSetFirmPerm, "rfs-set-firm-perm"},
    {imgRfsChangePerms, "rfs-change-perms"},
    {imgAlgo, "algo"},
};

constexpr TImageFile RenderFiles[] = {
    {riPriceDown, "price-down"},   {riPriceUp, "price-up"},       {riActive, "active"},
    {riMatched, "check"},          {riWithdrawn, "withdrawn"},    {riWaiting, "waiting"},
    {riMarkRed, "mark-red"},       {riMarkOrange, "mark-orange"}, {riMarkYellow, "mark-yellow"},
    {riMarkGreen, "mark-green"},   {riMarkCyan, "mark-cyan"},     {riMarkBlue, "mark-blue"},
    {riMarkPurple, "mark-purple"}, {riMarkWhite, "mark-white"},   {riMarkGray, "mark-gray"},
    {riUrgent, "urgent"},          {riLightGreen, "light-green"}, {riLightYellow, "light-yellow"},
    {riLightRed, "light-red"},     {riPaused, "pause"},
};

TImageList LoadList(std::span<const TImageFile> files) {
  TImageList list;
  for (const auto& [index, name] : files) list.SetIcon(index, LoadIcon(name));
  return list;
}

}  // namespace

TImageList& Images() {
  static TImageList list = LoadList(CommandFiles);
  return list;
}

const TImageList& RenderImages() {
  static const TImageList list = LoadList(RenderFiles);
  return list;
}

const TImageList& StandardPageImages() {
  static const TImageList list{imgSheets, imgSecurities, imgOrderBook, imgOrders, imgTrades,
                               imgDeals,  imgPositions,  imgMoney,     imgChart,  imgMessages};
  return list;
}

const TImageList& AdditionalPageImages() {
  static const TImageList list{imgHome,       imgStar,      imgGlobe,       imgTable,     imgAllTrades,  imgFirms,
                               imgUsers,      imgAccounts,  imgTransfers,   imgRisk,      imgLimits,     imgReports,
                               imgPacket,     imgAlerts,    imgClock,       imgCalendar,  imgCalculator, imgDocument,
                               imgServer,     imgOptions,   imgKey,         imgTurbo,     imgRfs,        imgAlgo,
                               imgBuy,        imgSell,      imgInformation, imgWarning,   imgMarkRed,    imgMarkOrange,
                               imgMarkYellow, imgMarkGreen, imgMarkBlue,    imgMarkPurple};
  return list;
}

}  // namespace salvent
