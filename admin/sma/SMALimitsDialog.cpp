#include "admin/sma/SMALimitsDialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace salvent {
namespace {

/// A user with it edits the restrictions of his firm's users, their client codes excepted.
constexpr std::uint32_t SponsorBit = 0x8000000;
/// Firms of these types have no sponsored users.
constexpr std::int64_t NoSponsoredFirmTypes = 0x6000;

constexpr TText SaveChangesQuestion{"SMASaveChangesQuestion", "Save restriction changes for %s \"%s\"?"};
constexpr TText RevertChangesQuestion{"SMARevertChangesQuestion", "Revert restriction changes for %s \"%s\"?"};
constexpr TText UserPrompt{"SMAUserPrompt", "user"};
constexpr TText FirmCaption{"TransSMALimits", "FirmCaption", "Firm:"};
constexpr TText GroupPrompt{"SMAGroupPrompt", "group"};

/// The captions of the lists, in the order of the elements.
constexpr TText PageCaptions[] = {
    {"TransSMALimits", "GeneralPage", ""},
    {"TransSMALimits", "OrdersPage", "Order limits"},
    {"TransSMALimits", "HoldingsPage", "Max. security positions"},
    {"TransSMALimits", "PositionsPage", "Max. money positions"},
    {"TransSMALimits", "ClientsPage", "Client code limits"},
    {"TransSMALimits", "BoardsPage", "List of boards"},
    {"TransSMALimits", "SecsPage", "List of security codes"},
    {"TransSMALimits", "SecBoardsPage", "List of securities"},
    {"TransSMALimits", "TrdaccBoardPage", "Trd. accounts - boards"},
};

struct TElemInfo {
  const char* table;
  const char* transaction;
  /// The suffix of the page's control names.
  const char* name;
  const char* switchCaption;
  /// The owner's column that says whether it has the list, and whether black or white.
  const char* accessType = nullptr;
};

constexpr TElemInfo Elements[LimitElemCount] = {
    {"USERS", "SET_U_LIMIT_PARAMS", "General", ""},
    {"U_ORDER_LIMITS", "SET_U_ORDER_LIMIT", "Orders", "Turn on order limits"},
    {"U_HOLD_LIMITS", "SET_U_HOLD_LIMIT", "Holdings",
     "Turn on the maximum buy and sell intraday positions limits (in securities)"},
    {"U_POSN_LIMITS", "SET_U_POSN_LIMIT", "Positions",
     "Turn on the maximum buy and sell intraday positions limits (in money)"},
    {"USER_CLIENT", "OPR_USER_CLIENT_SET", "Clients", "Limit list of allowed clients"},
    {"U_BOARD_ACCESS", "SET_U_BOARD_ACCESS", "Boards", "Limit list of allowed boards", "BOARDACCESSTYPE"},
    {"U_SECUNIQ_ACCESS", "SET_U_SECUNIQ_ACCESS", "Secs", "Limit list of allowed security codes", "SECUNIQACCESSTYPE"},
    {"U_SEC_ACCESS", "SET_U_SEC_ACCESS", "SecBoards", "Limit list of allowed securities", "SECACCESSTYPE"},
    {"U_TRDACC_BOARD_RESTR", "SET_U_TRDACC_BOARD_RESTR", "TrdaccBoard",
     "Limit list of allowed boards for trading accounts"},
};

const TElemInfo& Info(TLimitElem element) {
  return Elements[static_cast<int>(element)];
}

/// The last firm and user chosen in this run of the program.
QString LastFirmID;
QString LastUserID;

}  // namespace

QString TdlgTransSMALimits::TableName(TLimitElem element) {
  return Info(element).table;
}

QString TdlgTransSMALimits::TransactionName(TLimitElem element) {
  return Info(element).transaction;
}

bool TdlgTransSMALimits::Available(const TUlmarManager& manager, TLimitElem element) {
  return manager.FindTable(TableName(element)) && manager.FindTransaction(TransactionName(element));
}

