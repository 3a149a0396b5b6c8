#include "ui/framework/mdi/MDIBoard.h"

#include <algorithm>
#include <utility>

#include <QScopedValueRollback>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDIPanel.h"
#include "ui/framework/mdi/MDISystem.h"

namespace salvent {

using enum TMDIEventType;

namespace {

constexpr std::size_t MaxVisits = 1000;

QUuid ParseGuid(const QString& text) {
  if (!TMDIBoard::IsLayerID(text)) throw EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
  return QUuid::fromString(text);
}

}  // namespace

bool TMDIBoard::IsLayerID(const QString& text) {
  return QUuid::fromString(text).toString().compare(text, Qt::CaseInsensitive) == 0;
}

TMDIBoard::TMDIBoard() = default;

TMDIBoard::~TMDIBoard() {
  for (const auto& layer : fItems) layer->fOwner = nullptr;
  if (fPanel) fPanel->OnResized = nullptr;
}

std::unique_ptr<TMDIBoard> TMDIBoard::Create(std::shared_ptr<const TMDIFactory> factory, TMDIPanel* panel) {
  std::unique_ptr<TMDIBoard> board = factory->CreateBoard();
  board->fFactory = std::move(factory);
  board->fPanel = panel;
  if (panel) panel->OnResized = [self = board.get()](bool firstSize) { self->PanelResized(firstSize); };
  board->fActive = board->Append(QStringLiteral("[AlwaysOnTop]"), -1);
  board->AfterConstruction();
  return board;
}

int TMDIBoard::Index() const {
  return fOwner ? fOwner->IndexOf(this) : -1;
}

void TMDIBoard::SetColor(const QColor& color) {
  if (std::exchange(fColor, color) == color) return;
  if (fPanel) fPanel->SetColor(color);
  Notify(mdiBoardUpdate);
}

TMDILayer* TMDIBoard::Item(int index) const {
  CheckListIndex(index, Count());
  return fItems[index].get();
}

int TMDIBoard::IndexOf(const TMDILayer* layer) const {
  for (int index = 0; index < Count(); ++index) {
    if (fItems[index].get() == layer) return index;
  }
  return -1;
}

int TMDIBoard::FindLayer(const QString& id) const {
  return id.isEmpty() ? -1 : FindLayer(ParseGuid(id));
}

int TMDIBoard::FindLayer(QUuid id) const {
  for (int index = 0; index < Count(); ++index) {
    if (fItems[index]->LayerID() == id) return index;
  }
  return -1;
}

TMDIFrame* TMDIBoard::FindFrame(const IMDIChild* child) const {
  for (const auto& layer : fItems) {
    for (TMDIFrame* frame : layer->Frames()) {
      if (child && frame->Child() == child) return frame;
    }
  }
  return nullptr;
}

TMDILayer* TMDIBoard::Append(const QString& caption, int icon, const QString& id) {
  return Insert(Count(), caption, icon, id);
}

TMDILayer* TMDIBoard::Insert(int index, const QString& caption, int icon, const QString& id) {
  std::unique_ptr<TMDILayer> layer = fFactory->CreateLayer();
  layer->fCaption = caption;
  layer->fIcon = icon;
  layer->fAutoID = id.isEmpty();
  if (!id.isEmpty()) layer->fLayerID = ParseGuid(id);
  return InsertLayer(index, std::move(layer));
}

TMDILayer* TMDIBoard::InsertLayer(int index, std::unique_ptr<TMDILayer> layer) {
  CheckListIndex(index, Count() + 1);
  layer->fOwner = this;
  layer->fPanel = fPanel;
  if (fPanel && !fItems.empty()) {
    index = std::max(index, 1);
    layer->fPanel = new TMDIPanel(fPanel);
    layer->fPanel->hide();
    layer->fPanel->lower();
  }
  TMDILayer* added = fItems.insert(fItems.begin() + index, std::move(layer))->get();
  Notify(mdiLayerInsert, index);
  if (index < Active()) NotifySwitch();
  return added;
}

void TMDIBoard::Delete(int index) {
  if (index <= 0 || index >= Count()) return;
  TMDILayer* layer = Item(index);
  // The frames go first, while their closing can still be reported.
  layer->Clear();
  if (layer == fActive) SetActive(index < Count() - 1 ? index + 1 : index - 1);
  std::erase(fVisits, layer);
  Notify(mdiLayerRemove, index);

  index = IndexOf(layer);
  if (index < 0) return;
  const bool beforeActive = index < Active();
  const std::unique_ptr<TMDIPanel> panel(layer->fPanel);
  const std::unique_ptr<TMDILayer> removed = std::move(fItems[index]);
  fItems.erase(fItems.begin() + index);
  if (beforeActive) NotifySwitch();
}

void TMDIBoard::MoveTo(int oldIndex, int newIndex) {
  if (std::min(oldIndex, newIndex) < 1 || std::max(oldIndex, newIndex) >= Count()) return;
  const int active = Active();
  Notify(mdiLayerRemove, oldIndex);
  std::unique_ptr<TMDILayer> layer = std::move(fItems[oldIndex]);
  fItems.erase(fItems.begin() + oldIndex);
  fItems.insert(fItems.begin() + newIndex, std::move(layer));
  Notify(mdiLayerInsert, newIndex);
  if (Active() != active) NotifySwitch();
}

void TMDIBoard::Clear() {
  SetActive(0);
  while (Count() > 1) Delete(Count() - 1);
  Item(0)->Clear();
  fVisits.clear();
}

void TMDIBoard::SetActive(int index) {
  TMDILayer* layer = Item(std::clamp(index, 0, Count() - 1));
  if (layer == fActive) return;
  TMDILayer* before = std::exchange(fActive, layer);
  layer->PutInFront();
  if (IndexOf(before) > 0) {
    if (before->fPanel) before->fPanel->hide();
    if (fRecordsVisits) fVisits.push_back(before);
    if (fVisits.size() > MaxVisits) fVisits.pop_front();
  }
  NotifySwitch();
}

void TMDIBoard::GoBack() {
  if (fVisits.empty()) return;
  const int index = IndexOf(fVisits.back());
  fVisits.pop_back();
  const QScopedValueRollback unrecorded(fRecordsVisits, false);
  SetActive(index);
}

void TMDIBoard::CopyProperties(const TMDILayer& from, TMDILayer& to) {
  to.fLayerID = from.fLayerID;
  to.fAutoID = from.fAutoID;
  to.SetFileName(from.FileName());
  to.SetCaption(from.Caption());
  to.SetIcon(from.Icon());
}

std::unique_ptr<TMDIBoard> TMDIBoard::WorkingCopy() const {
  std::unique_ptr<TMDIBoard> copy = Create(fFactory, nullptr);
  copy->fColor = fColor;
  for (int index = 0; index < Count(); ++index) {
    TMDILayer* layer = index == 0 ? copy->Item(0) : copy->InsertLayer(index, fFactory->CreateLayer());
    CopyProperties(*Item(index), *layer);
    for (const TMDIFrame* frame : Item(index)->Frames()) {
      TMDIFrame* standIn = fFactory->CreateFrame().release();
      standIn->StandFor(*frame);
      layer->InsertFrame(layer->Count(), standIn);
    }
  }
  copy->fActive = copy->Item(Active());
  return copy;
}

void TMDIBoard::Assign(const TMDIBoard& copy) {
  const QUuid activeID = fActive->LayerID();
  {
    const QScopedValueRollback unreported(fReportsSwitches, false);
    const QScopedValueRollback unrecorded(fRecordsVisits, false);
    SetActive(0);
    for (int index = 0; index < copy.Count(); ++index) AssignLayer(index, *copy.Item(index));
    DeleteWhatIsMissingFrom(copy);
  }
  const int active = FindLayer(activeID);
  SetActive(active >= 0 ? active : copy.Active());
}

void TMDIBoard::AssignLayer(int index, const TMDILayer& source) {
  if (const int found = FindLayer(source.LayerID()); found >= 0) {
    CopyProperties(source, *Item(found));
    if (found != index) MoveTo(found, index);
  } else {
    std::unique_ptr<TMDILayer> layer = fFactory->CreateLayer();
    CopyProperties(source, *layer);
    InsertLayer(index, std::move(layer));
  }
  for (const TMDIFrame* standIn : source.Frames()) {
    if (TMDIFrame* frame = FindFrame(standIn->Child())) frame->SetLayer(Item(index));
  }
}

void TMDIBoard::DeleteWhatIsMissingFrom(const TMDIBoard& copy) {
  for (int index = Count() - 1; index >= 0; --index) {
    TMDILayer* layer = Item(index);
    for (int frame = layer->Count() - 1; frame >= 0; frame = std::min(frame, layer->Count()) - 1) {
      if (!copy.FindFrame(layer->Item(frame)->Child())) delete layer->Item(frame);
    }
    if (const int found = copy.FindLayer(layer->LayerID()); found >= 0) {
      const TMDIFrame* standIn = copy.Item(found)->ActiveFrame();
      layer->SetActive(standIn ? FindFrame(standIn->Child()) : nullptr);
    } else {
      Delete(index);
    }
  }
}

void TMDIBoard::PanelResized(bool firstSize) {
  for (const auto& layer : fItems) {
    // A hidden panel is told of its new size only when it is shown, which is too late for its sheets.
    if (layer->fPanel != fPanel) layer->fPanel->setGeometry(fPanel->contentsRect());
    layer->RealignFrames(firstSize);
  }
}

void TMDIBoard::Notify(TMDIEventType type, int layer, int frame) const {
  if (const int index = Index(); index >= 0) fOwner->Notify(type, index, layer, frame);
}

void TMDIBoard::NotifySwitch() const {
  if (fReportsSwitches) Notify(mdiLayerSwitch, Active());
}

}  // namespace salvent
