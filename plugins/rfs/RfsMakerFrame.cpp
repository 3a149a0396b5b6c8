#include "plugins/rfs/RfsMakerFrame.h"

#include <optional>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/session/TransactionResult.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/Format.h"
#include "plugins/rfs/RfsModule.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogForm.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr TText StopConfirmation{"RfsMaker", "StopConfirmation", "Would you like to close RFS quoting dialog?"};
constexpr TText ExtMatchError{"RfsMaker", "ExtMatchError",
                              "You are not allowed to quote in auction #%d as your quote has not passed RFSM board "
                              "validation:\n\n%s"};
constexpr TText FirmCaption{"RfsMaker", "FirmID", "Firm:"};

/// The kinds of transaction that the window has in flight.
constexpr int PlacingQuote = 1;
constexpr int WithdrawingQuotes = 2;

constexpr QRgb StatusIdle = 0xFF97ADC4;
constexpr QRgb StatusHot = 0xFFADD8E6;
constexpr QRgb StatusPressed = 0xFF0000FF;
constexpr QRgb BidColor = 0xFF008000;
constexpr QRgb OfferColor = 0xFFFF0000;

QString DecimalText(TFixed value, bool thousands = false) {
  return FixedToStr(FixedCompact(value), FormatSettings(), thousands);
}

/// The bar in which the window tells how the auction has ended: a rounded, coloured plate.
class TRfsStatusBar : public QObject {
public:
  TRfsStatusBar(QPushButton* button, const TfrRfsBaseAction::TButtonColors& colors)
      : QObject(button), fButton(button), fColors(colors) {
    button->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != fButton || event->type() != QEvent::Paint) return false;
    QPainter painter(fButton);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = fButton->rect().adjusted(1, 0, -1, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(TfrRfsBaseAction::GetButtonColor(*fButton, fColors));
    painter.drawRoundedRect(area, 7, 7);
    painter.setPen(fButton->palette().color(QPalette::ButtonText));
    painter.setFont(fButton->font());
    painter.drawText(area, Qt::AlignCenter, fButton->text());
    return true;
  }

private:
  QPushButton* fButton;
  const TfrRfsBaseAction::TButtonColors& fColors;
};

void SetArrow(QToolButton* button, Qt::ArrowType arrow) {
  button->setArrowType(arrow);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SetUpPriceBox(TKelmaNumberEdit* edit) {
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->SetMaxLength(9);
  edit->SetFormat(nefFixed);
  edit->SetOptions({neoNoSpin, neoMultipleOfIncrement, neoHiddenSpin});
  edit->SetPrecision(4);
}

}  // namespace