bool TdlgTransSMALimits::Available(const TUlmarManager& manager) {
  if (!Available(manager, smaGeneral)) return false;
  for (int index = 1; index < LimitElemCount; ++index) {
    if (Available(manager, ElementAt(index))) return true;
  }
  return false;
}

TdlgTransSMALimits::TdlgTransSMALimits(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("SMA Limits");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  Ok->hide();
  Cancel->setText("Close");
  btApply->setAutoDefault(false);
  btRevert->setAutoDefault(false);
  frmUserID->SetCaptions({}, {});
  if (auto* label = frmUserID->findChild<QLabel*>("Id")) label->hide();
  OnlySMAUsers->setChecked(true);
  lcGroupID->SetStyle(lcsDropDownList);
  TTextLimit::Set(lcGroupID, 12);
  neTransRateLimit->SetFormat(nefInteger);
  neTransRateLimit->SetMaxLength(6);
  lvLimits->setSelectionMode(QAbstractItemView::SingleSelection);
  SetWidthLimit(DialogWidthLimit);
  for (int index = 1; index < LimitElemCount; ++index) {
    const TLimitElem element = ElementAt(index);
    CreatePage(element, Info(element).switchCaption);
  }

  // Wide enough for the names of firms and users.
  const int nameWidth = fontMetrics().horizontalAdvance(QString(34, u'0'));
  for (QWidget* lookup : std::initializer_list<QWidget*>{frmFirmID->Lookup(), frmUserID->Lookup(), lcGroupID})
    lookup->setMinimumWidth(nameWidth);
  // Each box lies under its label, so that the pages of limits have the room of their long switches.
  InstallLayout(frmFirmID, Column{frmFirmID->findChild<QLabel*>("Id"), Indent(frmFirmID->Lookup())}, 0);
  InstallLayout(frmUserID, frmUserID->Lookup(), 0);
  // On a screen too short for the whole, the switches of the owner's users and restrictions come up beside the
  // captions of the users and of the limits, and the list of pages gives up lines; on a shorter screen still the
  // owner scrolls, while the list of pages stays in sight beside the page that it chooses.
  const Column owner{frmFirmID,         OnlySMAUsers,
                     Space(),           Row{rbUsers, Stretch(), RoomFor(OnlySMAUsers)},
                     Indent(frmUserID), rbGroups,
                     Indent(lcGroupID), Space(),
                     RestrictionOn,     Field(TransRateLimit, Width(neTransRateLimit, 8))};
  SetLayout(Column{Grow(Row{Column{Scrollable(owner), Space(), Row{LimitList, Stretch(), RoomFor(RestrictionOn)},
                                   Grow(MinSize(lvLimits, 30, 15, 3))},
                            Grow(MinSize(pcLimits, 80, 24))}),
                   Buttons{btApply, btRevert, Stretch(), Ok, Cancel}});

  WhenClicked(OnlySMAUsers, &TdlgTransSMALimits::OnlySMAUsersClick);
  WhenClicked(rbUsers, [this] { SetLimitOwner(loUser); });
  WhenClicked(rbGroups, [this] { SetLimitOwner(loGroup); });
  WhenClicked(RestrictionOn, &TdlgTransSMALimits::RestrictionOnClick);
  On(neTransRateLimit, &TKelmaNumberEdit::OnChange, &TdlgTransSMALimits::RestrictionOnClick);
  On(neTransRateLimit, &TKelmaNumberEdit::editingFinished, &TdlgTransSMALimits::NeTransRateLimitExit);
  On(lcGroupID, &TVynLookupCombo::OnChange, [this] {
    if (fChanging == 0) SetCurrentGroupID(VarToStr(lcGroupID->KeyValue()));
  });
  On(lvLimits, &QListWidget::currentItemChanged, [this](QListWidgetItem* item) {
    if (!fSelecting && item) SelectPage(static_cast<TLimitElem>(item->data(Qt::UserRole).toInt()));
  });
  WhenClicked(btApply, &TdlgTransSMALimits::ApplyChanges);
  WhenClicked(btRevert, &TdlgTransSMALimits::RevertChangesClick);
}

