#include "ui/shell/valuesets/ValueSetCommands.h"

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSetObserver.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tools/valuesets/ValueSetEditors.h"
#include "tools/valuesets/ValueSetsDialog.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

constexpr TText ValueSetSecs{"ValueSetSecs", "Security"};
constexpr TText ValueSetFirms{"ValueSetFirms", "Counterparty"};
constexpr TText ValueSetSettleCodes{"ValueSetSettleCodes", "SettleCode"};
constexpr TText ValueSetTrdAccs{"ValueSetTrdAccs", "Account"};
constexpr TText ValueSetClients{"ValueSetClients", "Client"};
constexpr TText ValueSetsActivated{"ValueSetsActivated", "Data Sets activated"};
constexpr TText ValueSetsInfo{"ValueSetsInfo", "To edit data sets use \"Data Sets\" command from \"Tools\" menu."};

TValueSetInfo SetOf(TValueSetType id, const QString& name, const QString& table, const QString& key,
                    const QString& names, const QString& shown, const QString& filter = {}) {
  return {.id = id,
          .name = name,
          .table = table,
          .idFields = {key},
          .displayFields = shown.split(u','),
          .choiceFields = names.split(u',') + QStringList(key),
          .filter = filter};
}

/// A logon that is repeated without a session closing in between finds the sets there already.
void AddSet(TValueSets& sets, TValueSetInfo info) {
  if (!sets.GetSet(info.id)) sets.Add(std::make_unique<TValueSet>(std::move(info)));
}

}  // namespace

TValueSetCommands::TValueSetCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto sessionData = [this] { return Main.HasSessionData(); };
  const auto writable = [] { return !Settings().Datasets().ReadOnly(); };

  ExcludeSecs = Command(
      "ExcludeSecsFromValueSet", {.caption = "&Hide Security(s)", .category = "Tools"}, [this] { ExcludeSecurities(); },
      [=, this](TAction& action) {
        const bool usable = sessionData() && writable() &&
                            !Main.UlmarManager().MarketType().HasAny({mktFO, mktCommodity}) &&
                            BrowsesSecurities({"Secs"});
        action.setVisible(usable);
        // It hides the marked securities: not while the one that the user stands on is left out of them.
        const IVynBrowser* browser = usable ? Main.GetActiveBrowser() : nullptr;
        if (FocusOffMarks(browser)) return action.Refuse(FocusedRowNotMarked);
        action.setEnabled(MultiRecOpEnabled(browser, true));
      });
  IncludeSec = Command(
      "IncludeSecsInValueSet", {.caption = "&Show Security", .category = "Tools"}, [this] { IncludeSecurity(); },
      [=, this](TAction& action) {
        // Only the found securities may hold one that the sets hide.
        action.setVisible(sessionData() && writable() && BrowsesSecurities({"FoundSecurities"}));
      });
  DataSets = Simple("EditValueSets", {.caption = "&Data Sets...",
                                      .category = "Tools",
                                      .params = {{.name = "BOARDID", .items = {"%BOARDID", "%SECBOARD"}}},
                                      .onUpdate = [=](TAction& action) { action.setEnabled(sessionData()); }});
  DataSets->OnExecute = [this](const PVynContext& context) {
    TVynParams params = context->GetParams();
    if (!BrowsesSecurities({"Secs", "Boards"})) params.Clear();
    EditValueSets(params);
  };
  UseValueSets = Command(
      "UseValueSets", {.caption = "A&pply Data Sets", .category = "Tools", .shortcut = "Ctrl+Shift+Space"},
      [this] { ToggleUseValueSets(); },
      [=](TAction& action) {
        const bool available = sessionData();
        action.setVisible(available);
        action.SetChecked(available && Settings().Profile().UseValueSets);
        action.setEnabled(available && writable());
      });
}

