#include "ui/desktop/dialogs/LayerEditDialog.h"

#include "platform/Text.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/manager/PageImages.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText AddSheet{"SheetConsts", "AddSheet", "Add Sheet"};
constexpr TText NoIcon{"SheetConsts", "NoIcon", "None"};
constexpr int MaxNameLength = 64;
constexpr QRgb WarningColor = 0xFF800000;

// What an entry of the icon choice carries.
constexpr int IconRole = Qt::UserRole;
constexpr int FileNameRole = Qt::UserRole + 1;

}  // namespace

TdlgLayerEdit::TdlgLayerEdit(QObject* owner, TPageImages& images) : TdlgBaseOkCancel(owner), fImages(images) {
  SetCaption("Edit Sheet");
  TTextLimit::Set(leSheetName, MaxNameLength);
  // The label stands above the box, in another row of the grid, which ties only labels that have a mnemonic.
  lbSheetName->setBuddy(leSheetName);
  SetTextColor(NameHint, WarningColor);
  cbIcon->setMaxVisibleItems(20);
  Browse->setToolTip("Load image from file...");
  OpenDialog->Title = "Load Sheet Image";
  OpenDialog->Filter = "Images|*.bmp";
  SetContent(Column{
      Grid{{lbSheetName, Span(lIcon, 2)}, {Grow(MinWidth(leSheetName, 40)), Width(cbIcon, 10), Width(Browse, 3)}},
      NameHint});

  WhenChanged({leSheetName}, &TdlgLayerEdit::CheckName);
  WhenClicked(Browse, &TdlgLayerEdit::BrowseClick);
}

bool TdlgLayerEdit::Edit(TMDILayer* layer) {
  if (!layer) return false;
  fBoard = layer->Owner();
  fLayer = layer;
  DisplayParams(layer->Caption(), layer->Icon(), layer->FileName());
  if (ShowModal() != mrOk || (LayerName() == Trim(layer->Caption()) && LayerIcon() == layer->Icon())) return false;

  layer->SetCaption(LayerName());
  layer->SetIcon(LayerIcon());
  layer->SetFileName(IconFileName());
  return true;
}

TMDILayer* TdlgLayerEdit::MakeNew(TMDIBoard& board, int index) {
  if (!board.CanAdd(true)) return nullptr;
  SetCaption(AddSheet());
  fBoard = &board;
  DisplayParams({}, -1, {});
  if (ShowModal() != mrOk) return nullptr;

  TMDILayer* layer = board.Insert(index < 0 ? board.Count() : index, LayerName(), LayerIcon());
  layer->SetFileName(IconFileName());
  board.SetActive(layer->Index());
  return layer;
}

void TdlgLayerEdit::DisplayParams(const QString& name, int icon, const QString& fileName) {
  leSheetName->setText(name);
  leSheetName->selectAll();
  cbIcon->clear();
  for (int index = -1; index < TPageImages::PageImagesCount(); ++index) {
    const int number = TPageImages::IndexToIcon(index);
    cbIcon->addItem(fImages.Icon(number), index < 0 ? NoIcon() : QString(), number);
  }
  if (const int entry = TPageImages::IconToIndex(icon) + 1; entry >= 0 && fileName.isEmpty()) {
    cbIcon->setCurrentIndex(entry);
  } else {
    ShowExternalIcon(icon, fileName);
  }
  CheckName();
}

/// An icon that isn't among the built-in ones gets an entry after them.
void TdlgLayerEdit::ShowExternalIcon(int icon, const QString& fileName) {
  cbIcon->addItem(fImages.Icon(icon), {}, icon);
  cbIcon->setItemData(cbIcon->count() - 1, fileName, FileNameRole);
  cbIcon->setCurrentIndex(cbIcon->count() - 1);
}

void TdlgLayerEdit::CheckName() {
  const bool taken = !LayerName().isEmpty() && !CanSheetBeRenamed(*fBoard, fLayer, LayerName());
  Ok->setEnabled(!LayerName().isEmpty() && !taken && !FindRefusedBox(this));
  NameHint->setText(taken ? SheetCantBeRenamed() : QString());
}

bool TdlgLayerEdit::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, leSheetName) ||
         TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgLayerEdit::BrowseClick() {
  OpenDialog->Filter = OpenDialog->Filter.section(u'|', 0, 0) + "|*.png;*.gif;*.jpeg;*.jpg;*.bmp";
  if (OpenDialog->Execute()) ShowExternalIcon(fImages.LoadExternalPageIcon(OpenDialog->FileName), OpenDialog->FileName);
}

QString TdlgLayerEdit::LayerName() const {
  return Trim(leSheetName->text());
}

int TdlgLayerEdit::LayerIcon() const {
  return cbIcon->currentData(IconRole).toInt();
}

QString TdlgLayerEdit::IconFileName() const {
  return cbIcon->currentData(FileNameRole).toString();
}

}  // namespace salvent
