#include "plugins/rfs/RfsDisplayFrame.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "foundation/messages/PostMessage.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "plugins/rfs/RfsMakerFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDIPanel.h"

namespace salvent {
namespace {

/// The windows that the display hosts, by the name of the action that opens them.
struct TActionFrameClass {
  const char* source;
  TfrRfsBaseAction* (*create)(QWidget* owner);
};

template <class T>
TfrRfsBaseAction* CreateFrame(QWidget* owner) {
  return Create<T>(owner);
}

constexpr TActionFrameClass ActionFrameClasses[] = {
    {"RfsTakerFrame", &CreateFrame<TfrRfsTaker>},
    {"RfsMakerFrame", &CreateFrame<TfrRfsMaker>},
};

}  // namespace

TfrRfsDisplay* DisplayOf(const QWidget& frame) {
  for (QWidget* parent = frame.parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* display = qobject_cast<TfrRfsDisplay*>(parent)) return display;
  }
  return nullptr;
}

void RegisterRfsDisplay() {
  TfrBaseChild::RegisterFactory(ClassOf<TfrRfsDisplay>());
  ClassOf<TfrRfsDisplay>().RegisterChild("RfsTakerFrame", ClassOf<TfrRfsDisplay>());
  ClassOf<TfrRfsDisplay>().RegisterChild("RfsMakerFrame", ClassOf<TfrRfsDisplay>());
}

TfrRfsDisplay::TfrRfsDisplay(QWidget* owner) : TfrBaseDisplay(owner) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  Scroller->setFrameShape(QFrame::NoFrame);
  // The focus goes to the boxes of the frame, not to the area that scrolls them into sight.
  Scroller->setFocusPolicy(Qt::NoFocus);
  Scroller->setWidgetResizable(true);
  box->addWidget(Scroller);
}

TfrRfsDisplay::~TfrRfsDisplay() {
  if (const PVynContext context = GetContext()) context->GetParams().RemoveHandler(this);
}

IVynBrowseContext* TfrRfsDisplay::FrameContext() const {
  return dynamic_cast<IVynBrowseContext*>(GetContext().get());
}

void TfrRfsDisplay::SetContext(const PVynContext& context) {
  if (!dynamic_cast<IVynBrowseContext*>(context.get()) || context == GetContext()) return;
  if (const PVynContext previous = GetContext()) previous->GetParams().RemoveHandler(this);
  TfrBaseDisplay::SetContext(context);
}

QString TfrRfsDisplay::LayoutCode() const {
  return GetContext() ? GetContext()->GetSource() : QString();
}

void TfrRfsDisplay::CreateActionFrame() {
  const QString source = LayoutCode();
  const auto* found =
      std::ranges::find_if(ActionFrameClasses, [&](const auto& entry) { return SameText(source, entry.source); });
  if (found == std::end(ActionFrameClasses)) throw Exception(Format("Can't display frame for \"%s\" source", source));
  fActionFrame = found->create(this);
  Scroller->setWidget(fActionFrame);
  fActionFrame->installEventFilter(this);
  FixSize();
  FitFrame();
  fActionFrame->InitializeLayout(GetContext()->GetParams());
}

void TfrRfsDisplay::FixSize() {
  if (!Frame()) return;
  TPanelOptions options = Frame()->Options();
  options.Exclude(TPanelOption::poSizeable);
  Frame()->SetOptions(options);
}

void TfrRfsDisplay::FitFrame() {
  if (!Frame() || !fActionFrame) return;
  // The taker's deeper quotes open within the window's size, so that the window covers none of those below it.
  if (const auto* taker = qobject_cast<TfrRfsTaker*>(fActionFrame.data()); taker && taker->Expanded()) return;
  if (!fPlacedByLayout) return Frame()->SetClientSize(OpeningSize());
  // A sheet places its windows side by side: the window keeps the size that the sheet gives it, unless the frame can't
  // be shown in it. A maximized or minimized window has the size of its state.
  if (Frame()->Status() != TWindowState::wsNormal) return;
  // A sheet laid out before the frame showed its work, out of sight, gives it the room for it where it has that.
  Frame()->WorkChanged();
  // Where the window is lower than its controls, as on a sheet too small for them or in a desktop saved on one, they
  // scroll within it.
  const QSize scrolling = ScrollingWorkSize();
  Frame()->SetClientSize(
      Frame()->ClientRect().size().expandedTo(scrolling.isValid() ? scrolling : fActionFrame->minimumSizeHint()));
}

QSize TfrRfsDisplay::OpeningSize() const {
  QSize size = fActionFrame->sizeHint();
  // A maker's window opened on a sheet lower than its controls, as on a laptop's screen at 200%, keeps within the sheet
  // and scrolls them, rather than leave its buttons, the time left and the auction's end below the sheet's edge.
  const TMDILayer* layer = Frame()->Layer();
  if (!qobject_cast<const TfrRfsMaker*>(fActionFrame.data()) || !layer || OnHiddenSheet()) return size;
  const int room = layer->SheetRect().height() - (Frame()->height() - Frame()->ClientRect().height());
  if (room <= 0 || size.height() <= room) return size;
  return {size.width() + Scroller->verticalScrollBar()->sizeHint().width(), room};
}

QSize TfrRfsDisplay::WorkingSize(int /*width*/) const {
  if (!fActionFrame) return {};
  const int bar =
      qobject_cast<const TfrRfsTaker*>(fActionFrame.data()) ? Scroller->verticalScrollBar()->sizeHint().width() : 0;
  return fActionFrame->minimumSizeHint() + QSize(bar, 0);
}

QSize TfrRfsDisplay::ScrollingWorkSize() const {
  const auto* taker = qobject_cast<const TfrRfsTaker*>(fActionFrame.data());
  return taker ? QSize(WorkingSize(0).width(), taker->LeastScrolledHeight()) : QSize();
}