TfrRfsMaker::TfrRfsMaker(QWidget* owner) : TfrRfsBaseAction(owner) {
  lbAlias->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbAlias->setWordWrap(true);
  // The values are bold from the start, so that the dialog is laid out for them as they show; only the weight is
  // set, so that they follow the font that the window is given.
  QFont bold;
  bold.setBold(true);
  for (QLabel* value : {lbContract, lbAmount, lbFaceValue}) {
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFont(bold);
  }
  cbFullAmount->setEnabled(false);
  SetUpAccountBoxes(TrdAcc, ClientCode, BrokerRef);
  for (TKelmaNumberEdit* edit : {neBuy, neSpread, neSell}) {
    SetUpPriceBox(edit);
    edit->installEventFilter(this);
  }
  for (QLabel* title : {Buy, Spread, Sell, Best}) title->setAlignment(Qt::AlignCenter);
  // A price's note names the box by the column over it.
  Buy->setBuddy(neBuy);
  Spread->setBuddy(neSpread);
  Sell->setBuddy(neSell);
  BestBid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BestOffer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (QToolButton* up : {BuyUp, SpreadUp, SellUp}) SetArrow(up, Qt::UpArrow);
  for (QToolButton* down : {BuyDown, SpreadDown, SellDown}) SetArrow(down, Qt::DownArrow);
  SetArrow(MoveLeft, Qt::LeftArrow);
  SetArrow(MoveRight, Qt::RightArrow);
  MoveLeft->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  MoveRight->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  Best->hide();
  BestBid->hide();
  BestOffer->hide();
  Send->setDefault(true);
  Send->setAutoDefault(true);
  // A click leaves the focus in the price being typed, for Send to round it and show it before it goes.
  Send->setFocusPolicy(Qt::TabFocus);
  RfsStatus->hide();
  RfsStatus->setFocusPolicy(Qt::NoFocus);
  // The bar takes the room of the buttons; its words widen the window only where they would not fit in it.
  RfsStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  new TRfsStatusBar(RfsStatus, fRfsStatusColors);

  InstallLayout(InfoPanel,
                Grid{{Alias, Grow(lbAlias), Space(12), Contract, lbContract},
                     {Span(cbFullAmount, 2), nullptr, Space(12), Amount, lbAmount}},
                0);
  InstallLayout(
      ControlsPanel,
      Grid{{Grow(TrdAcc), Space(12), FaceValue, lbFaceValue}, {Grow(ClientCode), Space(12), Span(BrokerRef, 2)}}, 0);
  // The best prices stand in the columns of the prices they are compared with.
  InstallLayout(PricesPanel,
                Grid{{nullptr, BuyOnly, nullptr, SellOnly, nullptr},
                     {nullptr, Buy, Spread, Sell, nullptr},
                     {nullptr, BuyUp, SpreadUp, SellUp, nullptr},
                     {MoveLeft, neBuy, neSpread, neSell, MoveRight},
                     {nullptr, BuyDown, SpreadDown, SellDown, nullptr},
                     {nullptr, BestBid, Best, BestOffer, nullptr}},
                0);
  InstallLayout(QuotesPanel, Column{Bevel}, 0);
  // The bar of the auction's end lies over the buttons and the time left, in the room that they had.
  auto* status = new QGridLayout;
  status->setContentsMargins(0, 0, 0, 0);
  status->addLayout(TLayoutItem(Column{Row{Stop, Stretch(), Send}, RfsSession}).layout, 0, 0);
  status->addWidget(RfsStatus, 0, 0);
  InstallLayout(StatusPanel, status, 0);
  SetLayout(Column{InfoPanel, ControlsPanel, PricesPanel, QuotesPanel, Grow(StatusPanel)}, 4);

  RfsSession->OnUpdateAuctionInfo = [this](const TVynRecord* row) { Guarded([&] { UpdateAuctionInfo(row); }); };
  WhenClicked(Send, &TfrRfsMaker::SendClick);
  WhenClicked(Stop, &TfrRfsMaker::StopClick);
  On(BuyOnly, &QCheckBox::toggled, [this](bool checked) {
    if (checked) SellOnly->setChecked(false);
  });
  On(SellOnly, &QCheckBox::toggled, [this](bool checked) {
    if (checked) BuyOnly->setChecked(false);
  });
  // The buttons under Buy and at the row's ends move the whole quote; those under Spread and Sell move the sell price.
  WhenClicked(BuyUp, [this] { ShiftPrice(neBuy, fMinStep); });
  WhenClicked(BuyDown, [this] { ShiftPrice(neBuy, -fMinStep); });
  WhenClicked(MoveRight, [this] { ShiftPrice(neBuy, fMinStep); });
  WhenClicked(MoveLeft, [this] { ShiftPrice(neBuy, -fMinStep); });
  for (QToolButton* up : {SpreadUp, SellUp}) WhenClicked(up, [this] { ShiftPrice(neSell, fMinStep); });
  for (QToolButton* down : {SpreadDown, SellDown}) WhenClicked(down, [this] { ShiftPrice(neSell, -fMinStep); });
  for (TKelmaNumberEdit* edit : {neBuy, neSpread, neSell})
    On(edit, &TKelmaNumberEdit::OnSpin, [this, edit] { BoxExit(edit); });
  On(neSpread, &TKelmaNumberEdit::OnChange, &TfrRfsMaker::SpreadChange);
  const auto origin = [](TFixed value) { return TNumberEditValue{value.Value, value.Scale}; };
  neBuy->OnGetSpinOrigin = [this, origin](TNumberEditValue& value) { value = origin(GetDefaultBuyPrice()); };
  neSpread->OnGetSpinOrigin = [this, origin](TNumberEditValue& value) { value = origin(GetDefaultSpread()); };
  neSell->OnGetSpinOrigin = [this, origin](TNumberEditValue& value) {
    value = origin(RoundedValue(neBuy).value_or(GetDefaultBuyPrice()) +
                   RoundedValue(neSpread).value_or(GetDefaultSpread()));
  };
}

