#include "admin/dialogs/PartnersDialog.h"

#include <QTimer>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemSecFrame.h"

namespace salvent {
namespace {

/// The boards on which firms name partners: those of negotiated deals or of addressed orders, and of partners.
constexpr std::int64_t DealMethods = 1028;
constexpr std::int64_t PartnerMethods = 524288;
/// The exchange's relations change a moment after the transactions.
constexpr int RelationsDelayMs = 1000;

bool Listable(const QString& firm) {
  return !firm.isEmpty() && !firm.startsWith(u'*');
}

}  // namespace

TdlgPartners::TdlgPartners(const TTransDialogArgs& args) : TdlgDualList(args) {
  SetCaption("Partners");
  Ok->hide();
  Cancel->setText("Close");
  AppendAll->hide();
  RemoveAll->hide();
  frmBoard->ParamName = "SECBOARD";
  InstallLayout(Options, Column{frmBoard}, 0);
  for (TVynGrid* grid : {grAvailable, grSelection}) {
    grid->setEnabled(false);
    grid->OnFormatCell = [this, grid](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
      FormatFirm(*grid, canvas, cell);
    };
  }
}

void TdlgPartners::FormCreate() {
  TdlgDualList::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  frmBoard->OrderMethods().Add(DealMethods, mmAnyBitSet);
  frmBoard->OrderMethods().Add(PartnerMethods, mmAnyBitSet);
  Firms = NeedTable(*Store(), "FIRMS");
  FirmID = NeedColumn(Firms.get(), "FIRMID");
  cFirmType = NeedColumn(Firms.get(), "TYPE");
  TVynTable* relations = Store()->Tables().Find("FIRM_RELATIONS");
  Relations = relations ? relations : NeedTable(*Store(), "FIRMRELATIONS");
  Manager()->LoadTable("FIRMS");
}

void TdlgPartners::DoShow() {
  TdlgDualList::DoShow();
  LoadRelations();
}

void TdlgPartners::DisplayParams(TVynParams& params) {
  TdlgDualList::DisplayParams(params);
  // Opened from no board, the dialog takes the only board on which partners are named: there is no other choice.
  TVynLookupCombo* boards = frmBoard->Lookup();
  if (!CurrentBoard().isEmpty() || ListCount(boards) != 1) return;
  boards->SetKeyValue(OnlyKey(boards));
  EnableControl(boards, TfrmTransElemSec::EnableSingleBoardLookup);
}

void TdlgPartners::LoadRelations() {
  BeginTransaction();
  Manager()->LoadTable(Relations->Name(), {}, true, {this, [this](TKelmaJob&) { RelationsLoaded(); }}, tltInfoRequest);
}

void TdlgPartners::RelationsLoaded() {
  EndTransaction();
  if (fViewsMade) {
    RefreshViews();
  } else {
    fViewsMade = true;
    SetupViews(*Firms, Settings().Profile().ShowCpFirmName ? "FIRMNAME" : "FIRMID", "FIRMNAME;FIRMID");
  }
  UpdateActions();
}

QString TdlgPartners::CurrentBoard() const {
  return VarToStr(frmBoard->Lookup()->KeyValue());
}

void TdlgPartners::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgDualList::FrameChanged(frame, sender);
  if (frame != frmBoard) return;
  const bool board = !CurrentBoard().isEmpty();
  for (TVynGrid* grid : {grAvailable, grSelection}) {
    // Locked while the moves go and the relations are read again, the firms of a board stay legible; without a board
    // there are none to read.
    grid->VeiledWhenDisabled = !board;
    grid->setEnabled(board);
  }
  if (fViewsMade) RefreshViews();
  UpdateActions();
}

const TVynRecord* TdlgPartners::Relation(const QString& firm, const QString& partner) const {
  const QString board = CurrentBoard();
  if (board.isEmpty() || !Relations) return nullptr;
  const TVynRecord* row = Relations->Records().Find({firm, partner, board});
  return row && row->AsString("STATUS").left(1) == "A" ? row : nullptr;
}