void TdlgTransSMALimits::FormCreate() {
  TdlgBaseTE::FormCreate();
  FitToField(neTransRateLimit, TransactionName(smaGeneral), "TRATELIMIT");
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  fAdministrator = IsAdministrator();
  fReadOnlyMode = !fAdministrator && (AccessManager().UserType() & SponsorBit) == 0;

  // The lists of the frames ask the views.
  CreateViews();
  frmFirmID->SetCaptions(FirmCaption(), FirmCaption());
  frmFirmID->OnAccept = [this](TVynView*, TVynRecord* row, bool& accept) { AcceptFirmID(row, accept); };
  frmFirmID->SetListMode(lmFirm);
  OnlySMAUsers->setVisible(!fReadOnlyMode);
  frmUserID->OnAccept = [this](TVynView*, TVynRecord* row, bool& accept) { AcceptUserID(row, accept); };
  frmUserID->SetListMode(lmUser);
  fTrdAccFilter = std::make_unique<TParamsFilter>(Store()->Tables().Find("TRDACC"));
  fClientFilter = std::make_unique<TParamsFilter>(Store()->Tables().Find("CLIENTCODES"));

  for (int index = 0; index < LimitElemCount; ++index) {
    const TLimitElem element = ElementAt(index);
    TLimitControls& controls = Controls(element);
    controls.ReadOnly = !fAdministrator && !((AccessManager().UserType() & SponsorBit) != 0 && element != smaClients);
    controls.Available = Available(*Manager(), element);
  }
  for (int index = 1; index < LimitElemCount; ++index) {
    const TLimitElem element = ElementAt(index);
    if (Controls(element).Available) fLimitNames.emplace_back(PageCaptions[index](), element);
  }
  fLimitOwner = loGroup;
  SetLimitOwner(loUser);
}

void TdlgTransSMALimits::CreatePage(TLimitElem element, const QString& switchCaption) {
  TLimitControls& controls = Controls(element);
  const QString name = Info(element).name;
  auto* page = Add<QWidget>("pg" + name);
  // The long sentence of the switch takes lines where the screen is too narrow for it on one.
  controls.OnOff = Add<TWrappedCheckBox>("On" + name, switchCaption);
  controls.Grid = Add<TVynGrid>("Grid" + name);
  controls.Editor = Add<TfrmGridEdit>("Edit" + name);
  controls.LoadError = Add<QLabel>("Error" + name);
  controls.LoadError->setWordWrap(true);
  controls.LoadError->setTextFormat(Qt::PlainText);
  controls.LoadError->setStyleSheet("color: #c00000");
  controls.LoadError->hide();
  TLayoutItem switches = controls.OnOff;
  if (IsList(element)) {
    controls.BlackList = Add<QRadioButton>("Black" + name, "Black list");
    controls.WhiteList = Add<QRadioButton>("White" + name, "White list");
    controls.WhiteList->setChecked(true);
    // The kind of list lies under its switch, whose sentence takes the page's width in Russian.
    switches = Column{controls.OnOff, Indent(Row{controls.BlackList, Space(18), controls.WhiteList, Stretch()})};
    for (QRadioButton* button : {controls.BlackList, controls.WhiteList}) {
      WhenClicked(button, [this, element] { Changed(element); });
    }
  }
  InstallLayout(page, Column{switches, controls.LoadError, Grow(controls.Grid), controls.Editor}, 0);
  pcLimits->addWidget(page);

  controls.Grid->SetOptions(
      {tgoIndicator, tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoMultiSelect, tgoVarHeight});
  controls.Grid->OnGetText = [this](TVynGridColumn* column, TVynRecord* row, QString& text) {
    GridGetText(column, row, text);
  };
  controls.Grid->OnFormatCell = [grid = controls.Grid](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    const TVynRecord* row = cell.y() >= 0 ? grid->RecordAt(cell.y()) : nullptr;
    if (row && row->RowFlags().Has(rfHighlight)) canvas.Font.setBold(true);
  };
  On(controls.Grid, &TVynGrid::OnRowNoChange, [this, element] { UpdateRestrictionCount(element); });
  WhenClicked(controls.OnOff, [this, element] { LimitsOnClick(element); });
  controls.Editor->MaxRecords = RecordLimit;
  if (element == smaOrders) controls.Editor->SetNullKeys(true);
  if (element == smaHoldings) controls.Editor->SetNumberOptionsFor("VALPOSITION", {neoNegativeAllowed});
  controls.Editor->OnUpsertRow = [this, element](TVynGrid*, TVynRecord* row) { GridEditUpsertRow(element, row); };
  controls.Editor->OnBeforeEditRow = [this, element](TVynGrid*, TVynRecord* row, TGridEditAction) {
    GridEditBeforeEditRow(element, row);
  };
  controls.Editor->OnLookupAccept = [this](TVynView* view, TVynRecord* row, bool& accept) {
    if (fAdministrator) AcceptLookup(view, row, accept);
  };
}

