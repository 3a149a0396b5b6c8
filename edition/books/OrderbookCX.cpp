#include "edition/books/OrderbookCX.h"

#include "edition/books/BuySellFormatter.h"
#include "market/settings/CXSettings.h"
#include "settings/Settings.h"
#include "store/VynData.h"
#include "ui/controls/styles/KelmaColors.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

/// "true" and "Y" in any case, or exactly "1".
bool ReadsTrue(const TXmlNode& node, const char* name) {
  const QString value = node.GetAttr(name);
  return value.compare("true", Qt::CaseInsensitive) == 0 || value.compare("Y", Qt::CaseInsensitive) == 0 ||
         value == "1";
}

TCXProfile* CurrentCXProfile() {
  return dynamic_cast<TCXProfile*>(&Settings().Profile());
}

}  // namespace

TfrBrowseOrderbookCX::TfrBrowseOrderbookCX(QWidget* owner) : TfrBrowseOrderbook(owner) {
  auto* priceInfo = qobject_cast<QLabel*>(FindComponent("PriceInfo"));
  const bool priceInfoShown = priceInfo && !priceInfo->isHidden();
  SetLayout(Column{frmTurboOrder, priceInfo, Grow(Grid)});
  Grid->show();
  if (priceInfo) priceInfo->setVisible(priceInfoShown);
  frmTurboOrder->hide();
}

bool TfrBrowseOrderbookCX::TurboModeAllowed() const {
  return fSecCode.isEmpty() || (fSecBoard != "FIXS" && fSecBoard != "WAPS");
}

QSize TfrBrowseOrderbookCX::WorkingSize(int width) const {
  QSize working = TfrBrowseOrderbook::WorkingSize(width);
  if (!frmTurboOrder->isHidden()) {
    working.rheight() += std::max(0, frmTurboOrder->sizeHint().height() - frmTurboOrder->height());
  }
  return working;
}

void TfrBrowseOrderbookCX::SettingsChanged() {
  TfrBrowseOrderbook::SettingsChanged();
  frmTurboOrder->SettingsChanged();
}

void TfrBrowseOrderbookCX::Prepare() {
  TfrBrowseOrderbook::Prepare();
  UpdateTurboFrame();
}

void TfrBrowseOrderbookCX::FindSecurity(bool force) {
  const bool first = fSecCode.isEmpty() || force;
  TfrBrowseOrderbook::FindSecurity(force);
  if (first && !fSecCode.isEmpty()) {
    TVynRecord* security = Security();
    frmTurboOrder->SetSecurity(security);
    fIsSwap = security && IsSwapInstrument(security);
    SetSideCaptionFormats(*this, fIsSwap);
  }
  if (!TurboModeAllowed()) frmTurboOrder->hide();
}

void TfrBrowseOrderbookCX::MakeQuotes() {
  FindSecurity(false);
  TfrBrowseOrderbook::MakeQuotes();
  SetBuySellFormatter(*Quotes, fIsSwap);
}

void TfrBrowseOrderbookCX::ReadyQuotes(const TQuoteIndices& indices) {
  TfrBrowseOrderbook::ReadyQuotes(indices);
  // The securities may come after the book, and their rows are made anew.
  frmTurboOrder->SetSecurity(Security());
  frmTurboOrder->UpdateQuotes(indices);
}

void TfrBrowseOrderbookCX::GridFontChanged() {
  TfrBrowseOrderbook::GridFontChanged();
  QFont font = Grid->font();
  font.setPointSizeF(font.pointSizeF() + 2);
  frmTurboOrder->SetButtonFont(font);
}

void TfrBrowseOrderbookCX::GridFormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  TfrBrowseOrderbook::GridFormatCell(canvas, rect, cell, states);
  if (!fMarkBestQuotes || cell.x() < 0 || cell.y() < 0 || !Quotes) return;
  const int index = GetOriginIndex(cell);
  const QChar direction = GetDirection(index);
  const TVynGridColumn* column = Grid->ColumnByCell(cell.x());
  const TVynColumn* binding = column ? column->Binding() : nullptr;
  if (!binding || (binding != QuotesPrice && binding != QuotesPrice2)) return;
  if ((direction == u'B' && index == BestRecNoB) || (direction == u'S' && index == BestRecNoS)) {
    canvas.Font.setPointSizeF(canvas.Font.pointSizeF() + 1);
    canvas.Font.setBold(true);
  }
}

