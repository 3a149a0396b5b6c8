#include "ui/transactions/packets/BaseAcceptPacketDialog.h"

#include <algorithm>
#include <optional>

#include <QScopeGuard>
#include <QSet>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "foundation/prompts/ProgressIndicator.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "store/criteria/RecordParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/transactions/packets/BaseOrderPacketFrame.h"

namespace salvent {
namespace {

constexpr char Section[] = "BaseAcceptPacket";
constexpr TText ProgressLabel{Section, "ProgressLabel.Text", "Creating order packet..."};
constexpr TText NoOrdersHint{Section, "NoOrdersHint.Text", "No orders has been selected yet."};

constexpr TText AcceptOrderDonePkt{"AcceptOrderDonePkt", "%d %[order;orders] added to packet"};
constexpr TText AcceptOrderDoneFile{"AcceptOrderDoneFile", "%d %[order;orders] saved to file \"%s\""};
constexpr TText AcceptOrderMissW{"AcceptOrderMissW", "Incoming order #%s is not active"};
constexpr TText AcceptOrderMissT{"AcceptOrderMissT", "Perhaps, it was withdrawn by counterparty."};
constexpr TText AcceptOrderBadQtyW{"AcceptOrderBadQtyW",
                                   "Can't accept %d %[order;orders], cos calculated quantity is less then 1."};
constexpr TText SaveToOrderBadQtyW{"SaveToOrderBadQtyW",
                                   "Can't save %d %[order;orders], cos calculated quantity is less then 1."};
constexpr TText AcceptOrderBadQtyT{"AcceptOrderBadQtyT", "Save not all selected orders?"};
constexpr TText AcceptNoOrder{"AcceptNoOrder", "There are no orders that can be saved"};
constexpr TText AcceptPacketClearQ{"AcceptPacketClearQ", "Clear packet before adding accept orders?"};
constexpr TText SaveToPacketClearQ{"SaveToPacketClearQ", "Clear packet before saving orders?"};
constexpr TText AcceptPacketClearT{"AcceptPacketClearT", "Order packet already contains %d %[order;orders]."};

/// A board on which an equity of instrument type "Z" trades without a quantity.
constexpr std::int64_t ZeroQuantityEquities = 0x400;

}  // namespace

TdlgBaseAcceptPacket::TdlgBaseAcceptPacket(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Create Accept Order Packet");
  Ok->setText("Save to Packet");
  Cancel->setText("Cancel");
  HintMessage->setText(
      "%s %[order;orders] for \"%s\" on \"%s\" board in \"%s\" table has been selected to create accept order "
      "packet.|%s %[order;orders] in \"%s\" table has been selected to create accept order packet.");
  SaveDialog->Filter = "CSV (comma-separated) (*.csv)|*.csv|Text Files (tab-separated) (*.txt)|*.txt";
  SaveDialog->DefaultExt = "txt";
  SaveDialog->Title = "Save Order Packet";
  SetLayout(MinWidth(Column{Wrapped(HintMessage, MinWidthInDigits), Body, Buttons{Ok, SaveToFile, Cancel}},
                     MinWidthInDigits));
  WhenClicked(SaveToFile, [this] {
    if (!InputAccepted()) return;
    TVynParams params;
    GatherParams(params);
    if (Validate(params)) CreateAcceptPacket(true);
  });
}

void TdlgBaseAcceptPacket::SetBody(const TLayoutItem& content) {
  InstallLayout(Body, content, 0);
}

void TdlgBaseAcceptPacket::FormCreate() {
  TdlgBaseTE::FormCreate();
  const QString hint = HintMessage->text();
  sSingleSecHint = hint.section(u'|', 0, 0);
  sMultiSecHint = hint.section(u'|', 1);
  if (sMultiSecHint.isEmpty()) sMultiSecHint = sSingleSecHint;
}

void TdlgBaseAcceptPacket::SetOrderPacket(const TOrderPacket& packet) {
  fOrderPacket = &packet;
  fPacketTable = Manager()->NeedVynTable(packet.TableName());
  Manager()->LoadTableFromCache(*fPacketTable);
}

void TdlgBaseAcceptPacket::DisplayParams(TVynParams& params) {
  UpdateParams(params);
  TdlgBaseTE::DisplayParams(params);
}

void TdlgBaseAcceptPacket::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
}

void TdlgBaseAcceptPacket::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  SaveToFile->setEnabled(Ok->isEnabled());
}