void TdlgTransSMALimits::CreateViews() {
  fFirmsTable.emplace(*Store(), taOptional);
  fUsersTable.emplace(*Store(), taOptional);
  if (TVynTable* users = Store()->Tables().Find("USERS")) {
    fSmaUsersView = users->Select("FIRMID", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
      accept = accept && fUsersTable->IsSMAUser(row);
    });
  }
  fUserGroupsTable = Store()->Tables().Find("USERGROUPS");
  if (!fUserGroupsTable) return;
  lcGroupID->SetKeyField("USERGROUP");
  lcGroupID->SetListFields("USERGROUP");
  fGroupsView = fUserGroupsTable->Select(
      "USERGROUP", {}, [this](TVynView*, TVynRecord* row, bool& accept) { AcceptUserGroup(row, accept); });
  lcGroupID->SetListSource(fGroupsView.get());
  const TTableHandle handle =
      Manager()->LoadTable("USERGROUPS", {}, true, {this, [this](TKelmaJob& job) { UserGroupsTableLoaded(job); }});
  fGroupsView->SetInfo(handle);
}

void TdlgTransSMALimits::FreeViews() {
  FreeVynLookup(lcGroupID);
  fGroupsView.reset();
  fSmaUsersView.reset();
}

void TdlgTransSMALimits::TLimitControls::Release() {
  if (Editor) Editor->SetGrid(nullptr);
  if (Grid) Grid->SetView(nullptr);
  TargetTable.reset();
  SourceView.reset();
  SourceFilter.reset();
  ReadOnlyCols.clear();
}

void TdlgTransSMALimits::BeforeDestruction() {
  for (TLimitControls& controls : fControls) controls.Release();
  fClientFilter.reset();
  fTrdAccFilter.reset();
  FreeViews();
  if (fLoadingCount > 0) QGuiApplication::restoreOverrideCursor();
  fLoadingCount = 0;
  TdlgBaseTE::BeforeDestruction();
}

QString TdlgTransSMALimits::GetCurrentUserID() const {
  return frmUserID->Id();
}

QString TdlgTransSMALimits::GetCurrentGroupID() const {
  return CurrentGroupRow() ? fCurrentGroupID : QString();
}

QString TdlgTransSMALimits::CurrentLimitOwnerID() const {
  if (fLimitOwner == loGroup) return CurrentGroupRow() ? fCurrentGroupID : QString();
  return CurrentUserRow() ? fCurrentUserID : QString();
}

QString TdlgTransSMALimits::GetCurrentUserGroup() const {
  const TVynRecord* user = CurrentUserRow();
  return user && fUsersTable->cUserGroup ? user->AsString(fUsersTable->cUserGroup) : QString();
}