void TfrBrowseOrderbookCX::DoLoadExtra(const TXmlNode& node) {
  TfrBrowseOrderbook::DoLoadExtra(node);
  frmTurboOrder->setVisible(TurboModeAllowed() && ReadsTrue(node, "BuySellButtons"));
  fMarkBestQuotes = ReadsTrue(node, "MarkBestQuotes");
  UpdateTurboFrame();
}

void TfrBrowseOrderbookCX::DoSaveExtra(const TXmlNode& node) const {
  TfrBrowseOrderbook::DoSaveExtra(node);
  if (TurboModeAllowed() && !frmTurboOrder->isHidden()) {
    node.SetAttr("BuySellButtons", "True");
  } else {
    node.RemoveAttr("BuySellButtons");
  }
  if (fMarkBestQuotes) {
    node.SetAttr("MarkBestQuotes", "True");
  } else {
    node.RemoveAttr("MarkBestQuotes");
  }
}

/// The panel takes the colour set "TurboMode" of the window's styler, if it has one.
void TfrBrowseOrderbookCX::UpdateTurboFrame() {
  auto* styled = dynamic_cast<IVynStyledContext*>(GetContext().get());
  const TKelmaColors* colors = styled ? styled->GetStyler().Styles().Items().Find("TurboMode") : nullptr;
  if (colors && colors->HasBackColor()) {
    frmTurboOrder->Color = QColor::fromRgba(colors->ActualBack());
    frmTurboOrder->update();
  }
}

const TFrame::TClass* TfrBrowseOrderbookCX::GetPropertySheetClass() const {
  return &ClassOf<TfrSetupOrderbookCX>();
}

void TfrBrowseOrderbookCX::InitPropertySheets(IKelmaPropertySheets& sheets) {
  TfrBrowseOrderbook::InitPropertySheets(sheets);
  auto* page = qobject_cast<TfrSetupOrderbookCX*>(fSetupPage.data());
  if (!page) return;
  page->BuySellButtons->setEnabled(TurboModeAllowed());
  page->BuySellButtons->setChecked(TurboModeAllowed() && !frmTurboOrder->isHidden());
  page->MarkBestQuotes->setChecked(fMarkBestQuotes);
  const TCXProfile* profile = CurrentCXProfile();
  page->SetConfirmationIndex(profile && GetContext() ? int(profile->IsConfirmationOverridden(GetContext()->GetParams()))
                                                     : 0);
}

void TfrBrowseOrderbookCX::SavePropertySheets() {
  TfrBrowseOrderbook::SavePropertySheets();
  const auto* page = qobject_cast<TfrSetupOrderbookCX*>(fSetupPage.data());
  if (!page) return;
  if (page->BuySellButtons->isEnabled()) frmTurboOrder->setVisible(page->BuySellButtons->isChecked());
  fMarkBestQuotes = page->MarkBestQuotes->isChecked();
  if (TCXProfile* profile = CurrentCXProfile(); profile && GetContext()) {
    profile->OverrideConfirmation(GetContext()->GetParams(),
                                  static_cast<TCXProfile::TConfirmationOverride>(page->ConfirmationIndex()));
  }
  UpdateTurboFrame();
  Grid->viewport()->update();
}

TfrSetupOrderbookCX::TfrSetupOrderbookCX(QWidget* owner) : TfrSetupOrderbook(owner) {
  rbDefault->setChecked(true);
  QPalette palette = TurboModeHint->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF808080));
  TurboModeHint->setPalette(palette);
  SetContent({Inside(gbDepth, Column{rbDefaultDepth, Row{rbDepth, Width(seDepth, 4)}}), BuySellButtons, MarkBestQuotes,
              Inside(SecConfirmation, Row{rbDefault, rbAlways, rbNever, Stretch()}), TurboModeHint});
  for (QAbstractButton* option :
       std::initializer_list<QAbstractButton*>{BuySellButtons, MarkBestQuotes, rbDefault, rbAlways, rbNever}) {
    WhenClicked(option, [this] { Changed(); });
  }
}

void TfrSetupOrderbookCX::SetConfirmationIndex(int index) {
  (index == 1 ? rbAlways : index == 2 ? rbNever : rbDefault)->setChecked(true);
}

}  // namespace salvent