void TValueSetCommands::FormCreate() {
  Main.ValueSets().OnChange = [this](TValueSets& sets) { ValueSetsChanged(sets); };
  // The rows of the securities and of the boards offer the sets first.
  if (auto* tables = Main.FindModule<TTableCommands>()) {
    tables->ctxSecs->Items.insert(tables->ctxSecs->Items.end(), {ExcludeSecs, IncludeSec, DataSets, UseValueSets});
    tables->ctxBoards->Items.push_back(DataSets);
  }
}

void TValueSetCommands::CreateValueSets(TValueSets& sets) {
  AddSet(sets,
         SetOf(vstSecs, ValueSetSecs(), Main.BrowseAction("Secs").Table, "SECCODE", "SHORTNAME", "SHORTNAME,SECCODE"));
  if (AccessManager().UserRoleSafe().isEmpty() || !AccessManager().MemberOf("Traders")) return;
  AddSet(sets, SetOf(vstFirms, ValueSetFirms(), "FIRMS", "FIRMID", "FIRMNAME", "FIRMNAME,FIRMID",
                     Format("TYPE & %d != 0", DefaultCpFirmTypeMask)));

  const TKelmaIface* market = UlmarManager().Market();
  const bool clientMarket =
      !UlmarManager().MarketType().Has(mktCurrency) || (market && market->Options.Has(kmoClientCode));
  if (!clientMarket) return;
  const TVynTableList& tables = Main.MainStore().Tables();
  if (tables.Find("SETTLECODES")) {
    AddSet(sets, SetOf(vstSettleCodes, ValueSetSettleCodes(), "SETTLECODES", "SETTLECODE", "SETTLECODE",
                       "SETTLECODE,SETTLEDATE,SETTLEDATE2"));
  }
  if (tables.Find("TRDACC")) {
    AddSet(sets, SetOf(vstTrdAccs, ValueSetTrdAccs(), "TRDACC", "TRDACCID", "TRDACCID", "TRDACCID"));
  }
  if (tables.Find("CLIENTCODES") && AccessManager().FirmKind() != fkCorporate) {
    AddSet(sets, SetOf(vstClientCodes, ValueSetClients(), "CLIENTCODES", "CLIENTCODE", "CLIENTCODE,DETAILS",
                       "CLIENTCODE,DETAILS"));
  }
}

void TValueSetCommands::OnKelmaUserTypeKnown() {
  // Lists of boards that are gone would otherwise be stored for ever.
  const TVynTable* boards = Main.MainStore().Tables().Find(Main.BrowseAction("Boards").Table);
  if (!boards) return;
  TValueSets& sets = Main.ValueSets();
  for (int index = 0; index < sets.Count(); ++index) {
    TValueSet& set = sets.GetByIndex(index);
    if (dynamic_cast<const TExternalValueSet*>(&set)) continue;
    for (const QString& board : set.Values().Boards()) {
      if (!boards->Records().Find({board})) set.Values().SetList(board, nullptr);
    }
  }
}

void TValueSetCommands::ProfileValuesLoaded() {
  TValueSets& sets = Main.ValueSets();
  fLinkedTableCount = 0;
  bool any = false;
  for (int index = 0; index < sets.Count(); ++index) {
    const auto* set = dynamic_cast<const TExternalValueSet*>(&sets.GetByIndex(index));
    if (!set || set->FileName().isEmpty() || !set->AutoLoad()) continue;
    any = true;
    for (const QString& table : set->LinkedTables()) {
      ++fLinkedTableCount;
      const auto loaded = [this](TKelmaJob&) {
        if (--fLinkedTableCount == 0) LoadExternalValueSets();
      };
      if (!UlmarManager().LoadTable(table, {}, false, {this, loaded})) --fLinkedTableCount;
    }
  }
  sets.LinkedTableCount = fLinkedTableCount;
  if (any && fLinkedTableCount == 0) LoadExternalValueSets();
}