TfrRfsMaker::~TfrRfsMaker() {
  // The answers would come to a window that is gone: the withdrawal goes out without waiting for one.
  CancelQuoting();
  RfsSession->OnUpdateAuctionInfo = nullptr;
  fAuctionID = 0;
  RfsSession->SetAuctionID(0);
}

QString TfrRfsMaker::StopConfirmationText() {
  return StopConfirmation();
}

void TfrRfsMaker::Loaded() {
  TfrRfsBaseAction::Loaded();
  sAlias = Alias->text();
}

void TfrRfsMaker::BeforeDestruction() {
  TfrRfsBaseAction::BeforeDestruction();
  CancelQuoting();
  FreeVynLookup(TrdAcc);
  FreeVynLookup(ClientCode);
}

void TfrRfsMaker::DoInitializeColors() {
  fNeSpreadDefFontColor = neSpread->palette().color(QPalette::Active, QPalette::Text);
  fRfsStatusColors = {QColor::fromRgba(StatusIdle), QColor::fromRgba(StatusHot), QColor::fromRgba(StatusPressed)};
  const auto paint = [](QWidget* widget, QRgb color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    palette.setColor(QPalette::ButtonText, QColor::fromRgba(color));
    widget->setPalette(palette);
  };
  paint(BestBid, BidColor);
  paint(BestOffer, OfferColor);
  paint(RfsStatus, 0xFFFFFFFF);
  QFont font = RfsStatus->font();
  font.setPointSizeF(std::ceil(font.pointSizeF()) * 7 / 5);
  RfsStatus->setFont(font);
  Best->hide();
}

void TfrRfsMaker::DoInitializeControls() {
  TmdlRFS* module = TmdlRFS::Instance();
  if (!module) return;
  module->LoadTable("SECURITIES");
  module->KeepQuotesLoaded();
  TVynStore* mainStore = module->MainStore();
  TVynTable* ownAccounts = mainStore ? mainStore->Tables().Find("TRDACC") : nullptr;
  if (TVynTable* accounts = module->Store() ? module->Store()->Tables().Find("TRDACC") : nullptr) {
    fTrdAccHandle = module->LoadTable("TRDACC", {}, {this, &TfrRfsMaker::TrdAccLoaded});
    TrdAcc->SetListFields(ExistingFields(*accounts, AccountFields));
    TrdAcc->SetListSource(accounts->Select("TRDACCID", {}, [ownAccounts](TVynView*, TVynRecord* row, bool& accept) {
      accept = accept && ownAccounts &&
               ownAccounts->Records().Find({row->GetDataN("TRDACCID"), row->GetDataN("FIRMID")}) != nullptr;
    }));
    // The trading session's accounts say which of these the user may quote on, and may come after them.
    if (ownAccounts) TmdlRFS::UlmarManager().LoadTable("TRDACC", {}, false, {this, &TfrRfsMaker::OwnAccountsLoaded});
  }
  if (!module->IsRfsDavuzi() && mainStore) {
    if (TVynTable* clients = mainStore->Tables().Find("CLIENTCODES")) {
      ClientCode->SetListFields(ExistingFields(*clients, ClientFields));
      TVynViewPtr view = clients->Select("CLIENTCODE");
      view->SetInfo(
          TmdlRFS::UlmarManager().LoadTable("CLIENTCODES", {}, false, {this, &TfrRfsMaker::ClientCodeLoaded}));
      ClientCode->SetListSource(std::move(view));
    }
  }
  fLastActiveQuote.reset();
  RfsSession->InitializeControls();
  const TVynParams* params = ContextParams();
  const Variant id = params ? params->Get("AUCTIONID") : Variant();
  SetAuctionID(VarAssigned(id) ? id.ToInt64() : 0);
}

void TfrRfsMaker::TrdAccLoaded(TKelmaJob& job) {
  // An account that the maker chose while the list was loading stays.
  if (job.Success && !TrdAcc->CurrentRow()) ChooseAccount();
}

void TfrRfsMaker::OwnAccountsLoaded(TKelmaJob& job) {
  TVynView* list = TrdAcc->ListSource();
  if (!list) return;
  list->Refresh();
  if (job.Success && !TrdAcc->CurrentRow()) ChooseAccount();
}