QString TdlgTransSMALimits::GetFirmOfUser(const QString& user) const {
  const TVynRecord* row = fUsersTable && !user.isEmpty() ? fUsersTable->FindUser(user) : nullptr;
  return row ? row->AsString(fUsersTable->cFirmID) : QString();
}

const TVynRecord* TdlgTransSMALimits::CurrentFirmRow() const {
  return fFirmsTable && !fCurrentFirmID.isEmpty() ? fFirmsTable->FindByKey({fCurrentFirmID}) : nullptr;
}

const TVynRecord* TdlgTransSMALimits::CurrentUserRow() const {
  return fUsersTable && !fCurrentUserID.isEmpty() ? fUsersTable->FindUser(fCurrentUserID) : nullptr;
}

const TVynRecord* TdlgTransSMALimits::CurrentGroupRow() const {
  if (!fUserGroupsTable || fCurrentGroupID.isEmpty() || fCurrentFirmID.isEmpty()) return nullptr;
  return fUserGroupsTable->Records().Find({fCurrentFirmID, fCurrentGroupID});
}

const TVynRecord* TdlgTransSMALimits::OwnerRow() const {
  return fLimitOwner == loGroup ? CurrentGroupRow() : CurrentUserRow();
}

void TdlgTransSMALimits::DisplayParams(TVynParams& params) {
  if (fDisplayCount++ > 0) return;
  QString firm = VarToStr(params.Get("FIRMID"));
  QString user = VarToStr(params.Get("USERID"));
  if (!fAdministrator) {
    firm = Manager()->FirmID();
  } else {
    if (firm.isEmpty()) firm = GetFirmOfUser(user);
    if (firm.isEmpty()) firm = LastFirmID;
  }
  params.Put("FIRMID", firm);
  if (fReadOnlyMode) {
    user = Manager()->UserID();
  } else if (user.isEmpty()) {
    user = LastUserID;
  }
  params.Put("USERID", user);
  if ((fAdministrator || fReadOnlyMode) && OnlySMAUsers->isChecked() && !user.isEmpty() &&
      !fUsersTable->IsSMAUser(user)) {
    OnlySMAUsers->setChecked(false);
  }
  // Each frame shows its own kind of id.
  TVynParams firmParams{{"FIRMID", firm}};
  TVynParams userParams{{"USERID", user}};
  frmFirmID->DisplayParams(firmParams);
  SetCurrentFirmID(frmFirmID->Id());
  frmUserID->DisplayParams(userParams);
  if (frmUserID->Id().isEmpty()) {
    if (const Variant only = OnlyKey(frmUserID->Lookup()); !only.IsEmpty()) frmUserID->SetId(VarToStr(only));
  }
  SetCurrentUserID(frmUserID->Id());
  if (!fCurrentFirmID.isEmpty()) LastFirmID = fCurrentFirmID;
  if (!fCurrentUserID.isEmpty()) LastUserID = fCurrentUserID;
}

void TdlgTransSMALimits::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (fChanging > 0 || Initializing()) return;
  if (frame == frmFirmID) {
    SetCurrentFirmID(frmFirmID->Id());
    LastFirmID = fCurrentFirmID;
  } else if (frame == frmUserID) {
    SetCurrentUserID(frmUserID->Id());
    LastUserID = GetCurrentUserID();
  }
}

void TdlgTransSMALimits::AcceptFirmID(const TVynRecord* row, bool& accept) const {
  if (!accept || !row) return;
  const QString firm = row->AsString(fFirmsTable->cFirmID);
  if (!fAdministrator) {
    accept = firm == Manager()->FirmID();
    return;
  }
  if (fFirmsTable->cFirmType && (row->AsInt64(fFirmsTable->cFirmType) & NoSponsoredFirmTypes) != 0) {
    accept = false;
  } else if (OnlySMAUsers->isChecked()) {
    accept = fSmaUsersView && std::ranges::any_of(fSmaUsersView->Records(), [&](const TVynRecord* user) {
               return user->AsString(fUsersTable->cFirmID) == firm;
             });
  }
}