void TValueSetCommands::LoadExternalValueSets() {
  TValueSets& sets = Main.ValueSets();
  sets.LinkedTableCount = 0;
  for (int index = 0; index < sets.Count(); ++index) {
    auto* set = dynamic_cast<TExternalValueSet*>(&sets.GetByIndex(index));
    if (set && !set->FileName().isEmpty() && set->AutoLoad()) {
      LoadValueSetFromFile(&Main, *set, set->FileName(), Main.MainStore(), false);
    }
  }
}

void TValueSetCommands::EditValueSets(const TVynParams& params) {
  salvent::EditValueSets(&Main, Main.ValueSets(), UlmarManager(), Main.MainStore(), params);
}

void TValueSetCommands::ValueSetsChanged(TValueSets& sets) {
  if (!sets.Modified()) return;
  TValueSetTypes types;
  for (int index = 0; index < sets.Count(); ++index) {
    if (sets.GetByIndex(index).Modified()) types.Include(sets.GetByIndex(index).Id());
  }
  if (types.HasAny({vstSecs, vstFoSecTypes})) UlmarManager().UpdateValueSetFlags();
  if (Settings().Profile().UseValueSets && !types.IsEmpty()) Main.NotifyValueSetsChanged(types);
  if (!Settings().Datasets().ReadOnly()) {
    sets.Save(Settings().Datasets().Document());
    Settings().Datasets().Save();
  }
}

void TValueSetCommands::ToggleUseValueSets() {
  TTEProfile& profile = Settings().Profile();
  profile.UseValueSets = !profile.UseValueSets;
  Main.NotifyValueSetsChanged(TValueSetTypes::Range(vstSecs, vstCpTrdAccs));
}

bool TValueSetCommands::BrowsesSecurities(const QStringList& sources) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  return browser && sources.contains(SourceOf(browser), Qt::CaseInsensitive);
}

void TValueSetCommands::ExcludeSecurities() {
  IVynBrowser* browser = Main.GetActiveBrowser();
  TValueSet* set = Main.ValueSets().GetSet(vstSecs);
  if (!browser || !set || !browser->GetCurrent()) return;
  const auto excludeRow = [set](const TVynRecord* row) {
    const QString board = row->AsString("SECBOARD");
    TValueList* list = set->Values().GetList(board);
    if (!list) {
      list = &set->Values().Ensure(board);
      list->SetExcludeMode(true);
    }
    list->Exclude(row->AsString("SECCODE"));
  };
  const TVynGridBookmarks* marks = browser->GetSelection();
  if (marks && marks->Count() > 0) {
    const TWaitCursor wait;
    for (int index = 0; index < marks->Count(); ++index) excludeRow(marks->GetItem(index));
  } else {
    excludeRow(browser->GetCurrent());
  }
  Main.ValueSets().Changed();

  if (Settings().Profile().UseValueSets) return;
  ToggleUseValueSets();
  if (fDontWarnValueSetActivation) return;
  MessageDlg(&Main, ValueSetsActivated(), mtInformation, {mrClose},
             {.contentText = ValueSetsInfo(), .dontShowAgain = &fDontWarnValueSetActivation});
}

void TValueSetCommands::IncludeSecurity() {
  IVynBrowser* browser = Main.GetActiveBrowser();
  TValueSet* set = Main.ValueSets().GetSet(vstSecs);
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  if (!row || !set) return;
  if (TValueList* list = set->Values().GetList(row->AsString("SECBOARD"))) list->Include(row->AsString("SECCODE"));
  Main.ValueSets().Changed();
  const QString marketSecs = "Secs" + NameOfMarket(Main.GetCurrentMarket());
  TAction* secs = SupportedMarketTypes.Count() > 1 ? Main.FindAction(marketSecs) : nullptr;
  if (!secs) secs = Main.FindAction("Secs");
  // The securities window says so when the security can't be shown there.
  TTableCommands& tables = Main.Module<TTableCommands>();
  tables.SecMustBeShown = true;
  const auto shown = qScopeGuard([&tables] { tables.SecMustBeShown = false; });
  if (secs) secs->Execute();
}

}  // namespace salvent
