#include "ui/transactions/packets/BaseOrderPacketFrame.h"

#include "engine/UlmarManager.h"
#include "engine/import/VynUlmarImporter.h"
#include "foundation/prompts/ProgressIndicator.h"
#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "settings/Edition.h"
#include "store/export/VynTextExporter.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {
namespace {

constexpr TText DeletePacket{"DeletePacket", "Delete %d %[record;records]?"};
constexpr TText ClearPacket{"ClearPacket", "Clear packet?"};
constexpr TText PacketPrompt{"PacketPrompt", "packet"};
constexpr TText ImportBadMismatch{"ImportBadMismatch", "data does not match order type"};
constexpr TText ImportMissingCol{"ImportMissingCol", "'%s' column value missing"};

constexpr int CsvFilter = 1;
constexpr int TextFilter = 2;
constexpr int CompatibleFilter = 3;

/// An imported row needs these, where its table has them.
constexpr const char* RequiredColumns[] = {
    "SECBOARD",   "SECCODE",  "BUYSELL",  "ACCOUNT", "MKTLIMIT", "SPLITFLAG", "PRICEYIELDENTERTYPE", "CPFIRMID",
    "SETTLECODE", "REPOTERM", "REPORATE", "LPRICE",  "LQTY",     "CURRCODE",  "FORACCOUNT"};

bool Contains(const std::vector<TVynPointer<TVynColumn>>& columns, const TVynColumn* column) {
  return std::ranges::any_of(columns, [&](const auto& item) { return item.get() == column; });
}

/// Leaves out the rows of the provision calculation.
class TPacketExporter final : public TVynTextExporter {
public:
  using TVynTextExporter::TVynTextExporter;

protected:
  bool RecordAccepted(const TVynRecord* record) const override {
    const TVynColumn* status = record->Table()->Columns().Find("SYS_ENTRYSTATUS");
    return TVynTextExporter::RecordAccepted(record) && !(status && record->AsChar(status) == u'C');
  }
};

}  // namespace

std::optional<QChar> PacketDelimiter(int filterIndex) {
  switch (filterIndex) {
    case CsvFilter: return RegionalFormatSettings().ListSeparator;
    case TextFilter: return u'\t';
    default: return std::nullopt;
  }
}

void SavePacketFile(const QString& fileName, TVynView& view, const QStringList& columns, QChar delimiter) {
  TPacketExporter exporter(&view, columns);
  exporter.SetDelimiter(delimiter);
  exporter.SaveToFile(fileName);
}

TfrmBaseOrderPacket::TfrmBaseOrderPacket(TdlgBaseTE& parentDialog, const TTransactionDialogClass* dialogClass,
                                         const QString& transName, TPacketImporterFactory importer)
    : TfrBase(&parentDialog),
      fParent(parentDialog),
      fDialogClass(dialogClass),
      fTransName(transName),
      fImporter(std::move(importer)) {
  Grid->SetOptions({tgoIndicator, tgoColLines, tgoRowLines, tgoHideFocus, tgoHideSort, tgoMultiSelect, tgoColRibbon});
  // The widths that the columns start with are the fields' sizes; a text wider than its column, such as a row's status
  // or a mode in Russian, widens it once it shows, rather than show cut.
  Grid->GrowToFit = true;
  SetLayout(Column{Grow(Grid), Buttons{btAdd, btEdit, btDelete, btClear, Stretch(), btSave, btLoad}}, 6);
  // Without a dialog nothing can be added or edited here.
  btAdd->setVisible(dialogClass);
  btEdit->setVisible(dialogClass);
  WhenClicked(btAdd, &TfrmBaseOrderPacket::AddClick);
  WhenClicked(btEdit, &TfrmBaseOrderPacket::EditClick);
  WhenClicked(btDelete, &TfrmBaseOrderPacket::DeleteClick);
  WhenClicked(btClear, &TfrmBaseOrderPacket::ClearClick);
  WhenClicked(btSave, &TfrmBaseOrderPacket::SaveClick);
  WhenClicked(btLoad, &TfrmBaseOrderPacket::LoadClick);
  On(Grid, &TVynGrid::OnDblClick, [this] {
    if (btEdit->isEnabled()) EditClick();
  });
  Grid->OnKeyDown = [this](const TKeyStroke& key) {
    if (!key.Is(Qt::Key_A, Qt::ControlModifier)) return false;
    Grid->SelectAll();
    return true;
  };
}

TfrmBaseOrderPacket::~TfrmBaseOrderPacket() {
  Grid->SetView(nullptr);
}

QString TfrmBaseOrderPacket::GetSortOrder() {
  QStringList order;
  for (const char* name : {"ACCEPTEDORDERNO", "ACCEPTEDQUOTENO"}) {
    if (fTable->Columns().Find(name)) order << name;
  }
  return order.join(u',');
}

bool TfrmBaseOrderPacket::AcceptMarket(TVynRecord* row) const {
  return row->GetIsNullC(fMarketIdColumn.get()) ||
         row->AsString(fMarketIdColumn.get()) == NameOfMarket(fParent.GetMarketType());
}