void TdlgTransSMALimits::AcceptUserID(const TVynRecord* row, bool& accept) const {
  if (!accept || !row) return;
  accept = row->AsString(fUsersTable->cFirmID) == fCurrentFirmID &&
           (!OnlySMAUsers->isChecked() || fUsersTable->IsSMAUser(row));
}

void TdlgTransSMALimits::AcceptUserGroup(const TVynRecord* row, bool& accept) const {
  accept = accept && row && row->AsString("FIRMID") == fCurrentFirmID;
}

void TdlgTransSMALimits::SetCurrentFirmID(const QString& firm) {
  fCurrentFirmID = firm;
  frmUserID->RefreshList();
  if (fGroupsView) fGroupsView->Refresh();
  UpdateFirm();
}

void TdlgTransSMALimits::UpdateFirm() {
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  UpdateControls();
  if (!CurrentFirmRow() && fCurrentFirmID.isEmpty()) {
    if (fTrdAccFilter) fTrdAccFilter->Clear();
    if (fClientFilter) fClientFilter->Clear();
    return;
  }
  if (!Manager()->FindTable("CLIENTCODES")) return;
  if (fAdministrator) {
    const TVynParams firm{{"FIRMID", fCurrentFirmID}};
    if (fTrdAccFilter) fTrdAccFilter->Setup(firm);
    if (fClientFilter) fClientFilter->Setup(firm);
    Manager()->LoadTableAndRefresh("CLIENTCODES", firm);
  } else {
    Manager()->LoadTableAndRefresh("CLIENTCODES");
  }
}

void TdlgTransSMALimits::SetCurrentUserID(const QString& user) {
  fCurrentUserID = user;
  UpdateLimits();
}

void TdlgTransSMALimits::SetCurrentGroupID(const QString& group) {
  fCurrentGroupID = group;
  UpdateLimits();
}

void TdlgTransSMALimits::UserGroupsTableLoaded(const TKelmaJob& job) {
  if (job.Success && fReadOnlyMode) ShowCurrentUserGroup();
  UpdateControls();
}

void TdlgTransSMALimits::ShowCurrentUserGroup() {
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  if (fGroupsView) fGroupsView->Refresh();
  lcGroupID->SetKeyValue(GetCurrentUserGroup());
  fCurrentGroupID = VarToStr(lcGroupID->KeyValue());
}

void TdlgTransSMALimits::OnlySMAUsersClick() {
  const QScopedValueRollback changing(fChanging, fChanging + 1);
  frmFirmID->RefreshList();
  frmUserID->RefreshList();
  if (fGroupsView) fGroupsView->Refresh();
}

void TdlgTransSMALimits::SetLimitOwner(TLimitOwner owner) {
  if (fLimitOwner == owner) return;
  fLimitOwner = owner;
  rbUsers->setChecked(owner == loUser);
  rbGroups->setChecked(owner == loGroup);
  {
    const QScopedValueRollback selecting(fSelecting, true);
    lvLimits->clear();
    for (const auto& [caption, element] : fLimitNames) {
      if (owner == loGroup && !UserGroupsAvailable(element)) continue;
      auto* item = new QListWidgetItem(Images().Icon(imgBlank), caption, lvLimits);
      item->setData(Qt::UserRole, Index(element));
    }
  }
  if (owner == loGroup) {
    // The chosen user's own group, unless another is chosen.
    if (lcGroupID->KeyValue().IsEmpty() || lcGroupID->KeyValue().IsNull()) {
      const QScopedValueRollback changing(fChanging, fChanging + 1);
      lcGroupID->SetKeyValue(GetCurrentUserGroup());
    }
    SetCurrentGroupID(VarToStr(lcGroupID->KeyValue()));
  } else {
    SetCurrentUserID(GetCurrentUserID());
  }
  if (lvLimits->count() > 0) SelectPage(static_cast<TLimitElem>(lvLimits->item(0)->data(Qt::UserRole).toInt()));
}