void TfrRfsMaker::ChooseAccount() {
  Variant account = SavedParams().Get("ACCOUNT");
  if (!VarAssigned(account)) account = GetDefaultAccount();
  if (VarAssigned(account)) {
    TrdAcc->SetKeyValue(account);
  } else if (TrdAcc->ListSource() && TrdAcc->ListSource()->Records().Count() > 0) {
    TrdAcc->SetKeyValue(TrdAcc->ListSource()->Records()[0]->GetDataN("TRDACCID"));
  } else {
    TrdAcc->SetKeyValue(Null);
  }
}

void TfrRfsMaker::ClientCodeLoaded(TKelmaJob& job) {
  if (!job.Success) return;
  // The last quote's client and comment fill the boxes that the maker has left empty while the list was loading.
  const Variant client = SavedParams().Get("CLIENTCODE");
  if (VarAssigned(client) && VarToStr(ClientCode->Value()).isEmpty()) ClientCode->SetKeyValue(client);
  if (BrokerRef->text().isEmpty()) BrokerRef->setText(VarToStr(SavedParams().Get("BROKERREF")));
}

void TfrRfsMaker::DoUpdateControls() {
  const bool active = fAuctionID != 0 && !fAwaitingMaker;
  Stop->setEnabled(active && (fHasMyBid || fHasMyOffer || Transaction() == PlacingQuote));
  ControlsPanel->setEnabled(active);
  PricesPanel->setEnabled(active);
  RfsSession->UpdateControls(active);
}

void TfrRfsMaker::SetAuctionID(std::int64_t id) {
  if (id == fAuctionID) return;
  fAuctionID = id;
  fAwaitingMaker = false;
  if (id == 0) fInitialized = false;
  fQuotePending = false;
  RfsSession->SetAuctionID(id);
  DoUpdateControls();
  // A window that scrolls its controls, as on a laptop's screen at 200%, shows Send and the time left of the auction
  // that it opens on.
  if (id != 0) PostMessage(this, [this] { BringButtonsIntoSight(); });
}

void TfrRfsMaker::BringButtonsIntoSight() {
  if (fAuctionID != 0 || RfsStatus->isVisibleTo(this)) BringIntoSight(*StatusPanel);
}

void TfrRfsMaker::resizeEvent(QResizeEvent* event) {
  TfrRfsBaseAction::resizeEvent(event);
  // The controls are laid out anew, as when the time left first shows: the buttons stay in sight.
  BringButtonsIntoSight();
}

void TfrRfsMaker::FocusFirstPrice() {
  TKelmaNumberEdit* first = neBuy->isEnabled() ? neBuy : neSell;
  first->setFocus();
  // The prices may have come already, and a window that is not yet active hears of its focus only once it is.
  BoxEnter(first);
}

void TfrRfsMaker::UpdateAuctionInfo(const TVynRecord* row) {
  TmdlRFS* module = TmdlRFS::Instance();
  TRfsAuctionsTable* auctions = module ? module->AuctionsTable() : nullptr;
  if (!row || !auctions || fAuctionID == 0) return;
  const QChar status = row->AsChar(auctions->cStatus);
  if ((status == u'A' || status == u'V') && module->Connected()) {
    ShowRunning(*row);
  } else {
    ShowEnded(status, *row);
  }
}

void TfrRfsMaker::ShowRunning(const TVynRecord& row) {
  TRfsAuctionsTable& auctions = *TmdlRFS::Instance()->AuctionsTable();
  fDirection = row.AsChar(auctions.cDirection);
  if (fDirection.isNull()) fDirection = u' ';
  fAmount = static_cast<std::int64_t>(row.AsDouble(auctions.cAmount));
  fSecBoard = row.AsString(auctions.cSecBoard);
  fSecCode = row.AsString(auctions.cSecCode);
  lbContract->setText(LookupRfsValue(&row, auctions.cSecCode));
  lbAmount->setText(FormatRfsValue(&row, auctions.cAmount));
  if (row.GetIsNullC(auctions.cFirmID)) {
    Alias->setText(sAlias);
    lbAlias->setText(row.AsString(auctions.cAlias));
    lbAlias->setToolTip({});
  } else {
    Alias->setText(FirmCaption());
    const QString name = LookupRfsValue(&row, auctions.cFirmID);
    lbAlias->setText(lbAlias->fontMetrics().elidedText(name, Qt::ElideRight, lbAlias->width() * 2));
    lbAlias->setToolTip(Format("%s (%s)", name, row.AsString(auctions.cFirmID)));
  }
  cbFullAmount->setChecked(row.AsChar(auctions.cFullAmount) == u'Y');
  // The firm's accounts of the trading session may come after those of this one.
  if (!TrdAcc->CurrentRow() && TrdAcc->ListSource() && TrdAcc->ListSource()->Records().Count() > 0) ChooseAccount();
  ReadQuotes();
  UpdateQuotes();

  const bool twoWay = fDirection == u' ';
  BuyOnly->setEnabled(twoWay);
  SellOnly->setEnabled(twoWay);
  if (fDirection == u'S') BuyOnly->setChecked(true);
  if (fDirection == u'B') SellOnly->setChecked(true);
  for (QWidget* control : std::initializer_list<QWidget*>{neBuy, BuyUp, BuyDown, Buy})
    control->setEnabled(fDirection != u'B');
  for (QWidget* control : std::initializer_list<QWidget*>{neSell, SellUp, SellDown, Sell})
    control->setEnabled(fDirection != u'S');
  for (QWidget* control : std::initializer_list<QWidget*>{neSpread, SpreadUp, SpreadDown, Spread})
    control->setEnabled(twoWay);

  if (const TVynRecord* security = CurrentSecRow(); security && !fInitialized) FillPrices(*security);
}