void TfrmBaseOrderPacket::SetupGrid(TVynTable& table) {
  fTable = &table;
  const QString order = GetSortOrder();
  if (!order.isEmpty()) Grid->SetOption(tgoHideSort, false);
  TVynAcceptRecordEvent accept;
  if (SupportedMarketTypes.Count() > 1 && (fMarketIdColumn = table.Columns().Find("SYS_MARKETID"))) {
    accept = [this](TVynView*, TVynRecord* row, bool& accepted) { accepted = AcceptMarket(row); };
  }
  if (!order.isEmpty() || accept) {
    fOwnView = table.Select(order, {}, accept);
    Grid->SetView(fOwnView.get());
  } else {
    Grid->SetView(table.GetDefaultView());
  }
}

void TfrmBaseOrderPacket::SetupColumns(const QStringList& columns) {
  fColumns = columns;
  TTavroColumnOptions options = ColumnOptions();
  if (columns.isEmpty()) options += tcoVisible;
  for (TVynGridColumn* column : Grid->Columns().Items()) column->SetOptions(options);
  int position = 0;
  if (TVynGridColumn* status = Grid->Columns().Find("SYS_ENTRYSTATUS.TEXT")) {
    status->SetVisible(true);
    status->SetIndex(position++);
    status->SetWidth(50);
  }
  for (const QString& item : columns) {
    const QString name = item.toUpper();
    TVynGridColumn* column = Grid->Columns().Find(name);
    if (!column) {
      const TVynColumn* stored = fTable->Columns().Find(name);
      if (stored && stored->IsLookupKey() && stored->TargetField()) {
        column = Grid->Columns().Find(stored->TargetField()->Name());
      }
    }
    if (!column) continue;
    column->SetVisible(true);
    column->SetIndex(position++);
    if (const TVynColumn* stored = column->Binding(); stored && stored->DisplayWidth() > 12) {
      column->SetWidth(stored->Length() > 128 ? 128 * Grid->fontMetrics().horizontalAdvance(u'0') : 100);
    }
  }
  for (const char* name : RequiredColumns) {
    TVynColumn* column = fTable->Columns().Find(name);
    if (column && !Contains(NotNullColumns, column)) NotNullColumns.emplace_back(column);
  }
}

void TfrmBaseOrderPacket::GetColumns(QStringList& list) {
  list = fColumns;
}

void TfrmBaseOrderPacket::GetParams(TVynParams& params, TVynRecord* row) {
  for (TVynColumn* column : row->Table()->Columns()) {
    if (column->IsReference()) continue;
    if (!row->GetIsNullC(column) || Contains(StoreNullColumns, column)) {
      params.Put(column->Name(), row->GetDataC(column));
    }
  }
}

void TfrmBaseOrderPacket::PutParams(const TVynParams& params, TVynRecord* row) {
  for (TVynColumn* column : row->Table()->Columns()) {
    const TVynParam* param = params.Find(column->Name());
    if (param && (param->Visible() || !SkipInvisibleParams)) {
      row->SetDataC(column, param->Value());
    } else if (!column->IsReference()) {
      row->SetNullC(column);
    }
  }
}

void TfrmBaseOrderPacket::CheckSecurity(TVynRecord* row) {
  QStringList types;
  ShellServices().EnumOrderTypes(types, row, nullptr);
  if (!types.contains(fTransName, Qt::CaseInsensitive)) throw EImportLineError(ImportBadMismatch());
}

void TfrmBaseOrderPacket::RecordLoaded(TVynRecord* row) {
  for (const auto& column : NotNullColumns) {
    if (column && row->GetIsNullC(column.get())) throw EImportLineError(ImportMissingCol(column->DisplayLabel()));
  }
}

bool TfrmBaseOrderPacket::NullsAllowed(const TVynColumn* column) {
  return Contains(AllowNullColumns, column);
}

void TfrmBaseOrderPacket::UpdateActions() {
  const int selected = Grid->VynSelection() ? Grid->VynSelection()->Count() : 0;
  btAdd->setEnabled(fDialogClass);
  btEdit->setEnabled(fDialogClass && selected == 1);
  btDelete->setEnabled(selected > 0);
  btClear->setEnabled(Grid->RowCount() > 0);
  btSave->setEnabled(Grid->RowCount() > 0);
}

void TfrmBaseOrderPacket::AddClick() {
  TVynParams params;
  InitParams(params);
  ShowDialog(params, nullptr);
}

void TfrmBaseOrderPacket::EditClick() {
  TVynRecord* row = Grid->VynSelection()->Count() == 1 ? Grid->VynSelection()->GetItem(0) : Grid->FocusedRow();
  if (!row) return;
  TVynParams params;
  GetParams(params, row);
  ShowDialog(params, row);
}