void TdlgTransSMALimits::UpdateLimits() {
  try {
    const QScopedValueRollback changing(fChanging, fChanging + 1);
    UpdateControls();
    if (const TVynRecord* owner = OwnerRow()) {
      const TVynTable& table = *owner->Table();
      const auto text = [&](const char* column) {
        return table.Columns().Find(column) ? owner->AsString(column) : QString();
      };
      RestrictionOn->setChecked(text("RESTRICTIONON") == "Y");
      neTransRateLimit->SetText(text("TRATELIMIT"));
      for (const TLimitElem element : {smaBoards, smaSecs, smaSecBoards}) {
        const QString type = text(Info(element).accessType);
        TLimitControls& controls = Controls(element);
        controls.BlackList->setChecked(type == "B");
        controls.WhiteList->setChecked(type != "B");
        controls.OnOff->setChecked(type == "B" || type == "W");
      }
    } else {
      RestrictionOn->setChecked(false);
      neTransRateLimit->Clear();
    }
    SetupTables(false);
    for (int index = 0; index < LimitElemCount; ++index) UpdateImageIndex(ElementAt(index));
  } catch (...) {
    fInitFailed = true;
    Close();
    throw;
  }
}

void TdlgTransSMALimits::SelectPage(TLimitElem element) {
  if (element == smaGeneral) return;
  const QScopedValueRollback selecting(fSelecting, true);
  pcLimits->setCurrentIndex(Index(element) - 1);
  for (int row = 0; row < lvLimits->count(); ++row) {
    if (lvLimits->item(row)->data(Qt::UserRole).toInt() == Index(element)) lvLimits->setCurrentRow(row);
  }
  UpdateControls();
}

void TdlgTransSMALimits::UpdateImageIndex(TLimitElem element) {
  if (element == smaGeneral) return;
  const bool active = RestrictionOn->isChecked() && Controls(element).OnOff->isChecked();
  const int image = Controls(element).LoadFailed ? imgWarning : active ? imgCheck : imgBlank;
  for (int row = 0; row < lvLimits->count(); ++row) {
    QListWidgetItem* item = lvLimits->item(row);
    if (item->data(Qt::UserRole).toInt() == Index(element)) item->setIcon(Images().Icon(image));
  }
}

void TdlgTransSMALimits::RestrictionOnClick() {
  for (int index = 0; index < LimitElemCount; ++index) UpdateImageIndex(ElementAt(index));
  Changed(smaGeneral);
}

void TdlgTransSMALimits::NeTransRateLimitExit() {
  if (neTransRateLimit->IsZero()) neTransRateLimit->Clear();
}

void TdlgTransSMALimits::Changed(TLimitElem element) {
  if (fChanging > 0) return;
  fChanges += element;
  UpdateControls();
}

void TdlgTransSMALimits::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  // Also as the answer shows, once the transaction is over and its end has given the buttons back the states that
  // they had before it.
  const bool canSend = !fChanges.IsEmpty() && !Executing() && !RefusesInput();
  Ok->setEnabled(canSend);
  btApply->setEnabled(canSend);
  btRevert->setEnabled(!fChanges.IsEmpty() && !Executing());
}

bool TdlgTransSMALimits::RefusesInput() const {
  return FindRefusedBox(this) || std::ranges::any_of(fControls, [](const TLimitControls& controls) {
           return controls.Editor && controls.Editor->RefusedEditor();
         });
}

bool TdlgTransSMALimits::PointAtRefusal() {
  if (salvent::PointAtRefusal(FindRefusedBox(this))) return true;
  for (int index = 0; index < LimitElemCount; ++index) {
    const TfrmGridEdit* editor = fControls[index].Editor;
    const TColumnEditor* refused = editor ? editor->RefusedEditor() : nullptr;
    if (!refused) continue;
    SelectPage(ElementAt(index));
    refused->PointAtRefusal();
    return true;
  }
  return false;
}

