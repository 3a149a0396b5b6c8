#include "ui/transactions/validation/LotSizeHistory.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/transactions/validation/OrderValue.h"
#include "ui/transactions/validation/ValueText.h"

namespace salvent {
namespace {

constexpr TText Title{"QELConsts", "LotSizeChangeTitle",
                      "Enter the order by security whose lot size has been changed?"};
constexpr TText Text{"QELConsts", "LotSizeChangeText",
                     "Attention! Lot size has been changed on %s from %s to %s.\r\n\r\n"
                     "Value of the order in the currency of settlements: %s\r\n"
                     "Number of securities in the order: %s\r\n"};
constexpr TText NotAvailable{"QELConsts", "LotSizeChangeTextNA", "n/a"};

TDateTime ProgramFileDate() {
  const QFileInfo file(QCoreApplication::applicationFilePath());
  return file.exists() ? ToDateTime(std::max(file.birthTime(), file.lastModified())) : 0;
}

/// Null when none of them has a value.
Variant FirstOf(const TVynParams& params, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (Variant value = params.Get(name); VarAssigned(value)) return value;
  }
  return Null;
}

std::int64_t OrderQuantity(const TVynParams& params, bool repo) {
  const auto lots = [](const Variant& value) { return value.IsNull() ? 0 : value.ToInt64(); };
  return lots(FirstOf(params, {"QUANTITY", "LQTY"})) + (repo ? 0 : lots(FirstOf(params, {"HIDDEN"})));
}

QString ValueText(const TKelmaIface& market, const TVynRecord* security, const TVynParams& params, bool repo) {
  const Variant price = repo ? Null : FirstOf(params, {"PRICEHINT", "PRICE", "LPRICE"});
  double value = 0;
  if (!price.IsNull()) {
    value = market.QuantityToValue(security, OrderQuantity(params, repo),
                                   price.ToDouble() + SwapBasePrice(market, security, params),
                                   VarToStr(params.Get("SETTLECODE")));
  } else if (const Variant repoValue = params.Get("REPOORDERVALUE"); VarAssigned(repoValue)) {
    value = repoValue.ToDouble();
  }
  return value > 0 ? FormatDouble(value, 2) : NotAvailable();
}

struct THistoryTable : TNamedTableHelper {
  explicit THistoryTable(TVynStore& store) : TNamedTableHelper(store, "SYS_LOTSIZEHIST", taOptional) {}

  bool IsConfirmed(const Variant& board, const Variant& code, const Variant& prevLotSize, const Variant& date) const {
    const TVynRecord* row = FindByKey({board, code});
    return row && row->GetDataC(cPrevLotSize) == prevLotSize && row->GetDataC(cChangeDate) == date;
  }

  void Confirm(const Variant& board, const Variant& code, const Variant& prevLotSize, const Variant& date) const {
    TVynRecord* known = FindByKey({board, code});
    auto added = known ? nullptr : Table()->NewRow();
    TVynRecord& row = known ? *known : *added;
    WriteToRow(row, [&] {
      row.SetDataC(cSecBoard, board);
      row.SetDataC(cSecCode, code);
      row.SetDataC(cPrevLotSize, prevLotSize);
      row.SetDataC(cChangeDate, date);
    });
    if (added) Table()->Records().Add(std::move(added));
  }

  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cPrevLotSize = Bind("PREVLOTSIZE");
  TVynColumn* cChangeDate = Bind("CHANGEDATE");
};

struct TLotSizesTable : TNamedTableHelper {
  explicit TLotSizesTable(TVynStore& store) : TNamedTableHelper(store, "SECURITIES", taOptional) {}

  TVynColumn* cSecBoard = Bind("SECBOARD");
  TVynColumn* cSecCode = Bind("SECCODE");
  TVynColumn* cLotSize = Bind("LOTSIZE_INT,LOTSIZE", caOptional);
  TVynColumn* cPrevLotSize = Bind("PREVLOTSIZE", caOptional);
  TVynColumn* cChangeDate = Bind("LOTSIZECHANGEDATE", caOptional);
};

}  // namespace

struct TLotSizeHistory::TTables {
  explicit TTables(TVynStore& store) : history(store), securities(store) {}

  bool Usable() const { return alive && securities.cLotSize && securities.cPrevLotSize && securities.cChangeDate; }

  THistoryTable history;
  TLotSizesTable securities;
  TVynPointer<TVynTable> alive = history.Table();
};

TLotSizeHistory::TLotSizeHistory() : InstallDate(ProgramFileDate()) {}

TLotSizeHistory::~TLotSizeHistory() = default;

void TLotSizeHistory::Reset(TUlmarManager& manager) {
  fManager = &manager;
  fTables.reset();
}

std::shared_ptr<TLotSizeHistory::TTables> TLotSizeHistory::Tables() {
  if (!fManager || !fManager->Market()) return nullptr;
  if (!fTables) {
    fTables = std::make_shared<TTables>(fManager->Store());
    if (fTables->Usable()) fManager->LoadTable("SYS_LOTSIZEHIST");
  }
  return fTables->Usable() ? fTables : nullptr;
}

bool TLotSizeHistory::CheckLotSize(QWidget* popupParent, const TVynParams& params) {
  const auto tables = Tables();
  const TVynRecord* security = tables ? fManager->Market()->FindSecurity(params) : nullptr;
  if (!security) return true;
  const TKelmaIface& market = *fManager->Market();
  const bool repo = HasOrderMethod(market.GetBoardOrderMethods(security), {RepoOrderMethodBit});
  const std::int64_t quantity = OrderQuantity(params, repo);

  const TLotSizesTable& columns = tables->securities;
  const Variant board = security->GetDataC(columns.cSecBoard);
  const Variant code = security->GetDataC(columns.cSecCode);
  const Variant lotSize = security->GetDataC(columns.cLotSize);
  const Variant prevLotSize = security->GetDataC(columns.cPrevLotSize);
  const Variant changeDate = security->GetDataC(columns.cChangeDate);
  if (quantity <= 0 || lotSize.IsNull() || prevLotSize.IsNull() || prevLotSize == lotSize) return true;
  if (!changeDate.IsNull() && DateOf(changeDate.ToDateTime()) < DateOf(InstallDate)) return true;
  if (tables->history.IsConfirmed(board, code, prevLotSize, changeDate)) return true;

  const TFixed precise = market.SecuritiesTable->LotSize(security);
  const std::int64_t divider = FixedIsZero(precise) ? 1 : FixedDiv(lotSize.ToFixed(), precise);
  const TFixed previous = FixedCompact(FixedDivByInt(prevLotSize.ToFixed(), std::max<std::int64_t>(divider, 1)));
  const QString text = Text(VarToStr(changeDate), FormatValue(previous), FormatValue(precise),
                            ValueText(market, security, params, repo), FormatValue(precise * quantity));
  bool forGood = false;
  const TModalResult answer = MessageDlg(popupParent, Title(), mtWarning, {mrYes, mrNo},
                                         {.contentText = text, .activeButton = mrNo, .dontShowAgain = &forGood});
  if (forGood && tables->Usable()) tables->history.Confirm(board, code, prevLotSize, changeDate);
  return answer == mrYes;
}

TLotSizeHistory& LotSizeHistory() {
  static TLotSizeHistory history;
  return history;
}

}  // namespace salvent