void TfrRfsMaker::FillPrices(const TVynRecord& security) {
  fInitialized = true;
  const QScopedValueRollback locked(fLocked, true);
  const TRfsSecsTable& securities = *TmdlRFS::Instance()->SecsTable();
  fDecimals = static_cast<int>(security.AsInteger("DECIMALS"));
  fMinStep = security.AsFixed("MINSTEP");
  fBasePrice = security.AsFixed("BASEPRICE");
  fMinPrice = security.AsFixed("MINPRICE");
  fMaxPrice = security.AsFixed("MAXPRICE");
  fPair = Format("%s/%s", security.AsString(securities.cFaceUnit), security.AsString(securities.cCurrID));
  const TFixed face = security.AsFixed(securities.cFaceValue);
  const bool showFace = face != ToFixed(1);
  FaceValue->setVisible(showFace);
  lbFaceValue->setVisible(showFace);
  if (showFace) lbFaceValue->setText(DecimalText(face));
  for (TKelmaNumberEdit* edit : {neBuy, neSpread, neSell}) {
    edit->SetPrecision(fDecimals);
    edit->SetIncrement(FixedToDouble(fMinStep));
  }
  for (TKelmaNumberEdit* edit : {neBuy, neSell}) {
    TNumberEditOptions options = edit->Options();
    options.Set(neoNegativeAllowed, fBasePrice > TFixed());
    edit->SetOptions(options);
  }
  TFixed buy = GetDefaultBuyPrice();
  TFixed sell;
  CheckPriceLimits(buy, sell);
  fDefaultSpread = GetDefaultSpread();
  sell = buy + fDefaultSpread;
  CheckPriceLimits(buy, sell);
  fDirection == u'B' ? neBuy->Clear() : PutPrice(neBuy, buy);
  fDirection == u' ' ? PutPrice(neSpread, sell - buy) : neSpread->Clear();
  fDirection == u'S' ? neSell->Clear() : PutPrice(neSell, sell);
  // The window may have opened in a box still empty: its decimals are for typing over, as on entering it.
  for (TKelmaNumberEdit* edit : {neBuy, neSpread, neSell}) {
    if (window()->focusWidget() == edit) BoxEnter(edit);
  }
}

void TfrRfsMaker::ShowEnded(QChar status, const TVynRecord& row) {
  TmdlRFS* module = TmdlRFS::Instance();
  QString text;
  if (module->Connected()) {
    text = LookupRfsEnum(&row, module->AuctionsTable()->cStatus);
    if (status == u'M') {
      const QString deal = MatchResult();
      if (!deal.isEmpty()) text += u'\n' + deal;
    }
  } else {
    text = ConnectionDropText();
  }
  RfsStatus->setText(text);
  RfsStatus->setMinimumWidth(RfsStatus->fontMetrics().size(0, text).width() + 8);
  // The dialog keeps its size as the bar takes the place of the buttons.
  if (!Send->isHidden()) StatusPanel->setMinimumHeight(StatusPanel->height());
  Stop->hide();
  Send->hide();
  RfsStatus->show();
  RfsStatus->raise();
  BringButtonsIntoSight();
  // A take that awaits the external maker still ends in a deal or a refusal, which the window then tells.
  if (module->Connected() && (status == u'b' || status == u's')) {
    fAwaitingMaker = true;
    DoUpdateControls();
    return;
  }
  SetAuctionID(0);
}