void TdlgTransSMALimits::UpdateControls() {
  const bool hasChanges = !fChanges.IsEmpty();
  const bool firmChosen = !hasChanges && !fCurrentFirmID.isEmpty();
  const bool canChoose = firmChosen && !fReadOnlyMode;
  const bool owned = !CurrentLimitOwnerID().isEmpty();
  frmFirmID->setEnabled(fAdministrator && !hasChanges);
  OnlySMAUsers->setEnabled(fAdministrator && !hasChanges);
  rbUsers->setEnabled(firmChosen);
  frmUserID->setEnabled(canChoose && fLimitOwner == loUser);
  rbGroups->setEnabled(fUserGroupsTable && (canChoose || (firmChosen && !GetCurrentUserGroup().isEmpty())));
  lcGroupID->setEnabled(canChoose && fLimitOwner == loGroup);
  const bool general = owned && !Controls(smaGeneral).ReadOnly;
  for (QWidget* control : std::initializer_list<QWidget*>{RestrictionOn, TransRateLimit, neTransRateLimit})
    control->setEnabled(general);
  lvLimits->setEnabled(owned);
  pcLimits->setEnabled(owned);
  btApply->setEnabled(hasChanges && !Executing() && !RefusesInput());
  btRevert->setEnabled(hasChanges && !Executing());
  Ok->setEnabled(hasChanges && !Executing());
}

QString TdlgTransSMALimits::LimitOwnerDisplayName() const {
  if (fLimitOwner == loUser && Settings().Profile().ShowCpFirmName) {
    if (const TVynRecord* user = CurrentUserRow()) return user->AsString(fUsersTable->cUserName);
  }
  return CurrentLimitOwnerID();
}

TModalResult TdlgTransSMALimits::EnsureChangesSaved() {
  if (fChanges.IsEmpty()) return mrNo;
  const QString prompt = fLimitOwner == loGroup ? GroupPrompt() : UserPrompt();
  const TModalResult answer =
      MessageDlg(this, SaveChangesQuestion(prompt, LimitOwnerDisplayName()), mtConfirmation, {mrYes, mrNo, mrCancel});
  if (answer == mrNo) {
    fChanges = {};
    UpdateControls();
  }
  return answer;
}

bool TdlgTransSMALimits::RevertChanges() {
  const QString prompt = fLimitOwner == loGroup ? GroupPrompt() : UserPrompt();
  if (MessageDlg(this, RevertChangesQuestion(prompt, LimitOwnerDisplayName()), mtConfirmation, {mrYes, mrNo}) != mrYes)
    return false;
  fChanges = {};
  UpdateControls();
  return true;
}

void TdlgTransSMALimits::ApplyChanges() {
  if (fChanges.IsEmpty() || Executing()) return;
  CloseOnSuccess = false;
  SaveChanges();
}

void TdlgTransSMALimits::RevertChangesClick() {
  if (RevertChanges()) UpdateLimits();
}

void TdlgTransSMALimits::OkClick() {
  if (fChanges.IsEmpty()) return SetModalResult(mrCancel);
  CloseOnSuccess = true;
  SaveChanges();
}

void TdlgTransSMALimits::CancelClick() {
  if (!Executing()) Close();
}

bool TdlgTransSMALimits::CloseQuery() {
  if (!TdlgBaseTE::CloseQuery()) return false;
  if (fInitFailed || Manager()->State() != kcsConnected || fChanges.IsEmpty()) return true;
  switch (EnsureChangesSaved()) {
    case mrNo: return true;
    case mrYes:
      // The dialog closes once the last transaction has succeeded.
      SetModalResult(mrNone);
      CloseOnSuccess = true;
      SaveChanges();
      return false;
    default: SetModalResult(mrNone); return false;
  }
}

}  // namespace salvent
