#include "ui/shell/finder/SecurityFinder.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ValueSets.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/finder/FoundSecurities.h"

namespace salvent {

namespace {

constexpr QRgb NotTradedText = 0xFF5A5A5A;

/// TSearchRowLocation: where a found security comes from.
constexpr QChar FromInformationServer = u'2';
constexpr QChar FromBoth = u'3';

bool DataSetsFixed() {
  return Settings().Datasets().ReadOnly();
}

QChar LocationOf(const TVynRecord& row, const TVynColumn* location) {
  const QString text = location ? row.AsString(location) : QString();
  return text.isEmpty() ? QChar() : text.front();
}

}  // namespace

TSecurityFinder::TSecurityFinder(TfmBaseMain& main)
    : TShellModule(main),
      FoundSecurities(Browse("FoundSecurities",
                             {.caption = "Fo&und Securities",
                              .category = "Tables.MarketData",
                              .onPrepare = [this](const PVynContext& context) { FoundSecuritiesPrepare(context); }},
                             {.table = "SYS_SEARCHRESULTS",
                              .fields = "SECCODE.TEXT,SECBOARD.TEXT,SECBOARD,LOCATION,IS_TRADED",
                              .order = "IS_TRADED DESC,SECBOARD.Text",
                              .options = {boRowHilight, boNoStore},
                              .colors = {{.name = "NotTraded", .caption = "Not Traded", .fore = NotTradedText}},
                              .onFormat = [this](const TVynCell& cell) { FoundSecuritiesFormat(cell); }})),
      fFinderGlobalFilter(
          [this](TVynView*, TVynRecord* row, bool& accept) { accept = !row || FinderGlobalFilterAccept(*row); }),
      fSearchGlobalFilter(
          [this](TVynView*, TVynRecord* row, bool& accept) { accept = !row || SearchGlobalFilterAccept(*row); }) {
  ClassOf<TfrBaseBrowse>().RegisterChild("FoundSecurities", ClassOf<TfrFoundSecsBrowse>());
}

void TSecurityFinder::OnKelmaStoreCreate(TVynStore& store) {
  if (TVynTable* finder = store.Tables().Find("SYS_FINDER")) {
    cFinderSecCode = finder->Columns().Find("SECCODE");
    fFinderGlobalFilter.SetTable(finder);
    fFinderGlobalFilter.SetEnabled(true);
  }
  if ((fSearchTable = store.Tables().Find("SYS_SEARCHRESULTS"))) {
    const TVynColumnList& columns = fSearchTable->Columns();
    cSearchSecBoard = columns.Find("SECBOARD");
    cSearchSecCode = columns.Find("SECCODE");
    fLocationColumn = columns.Find("LOCATION");
    fSearchGlobalFilter.SetTable(fSearchTable);
    fSearchGlobalFilter.SetEnabled(true);
  }
}

void TSecurityFinder::OnKelmaStoreReset(TVynStore&) {
  for (TVynAccept* filter : {&fFinderGlobalFilter, &fSearchGlobalFilter}) {
    filter->SetEnabled(false);
    filter->SetTable(nullptr);
  }
  fSearchTable = nullptr;
  cFinderSecCode = cSearchSecBoard = cSearchSecCode = fLocationColumn = IsTradedColumn = nullptr;
}

void TSecurityFinder::PrepareDrawing() {
  const TVynTable* table = Main.MainStore().Tables().Find(FoundSecurities->Table);
  IsTradedColumn = table ? table->Columns().Find("IS_TRADED") : nullptr;
}

TVynRecord* TSecurityFinder::FindSecurity(const QString& board, const QString& code,
                                          TFindSecurityOptions options) const {
  const TKelmaIface* market = UlmarManager().Market();
  if (!options.Has(fsoButVyn) && market) {
    if (TVynRecord* security = market->FindSecurity(board, code)) return security;
    if (options.Has(fsoIndexes) && market->IndexesTable && market->IndexesTable->VynTable) {
      if (TVynRecord* index = market->IndexesTable->VynTable->Records().Find({board, code})) return index;
    }
  }
  if (!options.Has(fsoOPV) || !fSearchTable || !cSearchSecBoard || !cSearchSecCode) return nullptr;
  // The view leaves out the results that the user's fixed data sets exclude.
  const TVynView& results = *fSearchTable->GetDefaultView();
  const int found = results.Find(std::vector<Variant>{board, code}, "SECBOARD,SECCODE");
  if (found < 0) return nullptr;
  TVynRecord* row = results.Records()[found];
  if (!options.Has(fsoButVyn)) return row;
  const QChar location = LocationOf(*row, fLocationColumn);
  return location == FromInformationServer || location == FromBoth ? row : nullptr;
}

TVynRecord* TSecurityFinder::FindSecurity(TVynRecord* row, TFindSecurityOptions options) const {
  if (!row) return nullptr;
  if (!options.Has(fsoButVyn)) {
    const TKelmaIface* market = UlmarManager().Market();
    const auto isTableOf = [row](const TKelmaMessage* message) { return message && row->Table() == message->VynTable; };
    if (market && (isTableOf(market->SecTable) || (options.Has(fsoIndexes) && isTableOf(market->IndexesTable))))
      return row;
  }
  const TVynColumn* board = row->Table()->Columns().Find("SECBOARD");
  const TVynColumn* code = row->Table()->Columns().Find("SECCODE");
  return board && code ? FindSecurity(row->AsString(board), row->AsString(code), options) : nullptr;
}

TVynRecord* TSecurityFinder::FindSecurity(const TVynParams& params, TFindSecurityOptions options) const {
  const QString board = VarToStr(params.Get("SECBOARD"));
  const QString code = VarToStr(params.Get("SECCODE"));
  return board.isEmpty() || code.isEmpty() ? nullptr : FindSecurity(board, code, options);
}

TVynRecord* TSecurityFinder::FindSecurity(const IVynBrowser* browser, TFindSecurityOptions options) const {
  if (!browser) return nullptr;
  if (TVynRecord* security = FindSecurity(browser->GetCurrent(), options)) return security;
  const PVynContext context = browser->GetContext();
  return context ? FindSecurity(context->GetParams(), options) : nullptr;
}

TVynRecord* TSecurityFinder::FindSecurity(const IVynDisplay* display, TFindSecurityOptions options) const {
  if (const auto* browser = dynamic_cast<const IVynBrowser*>(display)) return FindSecurity(browser, options);
  const PVynContext context = display ? display->GetContext() : nullptr;
  return context ? FindSecurity(context->GetParams(), options) : nullptr;
}

TSecuritiesSource TSecurityFinder::SecuritiesSource(const IVynDisplay* display) const {
  const auto* browser = dynamic_cast<const IVynBrowser*>(display);
  const TVynRecord* current = browser ? browser->GetCurrent() : nullptr;
  if (!current) return {};
  TSecuritiesSource source;
  source.Set(ssSingleRec, SingleRecOpEnabled(display, true));
  source.Set(ssMultipleRec, MultiRecOpEnabled(browser, false));
  const bool found = SourceOf(display).compare(FoundSecurities->objectName(), Qt::CaseInsensitive) == 0;
  const TVynColumn* location = current->Table()->Columns().Find("LOCATION");
  source.Set(found && LocationOf(*current, location) == FromInformationServer ? ssFoundInWeb : ssFoundInVyn, true);
  return source;
}

bool TSecurityFinder::FinderGlobalFilterAccept(const TVynRecord& row) const {
  if (!DataSetsFixed()) return true;
  const TValueSet* set = Main.ValueSets().GetSet(vstSecs);
  if (!set || set->WholeList().Empty()) return true;
  return cFinderSecCode && set->WholeList().Contains(row.AsString(cFinderSecCode));
}

bool TSecurityFinder::SearchGlobalFilterAccept(const TVynRecord& row) const {
  if (!DataSetsFixed()) return true;
  const TValueSet* set = Main.ValueSets().GetSet(vstSecs);
  if (!set || !cSearchSecBoard || !cSearchSecCode) return true;
  const TValueList* list = set->Values().GetList(row.AsString(cSearchSecBoard));
  return !list || list->Contains(row.AsString(cSearchSecCode));
}

void TSecurityFinder::FoundSecuritiesPrepare(const PVynContext& context) const {
  auto* browse = dynamic_cast<IVynBrowseContext*>(context.get());
  if (!browse) return;
  QStringList& hidden = browse->GetHiddenFields();
  for (const QString field : {"LOCATION", "IS_TRADED"}) {
    if (!hidden.contains(field, Qt::CaseInsensitive)) hidden.append(field);
  }
  browse->SetOrder("SECBOARD");
  TVynParams& params = context->GetParams();
  if (TVynParam* code = params.Find("SECCODE")) {
    code->SetValue(Variant());
  } else {
    params.Add("SECCODE", Variant());
  }
}

void TSecurityFinder::FoundSecuritiesFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (!row || !IsTradedColumn || row->Table() != IsTradedColumn->Table()) return;
  if (FoundSecurities->Colors().Find("NotTraded") && !row->AsBoolean(IsTradedColumn)) cell.ApplyColors("NotTraded");
}

}  // namespace salvent
