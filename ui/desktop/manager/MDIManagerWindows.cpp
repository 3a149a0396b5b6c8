#include <algorithm>

#include <QMenuBar>

#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlUtils.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/desktop/manager/MDIManager.h"

namespace salvent {
namespace {

/// How far a window lies from the open one whose layout it takes.
constexpr QPoint LayoutShift{16, 16};

QString SheetFullText() {
  return Format(TranslateConst("WindowPerSheetLimit"), MaxWindowsPerSheet);
}

bool HasRoom(const TMDILayer& layer) {
  return layer.Count() < MaxWindowsPerSheet;
}

/// The most recently used window of the sheet that passes the test.
template <class Test>
TfrBaseChild* FindChildOn(const TMDILayer& layer, Test test) {
  for (int index = 0; index < layer.Count(); ++index) {
    if (TfrBaseChild* child = ChildByFrame(layer.MRU(index)); child && test(*child)) return child;
  }
  return nullptr;
}

bool Shows(const TfrBaseChild& child, const TChildClass& childClass, IVynContext& context) {
  const PVynContext own = childClass.IsClassOf(&child) ? child.DisplayContext() : nullptr;
  return own && EqualContext(*own, context);
}

TXmlNode LastUsedLayout(TfrBaseChild& child) {
  const TXmlNode layout = TXmlNode::Create("Temp");
  child.SaveLayout(layout, lmLastUsed);
  return layout;
}

/// The shifted layout of an open window of the same kind as `child`.
TXmlNode BorrowLayout(const TMDILayer& layer, const TfrBaseChild& child) {
  TfrBaseChild* model = FindChildOn(layer, [&](const TfrBaseChild& other) {
    return &other != &child && other.Class().LayoutName == child.Class().LayoutName &&
           other.LayoutCode() == child.LayoutCode();
  });
  if (!model) return {};
  const TXmlNode layout = LastUsedLayout(*model);
  SaveBounds(layout.Child("Position"), model->Frame()->NormalRect().translated(LayoutShift), true);
  return layout;
}

}  // namespace

TfrBaseChild* TMDIManager::AppendChild(const TChildClass* childClass, const PVynContext& context,
                                       const TXmlNode& layout, bool forceNew) {
  return OpenChild(childClass, context, layout, lmComplete, forceNew);
}

TfrBaseChild* TMDIManager::OpenChild(const TChildClass* childClass, const PVynContext& context, const TXmlNode& layout,
                                     TLayoutMode mode, bool forceNew) {
  if (!childClass || Count() == 0) return nullptr;
  TfrBaseChild* open = context && !forceNew && fStatus == mdiRegular ? FindSimilar(*childClass, *context) : nullptr;
  if (!open) open = childClass->Singleton();
  if (open) {
    open->Activate(context);
    return nullptr;
  }

  TQRALayer* layer = LayerForNewChild(*childClass, bool(layout));
  if (!layer) return nullptr;
  const QPointer<TfrBaseChild> child = childClass->Create(fParent->window());
  try {
    child->fClass = childClass;
    if (auto* display = dynamic_cast<IVynDisplay*>(child.data())) display->SetContext(context);
    layer->Append(child);
    if (layout) {
      child->LoadLayout(layout, mode);
    } else {
      LoadInitialLayout(*child, *layer);
    }
  } catch (...) {
    Free(child);
    throw;
  }
  return child;
}

/// Null, with a word to the user, when a limit is reached.
TQRALayer* TMDIManager::LayerForNewChild(const TChildClass& childClass, bool hasLayout) const {
  TQRALayer* onTop = GetActiveBoard()->Layer(0);
  const bool staysOnTop = !hasLayout && childClass.Behaviour.Has(cbAlwaysOnTop) && HasRoom(*onTop);
  TQRALayer* layer = staysOnTop ? onTop : GetActiveLayer();
  if (HasRoom(*layer) && fFrames.size() < MaxWindows) return layer;
  Inform(HasRoom(*layer) ? Format(TranslateConst("WindowPerAppLimit"), MaxWindows) : SheetFullText(),
         TranslateConst("WindowsLimitHint"));
  return nullptr;
}

std::vector<TQRALayer*> TMDIManager::LayersFrom(TQRALayer* first) const {
  std::vector layers{first};
  const TQRABoard* board = GetActiveBoard();
  for (int index = 0; index < board->Count(); ++index) {
    if (board->Layer(index) != first) layers.push_back(board->Layer(index));
  }
  return layers;
}

TfrBaseChild* TMDIManager::FindSimilar(const TChildClass& childClass, IVynContext& context) const {
  for (const TQRALayer* layer : LayersFrom(GetActiveLayer())) {
    const auto similar = [&](const TfrBaseChild& child) { return Shows(child, childClass, context); };
    if (TfrBaseChild* found = FindChildOn(*layer, similar)) return found;
  }
  return nullptr;
}

/// A window that nothing shapes opens at the next place of the sheet's cascade, in front of the others and offset from
/// the last one placed so, rather than in the place of a window that it would then hide from sight.
void TMDIManager::LoadInitialLayout(TfrBaseChild& child, TQRALayer& layer) const {
  if (const TXmlNode lastUsed = FindLayout(layer, child)) return child.LoadLayout(lastUsed, lmLastUsed);
  const TXmlNode pattern = Settings().Templates().Find(child.Class().LayoutName, child.LayoutCode(), {}, true, false);
  if (pattern) {
    child.LoadLayout(pattern, lmTemplate);
  } else {
    child.SetDefaultLayout();
  }
}

/// An open window goes before a closed one, and the window's own sheet before the others.
TXmlNode TMDIManager::FindLayout(TQRALayer& layer, const TfrBaseChild& child) const {
  const QString& name = child.Class().LayoutName;
  if (fStatus != mdiRegular || name.isEmpty()) return {};
  if (const TXmlNode open = BorrowLayout(layer, child)) return open;
  if (const TXmlNode closed = layer.FindStored(name, child.LayoutCode())) return closed;
  for (const TQRALayer* other : LayersFrom(&layer)) {
    if (const TXmlNode open = BorrowLayout(*other, child)) return open;
  }
  for (const TQRALayer* other : LayersFrom(&layer)) {
    if (const TXmlNode closed = other->FindStored(name, child.LayoutCode())) return closed;
  }
  return {};
}

void TMDIManager::FrameOpened(TMDIFrame* frame) {
  fFrames.push_back(frame);
  TfrBaseChild* child = ChildByFrame(frame);
  if (!child || fStatus != mdiRegular) return;

  const auto* layer = static_cast<TQRALayer*>(frame->Layer());
  layer->Storage.RemoveChild(layer->FindStored(child->Class().LayoutName, child->LayoutCode()));

  const std::vector<TfrBaseChild*> twins = Twins(*child);
  if (twins.size() == 1) twins.front()->SetInstanceIndex(1);
  child->SetInstanceIndex(twins.empty() ? 0 : static_cast<int>(twins.size()) + 1);
}

void TMDIManager::FrameClosed(TMDIFrame* frame) {
  std::erase(fFrames, frame);
  TfrBaseChild* child = ChildByFrame(frame);
  if (!child || fStatus != mdiRegular) return;

  const std::vector<TfrBaseChild*> twins = Twins(*child);
  for (TfrBaseChild* twin : twins) {
    if (twins.size() == 1) {
      twin->SetInstanceIndex(0);
    } else if (twin->InstanceIndex() > child->InstanceIndex()) {
      twin->SetInstanceIndex(twin->InstanceIndex() - 1);
    }
  }
  // A frame that is deleted, not closed, reports from its base's destructor and is no TQRAFrame any more.
  if (qobject_cast<TQRAFrame*>(frame)) StoreClosedLayout(*child, static_cast<TQRALayer&>(*frame->Layer()));
}

/// The other open windows that show the same.
std::vector<TfrBaseChild*> TMDIManager::Twins(const TfrBaseChild& child) const {
  std::vector<TfrBaseChild*> twins;
  const PVynContext context = child.DisplayContext();
  if (!context) return twins;
  for (TfrBaseChild* other : Children()) {
    if (other != &child && other->Market() == child.Market() && Shows(*other, child.Class(), *context)) {
      twins.push_back(other);
    }
  }
  return twins;
}

void TMDIManager::StoreClosedLayout(TfrBaseChild& child, TQRALayer& layer) {
  const QString& name = child.Class().LayoutName;
  if (name.isEmpty() || child.LayoutCode().isEmpty()) return;
  TXmlNode stored = layer.FindStored(name, child.LayoutCode());
  if (!stored) stored = layer.Storage.AppendElement(name);
  // Marked first: a layout that fails half-way must not come back as an open window.
  stored.SetBoolAttr("Closed", true);
  Guarded([&] {
    child.SaveLayout(stored, lmLastUsed);
    if (OnStoreOnFrameClose) OnStoreOnFrameClose(stored, child);
  });
}

void TMDIManager::CopyChild() {
  TfrBaseChild* original = GetActiveChild();
  if (!original) return;
  PVynContext context;
  if (const PVynContext source = original->DisplayContext()) {
    TVynContextAction* action = fHost.FindContextAction(source->GetSource());
    if (!action) return;
    context = action->CreateContext();
    context->GetParams() = source->GetParams();
  }

  const QPointer<TfrBaseChild> copy =
      OpenChild(&original->Class(), context, LastUsedLayout(*original), lmLastUsed, true);
  if (!copy) return;
  try {
    copy->Frame()->ResetLocation();
    copy->Display();
    if (OnAfterChildCopy) OnAfterChildCopy(*copy);
  } catch (...) {
    Free(copy);
    throw;
  }
}

bool TMDIManager::CanMoveChild(const TMDILayer& layer) const {
  if (!HasRoom(layer)) Inform(TranslateConst("WindowMoveError"), SheetFullText() + ".");
  return HasRoom(layer);
}

bool TMDIManager::MoveToLayer(TMDIFrame* frame, TMDILayer* layer) {
  // The window may close while the user names the new sheet.
  const QPointer<TMDIFrame> moved = frame;
  if (moved && !layer) layer = AppendLayer(GetActiveBoard());
  if (!moved || !moved->Layer() || !layer) return false;
  if (layer->Index() == 0 && moved->Layer() == layer) layer = GetActiveLayer();
  if (moved->Layer() == layer || !CanMoveChild(*layer)) return false;

  moved->SetLayer(layer);
  const bool shows = layer->Index() == 0 || layer == GetActiveLayer();
  if (shows) moved->SetFocus();
  return shows;
}

void TMDIManager::SelectFrame(TMDIFrame* frame) {
  if (TfrBaseChild* child = ChildByFrame(frame)) {
    child->Activate(nullptr);
  } else if (frame) {
    frame->Display();
    frame->BringIntoView();
    frame->raise();
    frame->Flash(true);
    frame->SetFocus();
  }
}

TMDIFrame* TMDIManager::GetActiveFrame(bool ifFormActive) const {
  const QWidget* form = fParent->window();
  if (ifFormActive && !form->isActiveWindow()) return nullptr;
  // The menu bar holds the focus while the keyboard opens its menus, whose commands are for the window left.
  TQRAFrame* frame =
      qobject_cast<const QMenuBar*>(form->focusWidget()) ? fFocusedFrame.data() : FrameAround(form->focusWidget());
  return frame && frame->isVisibleTo(form) ? frame : nullptr;
}

TQRAFrame* TMDIManager::FrameAround(QWidget* control) {
  for (; control; control = control->parentWidget()) {
    if (auto* frame = qobject_cast<TQRAFrame*>(control)) return frame;
  }
  return nullptr;
}

std::vector<QPointer<TfrBaseChild>> TMDIManager::Children() const {
  std::vector<QPointer<TfrBaseChild>> children;
  for (const TMDIFrame* frame : fFrames) {
    if (TfrBaseChild* child = ChildByFrame(frame)) children.emplace_back(child);
  }
  return children;
}

void TMDIManager::FailViews(std::int64_t viewID) {
  const auto children = Children();
  std::for_each(children.rbegin(), children.rend(), [viewID](TfrBaseChild* child) {
    if (child && child->GetViewID() == viewID) delete child->Frame();
  });
}

void TMDIManager::UpdateChildren() {
  const auto children = Children();
  // A window that fails to take its table costs the others nothing.
  std::for_each(children.rbegin(), children.rend(), [](TfrBaseChild* child) {
    if (child && child->Frame()) Guarded([child] { child->RequestUpdate(); });
  });
}

void TMDIManager::LowResources() {
  if (!fFrames.empty()) fFrames.back()->Close();
}

}  // namespace salvent