bool TfrRfsDisplay::eventFilter(QObject* watched, QEvent* event) {
  // The window has the frame's size whatever it shows, a larger font or a longer text, but for the taker's deeper
  // quotes: the frame scrolls to them where the window has no room for them beside the rest.
  if (watched == fActionFrame && event->type() == QEvent::LayoutRequest) FitFrame();
  if (watched == fActionFrame && event->type() == QEvent::Resize) {
    const auto* taker = qobject_cast<TfrRfsTaker*>(fActionFrame.data());
    if (taker && taker->Expanded()) {
      PostMessage(this, [this] { Scroller->verticalScrollBar()->setValue(Scroller->verticalScrollBar()->maximum()); });
    }
  }
  return TfrBaseDisplay::eventFilter(watched, event);
}

void TfrRfsDisplay::DoLoadLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseDisplay::DoLoadLayout(node, mode);
  if (Frame() && node && node.Child("Position")) fPlacedByLayout = true;
  // A sheet that places the window before it has its frame, out of sight, doesn't squeeze it either.
  FixSize();
  FitFrame();
}

void TfrRfsDisplay::Display() {
  IVynBrowseContext* context = FrameContext();
  if (!context) return TfrBaseDisplay::Display();
  // A window that a desktop places on a sheet out of sight has the size that the desktop gives it: its frame is made
  // when the sheet is first shown, so that a start builds only what it shows.
  fFrameDue = !fActionFrame && fPlacedByLayout && OnHiddenSheet();
  if (!fFrameDue) DisplayActionFrame();
  GetContext()->GetParams().AppendHandler(this, [this](TVynParam*) { ParamsChanged(); });
  UpdateCaption(true);
  TfrBaseDisplay::Display();
  // A maker opens the window on an auction to type a price: the account and the client above the prices come chosen.
  auto* maker = qobject_cast<TfrRfsMaker*>(fActionFrame.data());
  if (maker && !fPlacedByLayout && maker->AuctionID() != 0) maker->FocusFirstPrice();
}

void TfrRfsDisplay::DisplayActionFrame() {
  if (!fActionFrame) CreateActionFrame();
  if (TVynTable* table = FrameContext()->GetTable()) {
    fDisplayedTable = table;
    fActionFrame->Display(GetContext()->GetParams());
  }
}

bool TfrRfsDisplay::OnHiddenSheet() const {
  const TMDILayer* layer = Frame() ? Frame()->Layer() : nullptr;
  return layer && layer->Panel() && layer->Panel()->isHidden();
}

void TfrRfsDisplay::showEvent(QShowEvent* event) {
  TfrBaseDisplay::showEvent(event);
  if (std::exchange(fFrameDue, false) && FrameContext()) Guarded([this] { DisplayActionFrame(); });
}

void TfrRfsDisplay::FrameSetup() {
  TfrBaseDisplay::FrameSetup();
  const IVynBrowseContext* context = FrameContext();
  if (!context) return;
  if (context->GetOptions().Has(boMaxHeaderSpace)) {
    TPanelHeader header = Frame()->Header();
    header.Buttons.Exclude(THeaderButton::hbMaximize);
    Frame()->SetHeader(header);
  }
  Frame()->SetImageIndex(context->GetImageIndex());
}

void TfrRfsDisplay::RequestUpdate() {
  if (const IVynBrowseContext* context = FrameContext()) {
    if (!context->GetTable()) {
      Bind();
    } else if (fActionFrame && context->GetTable() != fDisplayedTable.get()) {
      // The context has found the table of a store that came after the window: the frame shows it now.
      Display();
    }
    // A session that has gone took its store along, and the window's table with it.
    if (fActionFrame && !TfrRfsBaseAction::SessionReady()) fActionFrame->Disconnect();
  }
  TfrBaseDisplay::RequestUpdate();
}

void TfrRfsDisplay::Bind() {
  TmdlRFS* module = TmdlRFS::Instance();
  auto* action = module ? dynamic_cast<TVynBrowseAction*>(FindContextAction(module, LayoutCode())) : nullptr;
  if (!action) return;
  const PVynContext next = action->CreateContext();
  auto* browse = dynamic_cast<IVynBrowseContext*>(next.get());
  if (!browse || !browse->GetTable()) return;
  browse->GetParams() = GetContext()->GetParams();
  const TXmlNode temp = TXmlNode::Create("Temp");
  SaveLayout(temp, lmLastUsed);
  SetContext(next);
  LoadLayout(temp, lmLastUsed);
  Display();
}

void TfrRfsDisplay::ParamsChanged() {
  UpdateCaption(true);
}

QString TfrRfsDisplay::FormatCaption(bool full) {
  const IVynBrowseContext* context = FrameContext();
  if (!context) return TfrBaseDisplay::FormatCaption(full);
  const QString params = DisplayParams(context->GetTable(), GetContext()->GetParams(), psNone);
  fCaption = params.isEmpty() ? GetContext()->GetCaption() : Format("%s #%s", GetContext()->GetCaption(), params);
  return fCaption;
}

void TfrRfsDisplay::DoSaveLayout(const TXmlNode& node, TLayoutMode mode) {
  const IVynBrowseContext* context = FrameContext();
  // A window that was never displayed has empty controls: its parameters stay as the desktop brought them.
  if (mode == lmComplete && fActionFrame && fActionFrame->DisplayCount() > 0 && context) {
    fActionFrame->SaveParams(GetContext()->GetParams());
  }
  TfrBaseDisplay::DoSaveLayout(node, mode);
  if (node && context && context->GetOptions().Has(boNoStore)) node.SetBoolAttr("Closed", true);
}

}  // namespace salvent