void TdlgBaseAcceptPacket::UpdateParams(const TVynParams& params) {
  const QString tableId = VarToStr(params.Get("$TableId"));
  if (tableId.isEmpty()) {
    HintMessage->setText(NoOrdersHint());
    return;
  }
  fTable = Manager()->NeedVynTable(tableId);
  const TVynColumnList& columns = fTable->Columns();
  QuantityColumn = columns.Find("QUANTITY");
  StatusColumn = columns.GetName("STATUS");
  cOrderNo = columns.GetName(RecNoColumnName);
  QuoteMode = fTable->Name().compare("QUOTES", Qt::CaseInsensitive) == 0;
  std::ranges::sort(Deals);

  const TVynRecord* first = nullptr;
  for (const std::uint32_t id : Deals) {
    if ((first = fTable->Records().FindRowID(id))) break;
  }
  QString boardText;
  QString securityText;
  if (first) {
    if (const TVynColumn* board = columns.Find("SECBOARD")) {
      fBoardId = first->AsString(board);
      boardText = VarToStr(first->Lookup(board));
    }
    fOrderMethods = Market()->GetBoardOrderMethods(first) | (QuoteMode ? std::int64_t{1} << QuoteNegotiationBit : 0);
    if (SingleSecMode) {
      if (const TVynRecord* security = Market()->FindSecurity(first)) {
        fSingleSecBoard = security->AsString("SECBOARD");
        fSingleSecCode = security->AsString("SECCODE");
        securityText = VarToStr(first->Lookup("SECCODE"));
      }
    }
  }

  const int count = static_cast<int>(Deals.size());
  const QString tableName = VarToStr(params.Get("$TableName"));
  if (SingleSecMode && SingleSecRow()) {
    HintMessage->setText(
        Format(Pluralize(sSingleSecHint, count), FormatFloat(",0", count), securityText, boardText, tableName));
  } else {
    HintMessage->setText(Format(Pluralize(sMultiSecHint, count), FormatFloat(",0", count), tableName));
  }

  if (fAcceptMode == amAccept && !fBoardId.isEmpty()) {
    if (TVynTable* boards = Store()->Tables().Find("BOARDS")) {
      if (TVynRecord* board = boards->Records().Find({fBoardId})) BoardChanged(board);
    }
  }
}

TVynRecord* TdlgBaseAcceptPacket::SingleSecRow() const {
  return fSingleSecCode.isEmpty() || !Market() ? nullptr : Market()->FindSecurity(fSingleSecBoard, fSingleSecCode);
}

bool TdlgBaseAcceptPacket::IsActive(const TVynRecord* row) const {
  return QStringView(u"EOT").contains(row->AsChar(StatusColumn.get()));
}

std::int64_t TdlgBaseAcceptPacket::GetQuantity() {
  return CurrentRecord && QuantityColumn ? CurrentRecord->AsInt64(QuantityColumn.get()) : 0;
}

bool TdlgBaseAcceptPacket::IsZeroQtyAllowed() {
  if (!CurrentRecord) return false;
  if (Manager()->MarketType().Has(mktEquities)) {
    return (fOrderMethods & ZeroQuantityEquities) != 0 && HasShellServices() &&
           ShellServices().GetInstrumentType(CurrentRecord) == u'Z';
  }
  return fAcceptMode == amStoreOwn && Market()->IsPrimarySec(CurrentRecord);
}

int TdlgBaseAcceptPacket::MakeOrder(const TVynParams& params, const TVynRecord* row) {
  std::unique_ptr<TVynRecord> order = fPacketTable->NewRow();
  order->SetDecimals(row->Decimals());
  ParamsToRecord(params, order.get());
  fPacketTable->Records().Add(std::move(order));
  return 1;
}

void TdlgBaseAcceptPacket::OkClick() {
  TVynParams params;
  GatherParams(params);
  if (Validate(params)) CreateAcceptPacket(false);
}

bool TdlgBaseAcceptPacket::RecordsStillAliveAndQuantityIsGood() {
  BeginScanning();
  int eligible = 0;
  int bad = 0;
  for (const std::uint32_t id : Deals) {
    CurrentRecord = fTable->Records().FindRowID(id);
    const bool inactive = !CurrentRecord || (fAcceptMode == amAccept && !IsActive(CurrentRecord));
    if (inactive && !fDontAskAgain) {
      const QString number = CurrentRecord ? CurrentRecord->AsString(cOrderNo.get()) : QString();
      const TMessageOptions options{.contentText = AcceptOrderMissT(), .dontShowAgain = &fDontAskAgain};
      if (MessageDlg(this, AcceptOrderMissW(number), mtWarning, {mrIgnore, mrCancel}, options) != mrIgnore) {
        CurrentRecord = nullptr;
        return false;
      }
    }
    if (!CurrentRecord || !AcceptFilter(CurrentRecord)) continue;
    ++eligible;
    if (GetQuantity() < 1 && !IsZeroQtyAllowed()) ++bad;
  }
  CurrentRecord = nullptr;
  if (bad == 0) return true;
  const QString badText = (fAcceptMode == amAccept ? AcceptOrderBadQtyW : SaveToOrderBadQtyW).Plural(bad);
  if (bad < eligible) {
    return IgnoreEmptyOrders ||
           MessageDlg(this, badText, mtWarning, {mrYes, mrCancel}, {.contentText = AcceptOrderBadQtyT()}) == mrYes;
  }
  MessageDlg(this, badText, mtWarning, {mrClose}, {.contentText = AcceptNoOrder()});
  return false;
}