QString TfrRfsMaker::MatchResult() const {
  const TRfsQuotesTable* quotes = TmdlRFS::Instance()->QuotesTable();
  if (!quotes) return {};
  if (const TVynRecord* bought = OwnQuote(u'B'))
    return Format(BuyDealText(), PriceText(bought->AsFixed(quotes->cBuyPrice), fDecimals));
  if (const TVynRecord* sold = OwnQuote(u'S'))
    return Format(SellDealText(), PriceText(sold->AsFixed(quotes->cSellPrice), fDecimals));
  return {};
}

const TVynRecord* TfrRfsMaker::OwnQuote(QChar status) const {
  if (const TVynRecord* placed = UsersQuote(status)) return placed;
  TmdlRFS* module = TmdlRFS::Instance();
  const TRfsQuotesTable* quotes = module ? module->QuotesTable() : nullptr;
  const auto withdrawable = [module](const TVynRecord& quote) { return module->MayWithdraw(quote); };
  return quotes ? quotes->FindMakerQuote(fAuctionID, status, withdrawable) : nullptr;
}

const TVynRecord* TfrRfsMaker::UsersQuote(QChar status) const {
  TmdlRFS* module = TmdlRFS::Instance();
  const TRfsQuotesTable* quotes = module ? module->QuotesTable() : nullptr;
  const auto own = [module](const TVynRecord& quote) { return module->IsOwnQuote(quote); };
  return quotes ? quotes->FindMakerQuote(fAuctionID, status, own) : nullptr;
}

TVynRecord* TfrRfsMaker::CurrentSecRow() const {
  TmdlRFS* module = TmdlRFS::Instance();
  const TRfsSecsTable* securities = module ? module->SecsTable() : nullptr;
  const TVynRecord* auction = RfsSession->CurrentAuctionRow();
  if (!securities || !auction) return nullptr;
  const TRfsAuctionsTable& auctions = *module->AuctionsTable();
  return securities->Find(auction, auctions.cSecBoard, auctions.cSecCode);
}

void TfrRfsMaker::ReadQuotes() {
  const TRfsQuotesTable* quotes = TmdlRFS::Instance()->QuotesTable();
  if (!quotes) return;
  const bool was = fHasMyBid || fHasMyOffer;
  const TVynRecord* open = OwnQuote(u'O');
  // The quote sent is the user's own, whatever of the firm's the window shows as his.
  const TVynRecord* mine = UsersQuote(u'O');
  if (fQuotePending) {
    const bool placed = mine && (mine->RowID() != fReplacedQuote || IsPlacedQuote(*mine));
    const TVynRecord* refused = UsersQuote(u'R');
    const bool refusedPlaced = !placed && refused && refused->RowID() != fReplacedQuote &&
                               refused->RowID() != fToldRefusal && IsPlacedQuote(*refused);
    // The exchange took the quote and refused it before the window saw it open: it stood all the same.
    if (refusedPlaced) fLastActiveQuote = refused->RowID();
    fQuotePending = !placed && !refusedPlaced;
  }
  if (fQuotePending) {
    // The sides of the reply stand until the table shows the quote.
  } else if (open) {
    if (mine) fLastActiveQuote = mine->RowID();
    const QChar side = open->AsChar(quotes->cBuySell);
    fHasMyBid = side != u'S';
    fHasMyOffer = side != u'B';
    if (fHasMyBid) fMyBid = open->AsFixed(quotes->cBuyPrice);
    if (fHasMyOffer) fMyOffer = open->AsFixed(quotes->cSellPrice);
  } else {
    fHasMyBid = false;
    fHasMyOffer = false;
  }
  // The exchange tells the maker of a refused quote that he may quote no more: a colleague's refusal is not his.
  const TVynRecord* refused = UsersQuote(u'R');
  if (refused && fLastActiveQuote && refused->RowID() == *fLastActiveQuote) {
    fLastActiveQuote.reset();
    fToldRefusal = refused->RowID();
    const std::uint32_t id = refused->RowID();
    QMetaObject::invokeMethod(this, [this, id] { Guarded([&] { ShowExtMatchError(id); }); }, Qt::QueuedConnection);
  }
  if (was != (fHasMyBid || fHasMyOffer)) DoUpdateControls();
}

