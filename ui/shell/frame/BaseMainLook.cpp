#include "foundation/translation/Texts.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/toolkit/helpers/Controls.h"

// The window's menus, toolbars and colour schemes.
namespace salvent {
namespace {

constexpr QRgb DesktopColor = 0xFFF5F5F5;

// The scheme editor shows a scheme by the text of its description.
constexpr TText BrowseSchemeCaption{"BaseMain", "BrowseScheme.Description", "Tables"};
constexpr TText EntrySchemeCaption{"BaseMain", "EntryScheme.Description", "Dialogs"};
constexpr TText BuyColors{"BaseMain", "EntryScheme.Buy", "Buy/Unsuspend"};
constexpr TText SellColors{"BaseMain", "EntryScheme.Sell", "Sell/Suspend"};
constexpr TText InfoColors{"BaseMain", "EntryScheme.Info", "Information"};

void OfferMenu(QWidget* control, QMenu* menu) {
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  Connect(control, &QWidget::customContextMenuRequested, menu, [=](QPoint position) {
    UpdateMenuActions(menu);
    if (!menu->isEmpty()) menu->popup(control->mapToGlobal(position));
  });
}

}  // namespace

TCmdSubmenuItem& TfmBaseMain::Menu(const QString& name) const {
  auto* menu = qobject_cast<TCmdSubmenuItem*>(FindComponent(name));
  if (!menu) throw EListError(Format("The main window has no menu \"%s\"", name));
  return *menu;
}

void TfmBaseMain::RegisterToolbars() {
  dkBottom->SetPosition(TCmdDockPosition::dpBottom);
  DockToolbar(StatusToolbar, "Status Bar", dkBottom);
  DockToolbar(StandardToolbar, "Standard", dkTop);
  DockToolbar(SheetsToolbar, "Sheets", dkTop);
  DockToolbar(SignalsToolbar, "Signals", dkBottom);
  StatusToolbar->show();
  OfferMenu(dkTop, &Menu("ToolbarPopup"));
  OfferMenu(SheetsToolbar, &Menu("SheetsPopup"));
}

TCmdToolbar* TfmBaseMain::AddToolbar(const QString& name, const QString& caption, TCmdDock* dock, const QString& toggle,
                                     const QString& toggleCaption) {
  auto* toolbar = Add<TCmdToolbar>(name);
  OfferToolbar(toolbar, caption, dock, toggle, toggleCaption);
  return toolbar;
}

void TfmBaseMain::OfferToolbar(TCmdToolbar* toolbar, const QString& caption, TCmdDock* dock, const QString& toggle,
                               const QString& toggleCaption) {
  DockToolbar(toolbar, caption, dock);
  if (toggle.isEmpty()) return;
  auto* item = Add<TCmdVisibilityToggleItem>(toggle);
  item->setText(toggleCaption);
  item->SetControl(toolbar);
  Menu("ToolbarsMenu").addAction(item);
  Menu("ToolbarPopup").addAction(item);
}

void TfmBaseMain::DockToolbar(TCmdToolbar* toolbar, const QString& caption, TCmdDock* dock) {
  toolbar->setWindowTitle(caption);
  dock->AddToolbar(toolbar);
  toolbar->hide();
  fToolbarManager.Register(toolbar, {.Caption = caption});
}

int TfmBaseMain::GetToolBarStartIndex() const {
  const auto items = SheetsToolbar->actions();
  const auto back = std::ranges::find(items, "BackSheet", &QAction::objectName);
  return back == items.end() ? -1 : static_cast<int>(back - items.begin());
}

void TfmBaseMain::CreateSchemes() {
  fBrowseScheme = Add<TKelmaGridScheme>("BrowseScheme");
  fBrowseScheme->SetCaption(BrowseSchemeCaption());
  fBrowseScheme->Styles().Current.SetValue(kcvBackColor, 0xFFAAD5FF);

  fEntryScheme = Add<TKelmaSimpleScheme>("EntryScheme");
  fEntryScheme->SetCaption(EntrySchemeCaption());
  TKelmaStyles& entry = fEntryScheme->Styles();
  entry.SetColor(0xFFD3D3D3);
  entry.Items().Add({.name = "Buy", .caption = BuyColors(), .back = 0xFFD3F1D3});
  entry.Items().Add({.name = "Sell", .caption = SellColors(), .back = 0xFFF9CCCC});
  entry.Items().Add({.name = "Info", .caption = InfoColors(), .fore = 0xFFA9A9A9});

  RegisterSchemes();
  for (const TNamedScheme& named : fSchemes) named.Scheme->Backup();
}

void TfmBaseMain::RegisterSchemes() {
  fSchemes.push_back({"Browse", fBrowseScheme});
  fSchemes.push_back({"Entry", fEntryScheme});
}

void TfmBaseMain::RestoreUIDefaults() {
  for (const TNamedScheme& named : fSchemes) {
    named.Scheme->Recall();
    named.Scheme->Modified = false;
  }
  SetDesktopColor(DesktopColor);
  Notify(&TShellModule::RestoreUIDefaults);
}

void TfmBaseMain::SetDesktopColor(const QColor& color) {
  SetBackColor(DefaultSheet, color);
  fMDIManager->SetColor(color);
}

void TfmBaseMain::UpdateActions() {
  Notify(&TShellModule::UpdateActions);
  TfmBase::UpdateActions();
}

bool TfmBaseMain::KeyDown(const TKeyStroke& stroke) {
  return fMDIManager->DialogKey(stroke) || TfmBase::KeyDown(stroke);
}

}  // namespace salvent