bool TdlgPartners::IsMyPartner(const QString& firm) const {
  const TVynRecord* row = Relation(Manager()->FirmID(), firm);
  const TVynColumn* type = row ? row->Table()->Columns().Find("RELTYPE") : nullptr;
  return row && (!type || row->AsString(type).left(1) == "P");
}

bool TdlgPartners::AmPartnerOf(const QString& firm) const {
  return Relation(firm, Manager()->FirmID()) != nullptr;
}

bool TdlgPartners::IsAvailable(const TVynRecord* row) const {
  if ((row->AsInt64(cFirmType.get()) & DefaultCpFirmTypeMask) == 0) return false;
  const QString firm = row->AsString(FirmID.get());
  // A firm is no partner of its own, as the exchange would answer.
  return Listable(firm) && firm != Manager()->FirmID() && !IsMyPartner(firm);
}

bool TdlgPartners::IsSelection(const TVynRecord* row) const {
  const QString firm = row->AsString(FirmID.get());
  return Listable(firm) && IsMyPartner(firm);
}

void TdlgPartners::FormatFirm(const TVynGrid& grid, TCellCanvas& canvas, QPoint cell) const {
  if (cell.y() < 0 || !FirmID) return;
  const TVynRecord* row = grid.RecordAt(cell.y());
  if (row && AmPartnerOf(row->AsString(FirmID.get()))) canvas.Font.setBold(true);
}

void TdlgPartners::UpdateActions() {
  TdlgDualList::UpdateActions();
  const bool ready = !CurrentBoard().isEmpty() && Manager()->State() == kcsConnected && !Executing();
  Append->setEnabled(ready && Append->isEnabled());
  Remove->setEnabled(ready && Remove->isEnabled());
  AppendAll->setEnabled(ready && AppendAll->isEnabled());
  RemoveAll->setEnabled(ready && RemoveAll->isEnabled());
}

void TdlgPartners::ModifySelection(TVynGrid& grid, TUpdateSelectionMode mode, bool all) {
  Pending.clear();
  for (const TVynRecord* row : RowsOf(grid, all)) Pending << row->AsString(FirmID.get());
  if (Pending.isEmpty()) return;
  BeginTransaction();
  WhatToDo = mode == TUpdateSelectionMode::umAppend ? "SET_FIRMRELATION" : "DEL_FIRMRELATION";
  fHandled = 0;
  ExecuteNext();
}

void TdlgPartners::ExecuteNext() {
  if (Pending.isEmpty()) {
    if (fHandled < 1) {
      EndTransaction();
      UpdateActions();
    } else {
      QTimer::singleShot(RelationsDelayMs, this, [this] {
        EndTransaction();
        LoadRelations();
      });
    }
    return;
  }
  LastFirm = Pending.takeFirst();
  TVynParams params;
  params.Put("FIRMID", Manager()->FirmID());
  params.Put("CPFIRMID", LastFirm);
  params.Put("BOARDID", CurrentBoard());
  params.Put("RELTYPE", "P");
  Manager()->Execute(WhatToDo, params, {this, [this](TKelmaJob& job) { OnExecuted(job); }});
}

void TdlgPartners::OnExecuted(TKelmaJob& job) {
  if (job.Success) {
    ++fHandled;
  } else {
    QString firm;
    if (const TVynRecord* row = Firms->Records().Find({LastFirm})) {
      firm = Format("%s: %s,%s", Firms->Columns().GetName("FIRMNAME")->DisplayLabel(), row->AsString(FirmID.get()),
                    row->AsString("FIRMNAME"));
    }
    const bool more = Manager()->State() == kcsConnected && !Pending.isEmpty();
    const TModalResult answer = TaskDialog({.popupParent = this,
                                            .mainInstruction = job.ErrorClass,
                                            .text = job.ErrorMsg + "\r\n\r\n" + firm,
                                            .icon = mtError,
                                            .buttons = more ? std::vector{mrIgnore, mrAbort} : std::vector{mrClose}});
    if (answer == mrAbort || Manager()->State() != kcsConnected) Pending.clear();
  }
  ExecuteNext();
}

}  // namespace salvent