bool TfrRfsMaker::IsPlacedQuote(const TVynRecord& quote) const {
  const TRfsQuotesTable& quotes = *TmdlRFS::Instance()->QuotesTable();
  const QChar side = quote.AsChar(quotes.cBuySell);
  if ((side != u'S') != fHasMyBid || (side != u'B') != fHasMyOffer) return false;
  return (!fHasMyBid || quote.AsFixed(quotes.cBuyPrice) == fMyBid) &&
         (!fHasMyOffer || quote.AsFixed(quotes.cSellPrice) == fMyOffer);
}

void TfrRfsMaker::ShowExtMatchError(std::uint32_t rowID) {
  TmdlRFS* module = TmdlRFS::Instance();
  const TRfsQuotesTable* quotes = module ? module->QuotesTable() : nullptr;
  const TVynRecord* quote = quotes ? quotes->Table()->Records().FindRowID(rowID) : nullptr;
  if (!quote || !quotes->cExtMatchResult) return;
  const QString reason = quote->AsString(quotes->cExtMatchResult).trimmed();
  if (reason.isEmpty()) return;
  MessageDlg(ContainerForm(), Format(ExtMatchError(), quote->AsInt64(quotes->cAuctionID), reason), mtError, {mrClose});
}

void TfrRfsMaker::UpdateQuotes() {
  const auto show = [this](QLabel* label, bool own, TFixed ownPrice, bool best, TFixed bestPrice) {
    QFont font = label->font();
    font.setBold(own);
    label->setFont(font);
    if (own || best) label->setText(PriceText(own ? ownPrice : bestPrice, fDecimals, true));
    label->setVisible(own || best);
  };
  show(BestBid, fHasMyBid, fMyBid, RfsSession->HasBid(), RfsSession->BestBid());
  show(BestOffer, fHasMyOffer, fMyOffer, RfsSession->HasOffer(), RfsSession->BestOffer());
}

void TfrRfsMaker::SendClick() {
  if (fAuctionID == 0 || fAwaitingMaker) return;
  // A price being typed is rounded, and the other boxes follow it, before it goes; a quote that this changes is shown
  // and waits for the next Send.
  for (TKelmaNumberEdit* edit : {neBuy, neSpread, neSell}) {
    if (edit->hasFocus() && !LeaveQuotedBox(edit)) return;
  }
  if (PointAtRefusal(FindRefusedBox(this))) return;
  PlaceQuote();
}

void TfrRfsMaker::PlaceQuote() {
  TmdlRFS* module = TmdlRFS::Instance();
  const TVynRecord* auction = RfsSession->CurrentAuctionRow();
  if (!module || !auction) return;
  const TRfsAuctionsTable& auctions = *module->AuctionsTable();
  TVynParams params;
  params.Add("AUCTIONID", static_cast<qint64>(fAuctionID));
  params.Add("SECBOARD", auction->GetDataC(auctions.cSecBoard));
  params.Add("SECCODE", auction->GetDataC(auctions.cSecCode));
  const bool buyOnly = fDirection == u'S' || BuyOnly->isChecked() || !neSell->Valid();
  const bool sellOnly = !buyOnly && (fDirection == u'B' || SellOnly->isChecked() || !neBuy->Valid());
  params.Add("BUYSELL", QString(buyOnly ? u'B' : sellOnly ? u'S' : u' '));
  if (!SellOnly->isChecked() && neBuy->Valid()) params.Add("BUYPRICE", neBuy->AsFixed());
  if (!BuyOnly->isChecked() && neSell->Valid()) params.Add("SELLPRICE", neSell->AsFixed());
  params.Add("QUANTITY", auction->GetDataC(auctions.cQuantity));
  params.Add("ACCOUNT", TrdAcc->KeyValue());
  params.Add("CLIENTCODE", TTextLimit::Value(VarToStr(ClientCode->Value())));
  params.Add("BROKERREF", TTextLimit::Value(BrokerRef->text()));
  SaveLastParams(params);

  // The check may ask the user, and the auction may end or the window close meanwhile.
  const std::int64_t id = fAuctionID;
  const QPointer<TfrRfsMaker> alive = this;
  const bool valid = module->ValidateTransaction(ContainerForm(), "QUOTE_PLACE", params);
  if (!alive || IsDestroying() || !valid || fAuctionID != id || !TmdlRFS::Instance()) return;
  const TVynRecord* still = RfsSession->CurrentAuctionRow();
  if (!still || still->AsChar(auctions.cStatus) != u'A' || !module->Connected()) return;
  module->Execute("QUOTE_PLACE", params, {this, &TfrRfsMaker::QuotePlaced});
  BeginTransaction(PlacingQuote);
}