void TfrmBaseOrderPacket::ShowDialog(TVynParams params, TVynRecord* row) {
  const QPointer<TfrmBaseOrderPacket> alive = this;
  // The row may go while the dialog is open.
  const std::uint32_t rowId = row ? row->RowID() : 0;
  const Variant acceptedOrder = params.Get("ACCEPTEDORDERNO");
  const Variant acceptedQuote = params.Get("ACCEPTEDQUOTENO");
  auto* dialog = static_cast<TdlgBaseTE*>(fDialogClass->Open({.owner = this,
                                                              .manager = fParent.Manager(),
                                                              .store = fParent.Store(),
                                                              .valueSets = fParent.ValueSets(),
                                                              .mode = dmPacket,
                                                              .market = fParent.GetMarketType()}));
  const QPointer<TdlgBaseTE> watched = dialog;
  dialog->RestoreParams(params);
  if (dialog->ShowModal() != mrOk || !alive || !watched || !dialog->OriginalParams()) return;
  if (row && !(row = fTable ? fTable->Records().FindRowID(rowId) : nullptr)) return;
  TVynParams copy = *dialog->OriginalParams();
  if (row) {
    if (!acceptedOrder.IsNull()) {
      copy.Put("ACCEPTEDORDERNO", acceptedOrder);
    } else if (!acceptedQuote.IsNull()) {
      copy.Put("ACCEPTEDQUOTENO", acceptedQuote);
    }
  }
  if (SupportedMarketTypes.Count() > 1) copy.Put("SYS_MARKETID", NameOfMarket(fParent.GetMarketType()));
  SaveParams(copy, row, dialog->CurrentSecRow());
}

void TfrmBaseOrderPacket::SaveParams(const TVynParams& params, TVynRecord* row, const TVynRecord* securityRow) {
  if (row) {
    row->Modify([&] {
      if (securityRow) row->SetDecimals(securityRow->Decimals());
      PutParams(params, row);
    });
    return;
  }
  std::unique_ptr<TVynRecord> fresh = fTable->NewRow();
  if (securityRow) fresh->SetDecimals(securityRow->Decimals());
  PutParams(params, fresh.get());
  TVynRecord* added = fTable->Records().Add(std::move(fresh));
  if (const int index = Grid->View()->IndexOf(added); index >= 0) Grid->FocusRow(index);
}

void TfrmBaseOrderPacket::DeleteClick() {
  const int count = Grid->VynSelection()->Count();
  if (MessageDlg(this, DeletePacket.Plural(count), mtConfirmation, {mrYes, mrNo}) == mrYes) DeleteRecords(false);
}

void TfrmBaseOrderPacket::ClearClick() {
  if (MessageDlg(this, ClearPacket(), mtConfirmation, {mrYes, mrNo}) == mrYes) DeleteRecords(true);
}

void TfrmBaseOrderPacket::DeleteRecords(bool all) {
  const TWaitCursor wait;
  std::vector<std::uint32_t> doomed;
  const TVynViewRecords& records = Grid->View()->Records();
  for (int index = records.Count() - 1; index >= 0; --index) {
    const TVynRecord* row = records[index];
    if (all || Grid->VynSelection()->Contains(row)) doomed.push_back(row->RowID());
  }
  fTable->FreezeControls();
  for (const std::uint32_t rowId : doomed) {
    if (TVynRecord* row = fTable->Records().FindRowID(rowId)) row->Delete();
  }
  fTable->UnlockControls();
}

void TfrmBaseOrderPacket::SaveClick() {
  auto* dialog = fParent.findChild<TKelmaSaveDialog*>("SaveDialog");
  dialog->FileName.clear();
  if (!dialog->Execute()) return;
  QStringList columns;
  GetColumns(columns);
  const std::optional<QChar> delimiter = PacketDelimiter(dialog->FilterIndex());
  if (!delimiter) return;
  const TWaitCursor wait;
  SavePacketFile(dialog->FileName, *Grid->View(), columns, *delimiter);
}

void TfrmBaseOrderPacket::LoadClick() {
  auto* dialog = fParent.findChild<TKelmaOpenDialog*>("OpenDialog");
  const QString filter = dialog->Filter;
  if (!fImporter) dialog->Filter = filter.section(u'|', 0, -3);
  const bool chosen = dialog->Execute();
  dialog->Filter = filter;
  if (!chosen) return;
  TUlmarManager& manager = *fParent.Manager();
  IProgressIndicator* progress = dynamic_cast<IProgressIndicator*>(&ShellServices().MainWindow());
  std::unique_ptr<TVynUlmarImporter> importer =
      dialog->FilterIndex() == CompatibleFilter && fImporter
          ? fImporter(Grid->View()->Table(), manager.Market(), progress)
          : std::make_unique<TVynUlmarImporter>(Grid->View()->Table(), manager.Market(), progress);
  const TWaitCursor wait;
  importer->LoadFromFile(&fParent, dialog->FileName, PacketPrompt(), fParent.GetMarketType(), imNormal, ImportOptions(),
                         this);
}

}  // namespace salvent
