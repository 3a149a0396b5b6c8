#include "reports/dialogs/ViewReportDialog.h"

#include <QTimer>

#include "engine/UlmarManager.h"
#include "reports/module/ReportRules.h"
#include "reports/module/ReportsModule.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

/// The column of USTRADES that names a report of that type: the firm's own, or the counterparty's.
QString ReportColumn(bool fromSent, QChar reportType) {
  const QString own = fromSent ? "REPORTNO" : "CPREPORTNO";
  if (reportType == u'E') return fromSent ? "EARLYSETTLEREPORTNO" : "EARLYSETTLECPREPORTNO";
  if (reportType == u'O') return fromSent ? "OPENREPOREPORTNO" : "OPENREPOCPREPORTNO";
  return own;
}

}  // namespace

TdlgViewReport::TdlgViewReport(QObject* owner, TArgs args) : TdlgBase(owner) {
  SetCaption("Trades of report #");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetDefaultButton(CloseButton);
  SetCancelButton(CloseButton);
  const TAccessManager& access = AccessManager();
  const TmdlReports& module = TmdlReports::Instance();
  Edit->setEnabled(args.active && args.fromSentReports && args.reportType == u'S' &&
                   access.Accessible(module.ReportEdit));
  Withdraw->setEnabled(args.active && args.fromSentReports && access.Accessible(module.ReportWd));
  Accept->setEnabled(args.active && !args.fromSentReports && access.Accessible(module.ReportAccept));

  gridTrades->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoHideSort, tgoRowHilight, tgoColRibbon});
  for (const auto& [mapping, width] : std::initializer_list<std::pair<const char*, int>>{{"TRADENO", 108},
                                                                                         {"SECBOARD.TEXT", 100},
                                                                                         {"SECCODE.TEXT", 80},
                                                                                         {"TYPE.TEXT", 40},
                                                                                         {"URGENCYFLAG.TEXT", 24},
                                                                                         {"SETTLEDATE", 80},
                                                                                         {"BALANCE", 84},
                                                                                         {"PRECISEBALANCE", 100},
                                                                                         {"AMOUNT", 100},
                                                                                         {"FIRMID.TEXT", 80},
                                                                                         {"TRDACCID", 80},
                                                                                         {"BANKACCID", 80},
                                                                                         {"REPOTRADENO", 100},
                                                                                         {"CPFIRMID.TEXT", 80},
                                                                                         {"CPTRDACCID", 80},
                                                                                         {"BROKERREF", 80}}) {
    gridTrades->Columns().Add(mapping)->SetWidth(width);
  }
  SetLayout(Column{Grow(MinSize(gridTrades, 100, 10)), Buttons{Edit, Withdraw, Accept, Stretch(), CloseButton}});

  if (HasShellServices()) ShellServices().UlmarManager().LoadTable("USTRADES");
  TVynTable* trades = args.store.Tables().GetTable("USTRADES");
  trades->Columns().GetName("BUYSELL");
  trades->Columns().GetName("INSTRTYPE");
  const bool enhanced = IsEnhancedReportsMode(args.store);
  if (enhanced) {
    args.params.Delete("TRDACCID");
    args.params.Delete("CPTRDACCID");
  } else if (TVynGridColumn* column = gridTrades->Columns().Find("BANKACCID")) {
    column->SetVisible(false);
  }
  const bool precise = trades->Columns().Find("PRECISEBALANCE") != nullptr;
  if (TVynGridColumn* column = gridTrades->Columns().Find(precise ? "BALANCE" : "PRECISEBALANCE"))
    column->SetVisible(false);
  for (TVynGridColumn* column : gridTrades->Columns().Items()) {
    if (!trades->Columns().Find(column->Mapping().section(u'.', 0, 0))) column->SetVisible(false);
  }

  fFilter.emplace(trades);
  const TVynParam* number = args.params.Find(args.fromSentReports ? "REPORTNO" : "CPREPORTNO");
  if (number) {
    fReportNo = VarToStr(number->Value());
    TVynParams criteria;
    criteria.Add().Assign(*number);
    criteria[0].SetName(ReportColumn(args.fromSentReports, args.reportType));
    fFilter->Setup(criteria);
  }
  fView = trades->Select(
      {}, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = fFilter->Active() && fFilter->Match(row); });
  gridTrades->SetView(fView.get());
  gridTrades->OnGetText = [](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (row) text = SignedAmountText(*row, column->Mapping(), text);
  };
}

TdlgViewReport::~TdlgViewReport() {
  gridTrades->SetView(nullptr);
}

TModalResult TdlgViewReport::Execute(TArgs args) {
  const TOwned<TdlgViewReport> dialog = CreateOwned<TdlgViewReport>(nullptr, std::move(args));
  return dialog->ShowModal();
}

void TdlgViewReport::Loaded() {
  TdlgBase::Loaded();
  SetCaption(Caption() + fReportNo);
}

void TdlgViewReport::DoShow() {
  TdlgBase::DoShow();
  gridTrades->OptimizeColumns();
  QTimer::singleShot(0, this, [this] { ExpandFormToFitGrid(this, gridTrades); });
}

}  // namespace salvent