void TfrRfsMaker::QuotePlaced(TKelmaJob& job) {
  if (job.Success) {
    fQuoted = true;
    if (const TVynParams* sent = job.As<TKelmaParamedJob>().Params()) {
      const QChar side = First(sent->Get("BUYSELL"));
      fHasMyBid = side != u'S';
      fHasMyOffer = side != u'B';
      if (fHasMyBid) fMyBid = sent->Get("BUYPRICE").ToFixed();
      if (fHasMyOffer) fMyOffer = sent->Get("SELLPRICE").ToFixed();
    }
    // The reply comes before the refreshed quotes, which still show the user's quote replaced, or none.
    const TVynRecord* open = UsersQuote(u'O');
    fQuotePending = !open || !IsPlacedQuote(*open);
    fReplacedQuote = open ? std::optional(open->RowID()) : std::nullopt;
    EndTransaction();
    UpdateQuotes();
    return;
  }
  EndTransaction();
  ShowTransactionResult(ContainerForm(), job, {});
}

void TfrRfsMaker::StopClick() {
  if (fAuctionID != 0 && !fAwaitingMaker) WithdrawQuotes(true);
}

void TfrRfsMaker::WithdrawQuotes(bool answered) {
  // At the program's end the session may have gone before the window.
  TmdlRFS* module = TmdlRFS::Instance();
  if (!module || !module->Client()) return;
  TVynParams params;
  params.Add("AUCTIONID", static_cast<qint64>(fAuctionID));
  if (!answered) return module->Execute("QUOTES_WD", params);
  module->Execute("QUOTES_WD", params, {this, &TfrRfsMaker::QuotesWithdrawn});
  BeginTransaction(WithdrawingQuotes);
}

void TfrRfsMaker::QuotesWithdrawn(TKelmaJob& job) {
  if (job.Success) {
    fQuoted = false;
    fQuotePending = false;
    fHasMyBid = false;
    fHasMyOffer = false;
  }
  EndTransaction();
  UpdateQuotes();
  if (!job.Success) ShowTransactionResult(ContainerForm(), job, {});
}

void TfrRfsMaker::CancelQuoting() {
  // A manager's window shows the firm's quotes as his, and a withdrawal takes them all back: its end withdraws only
  // where he quoted himself, so that looking at an auction leaves his colleagues' quotes standing.
  const bool quoting = fQuoted || Transaction() == PlacingQuote || UsersQuote(u'O');
  if (fAuctionID == 0 || fAwaitingMaker || fQuotingCancelled || !quoting) return;
  fQuotingCancelled = true;
  WithdrawQuotes(false);
}

bool TfrRfsMaker::CanClose() {
  if (fAuctionID == 0 || fAwaitingMaker || fCloseConfirmed) return true;
  const QPointer<TfrRfsMaker> alive = this;
  const TModalResult answer =
      MessageDlg(ContainerForm(), StopConfirmation(), mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo});
  // The window may have gone while the question was open.
  if (!alive || IsDestroying()) return false;
  fCloseConfirmed = answer == mrYes;
  return fCloseConfirmed;
}

void TfrRfsMaker::CloseFrame() {
  if (IsDestroying()) return;
  // An open question whether to close goes with the window.
  const auto forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
    auto* question = qobject_cast<TTaskDialog*>(form->data());
    if (question && question->Message() == StopConfirmation()) question->SetModalResult(mrNo);
  }
  QWidget* container = Container();
  if (auto* form = qobject_cast<TForm*>(container)) {
    form->Release();
  } else {
    container->close();
  }
}

bool TfrRfsMaker::OnKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (key == Qt::Key_Escape) {
    const QPointer<TfrRfsMaker> alive = this;
    if (CanClose() && alive) CloseFrame();
    return true;
  }
  if (!modifiers.testFlag(Qt::ControlModifier)) return false;
  if (key == Qt::Key_Left) {
    MoveLeft->click();
    return true;
  }
  if (key == Qt::Key_Right) {
    MoveRight->click();
    return true;
  }
  return false;
}

}  // namespace salvent