bool TdlgBaseAcceptPacket::OverwritePacket() {
  const int count = fPacketTable->Records().Count();
  if (count == 0) return true;
  const QString question = (fAcceptMode == amAccept ? AcceptPacketClearQ : SaveToPacketClearQ)();
  switch (MessageDlg(this, question, mtConfirmation, {mrYes, mrNo, mrCancel},
                     {.contentText = AcceptPacketClearT.Plural(count)})) {
    case mrYes: fPacketTable->Clear(); return true;
    case mrNo: return true;
    default: return false;
  }
}

bool TdlgBaseAcceptPacket::ChooseFile(QString& fileName, QChar& delimiter) {
  SaveDialog->FileName.clear();
  if (!SaveDialog->Execute()) return false;
  const std::optional<QChar> chosen = PacketDelimiter(SaveDialog->FilterIndex());
  if (!chosen) return false;
  delimiter = *chosen;
  fileName = SaveDialog->FileName;
  return true;
}

void TdlgBaseAcceptPacket::CreateAcceptPacket(bool toFile) {
  if (!RecordsStillAliveAndQuantityIsGood()) return;
  QString fileName;
  QChar delimiter;
  if (toFile ? !ChooseFile(fileName, delimiter) : !OverwritePacket()) return;

  const QSet<std::uint32_t> former = RowIds();
  const int made = BuildOrders();
  if (toFile && made > 0) {
    // The new rows were only the file's content: they leave the packet whether or not the file could be written.
    const QSet<std::uint32_t> fresh = RowIds() - former;
    std::optional<QString> failure;
    try {
      SavePacket(fileName, delimiter, fresh);
    } catch (const std::exception& error) {
      failure = QString::fromUtf8(error.what());
    }
    fPacketTable->FreezeControls();
    for (int index = fPacketTable->Records().Count() - 1; index >= 0; --index) {
      TVynRecord* row = fPacketTable->Records()[index];
      if (fresh.contains(row->RowID())) row->Delete();
    }
    fPacketTable->UnlockControls();
    if (failure) {
      MessageDlg(this, *failure, mtError, {mrClose});
      return;
    }
  }
  const QString done = toFile ? AcceptOrderDoneFile.Plural(made, fileName) : AcceptOrderDonePkt.Plural(made);
  MessageDlg(this, done, mtInformation, {mrClose});
  SetModalResult(!toFile && made > 0 ? mrOk : mrClose);
}

int TdlgBaseAcceptPacket::BuildOrders() {
  TVynContextAction* action = fOrderPacket->GetAction(fAcceptMode);
  BeginScanning();
  const TWaitCursor wait;
  TProgressScope progress(HasShellServices() ? FindProgress(&ShellServices().MainWindow()) : nullptr, ProgressLabel(),
                          static_cast<int>(Deals.size()));
  fPacketTable->FreezeControls();
  const auto unlock = qScopeGuard([this] {
    fPacketTable->UnlockControls();
    CurrentRecord = nullptr;
  });

  PVynContext context;
  TVynParams templates;
  int made = 0;
  for (const std::uint32_t id : Deals) {
    progress.Step();
    CurrentRecord = fTable->Records().FindRowID(id);
    if (!CurrentRecord || !AcceptFilter(CurrentRecord)) continue;
    if (fAcceptMode == amAccept && !IsActive(CurrentRecord)) continue;
    const std::int64_t quantity = GetQuantity();
    if (quantity < 1 && !IsZeroQtyAllowed()) continue;

    if (!context && action) {
      context = action->CreateContext();
      templates = context->GetParams();
    }
    TVynParams rowParams;
    TVynParams& params = context ? context->GetParams() : rowParams;
    FillParamsFromRecord(params, templates, CurrentRecord);
    if (context) {
      if (HasShellServices()) ShellServices().MergeContext(*context);
      if (action->OnPrepare) action->OnPrepare(context);
    }
    if (fAcceptMode == amAccept) {
      params.Put(QuoteMode ? "ACCEPTEDQUOTENO" : "ACCEPTEDORDERNO", CurrentRecord->GetDataC(cOrderNo.get()));
    }
    if (quantity > 0 && params.Find("QUANTITY")) params.Put("QUANTITY", quantity);
    GatherParams(params);
    made += MakeOrder(params, CurrentRecord);
  }
  return made;
}

QSet<std::uint32_t> TdlgBaseAcceptPacket::RowIds() const {
  QSet<std::uint32_t> ids;
  for (int index = 0; index < fPacketTable->Records().Count(); ++index)
    ids.insert(fPacketTable->Records()[index]->RowID());
  return ids;
}

void TdlgBaseAcceptPacket::SavePacket(const QString& fileName, QChar delimiter, const QSet<std::uint32_t>& rows) {
  const TVynViewPtr orders = fPacketTable->Select(
      {}, {}, [&rows](TVynView*, TVynRecord* row, bool& accept) { accept = rows.contains(row->RowID()); });
  SavePacketFile(fileName, *orders, fOrderPacket->Columns(), delimiter);
}

}  // namespace salvent
