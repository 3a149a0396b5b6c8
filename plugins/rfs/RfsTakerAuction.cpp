// The taker window's auction: the request that starts it, the stream of prices, the take and the cancel, and what the
// window shows of each answer.

#include <algorithm>

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include "engine/jobs/MessageJobs.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "platform/Checked.h"
#include "platform/Format.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace salvent {
namespace {

constexpr TText DealAt{"RfsTaker", "DealAt", "Deal at %s"};
constexpr TText OffPriceStep{"RfsTaker", "OffPriceStep", "The price %s is not a multiple of the minimum price step %s"};

}  // namespace

void TfrRfsTaker::StartStopClick() {
  fAuctionID == 0 ? StartAuction() : StopAuction(true);
}

void TfrRfsTaker::StartAuction() {
  if (fAuctionID != 0 || !SecCode->CurrentRow() || PointAtRefusal()) return;
  TVynParams params;
  GatherParams(params, true);
  // What the auction's takes deal in.
  fSecBoard = VarToStr(params.Get("SECBOARD"));
  fSecCode = VarToStr(params.Get("SECCODE"));
  fDirection = FirstChar(params.Get("DIRECTION"));
  fQuantity = params.Get("QUANTITY").ToInt64();
  fDuration = static_cast<int>(params.Get("DURATION").ToInt64());
  ShowNotice({});
  TmdlRFS& module = Module();
  if (!module.ValidateTransaction(ContainerForm(), "AUCTION_START", params)) return;
  module.Execute("AUCTION_START", params, {this, &TfrRfsTaker::AuctionStarted});
  BeginTransaction(trStart);
}

std::int64_t TfrRfsTaker::GetAuctionID(const QString& reply) {
  // The exchange numbers the auction as its language writes a number: "RFS #12" or "RFS № 12", with an ordinary
  // or a no-break space.
  static const QRegularExpression number(QStringLiteral("[#\u2116][ \u00A0]?([0-9]+)"));
  const QRegularExpressionMatch found = number.match(reply);
  bool valid = false;
  const std::int64_t id = found.hasMatch() ? found.captured(1).toLongLong(&valid) : 0;
  return valid ? id : 0;
}

void TfrRfsTaker::AuctionStarted(TKelmaJob& job) {
  if (job.Success) SetAuctionID(GetAuctionID(job.ErrorMsg));
  EndTransaction();
  if (!job.Success) ShowTransactionResult(ContainerForm(), job, {});
}

void TfrRfsTaker::SetAuctionID(std::int64_t id) {
  if (id == fAuctionID) return;
  fAuctionID = id;
  fTakeRefusal.clear();
  RfsSession->SetAuctionID(id);
  TVynViewPtr previous = std::move(fQuotebookView);
  fQuotebookView = CreateQuotebookView();
  fQuotebookLink.SetView(fQuotebookView.get());
  previous.reset();
  if (id != 0) {
    if (ContextParams()) {
      TVynParam& auction = ContextParams()->Put("AUCTIONID", id);
      auction.SetOptions({poNoLookup, poNoCompare});
      auction.SetVisible(false);
    }
    StartStop->setText(sStopCaption);
    GetReadyToStart();
    RfsSession->SetDuration(fDuration);
    BringButtonsIntoSight();
  } else {
    if (ContextParams()) ContextParams()->Delete("AUCTIONID");
    StartStop->setText(sGetPriceCaption);
    SetBuyPrice({});
    SetSellPrice({});
    Spread->setVisible(false);
    if (!fNoticeSide.isNull()) ShowNotice({});
  }
  DoUpdateControls();
}

TVynViewPtr TfrRfsTaker::CreateQuotebookView() {
  TmdlRFS* module = TmdlRFS::Instance();
  const TRfsQuotebookTable* book = module ? module->QuotebookTable() : nullptr;
  if (fAuctionID != 0 && book) {
    const std::int64_t id = fAuctionID;
    TVynViewPtr view =
        book->Table()->Select({}, {}, [id, column = book->cAuctionID](TVynView*, TVynRecord* row, bool& accept) {
          accept = accept && row->AsInt64(column) == id;
        });
    fQuotebookHandle = module->LoadTable("QUOTEBOOK", {{"AUCTIONID", id}});
    view->SetInfo(fQuotebookHandle);
    return view;
  }
  if (fQuotebookHandle != 0 && module) module->CloseTable(std::exchange(fQuotebookHandle, 0));
  return nullptr;
}

void TfrRfsTaker::UpdateAuctionInfo(const TVynRecord* row) {
  const bool connected = Connected();
  // A vanished auction says nothing while the session lasts; once it has dropped, the window lets the auction go.
  if (!row && (connected || fAuctionID == 0)) return;
  const TRfsAuctionsTable* auctions = TmdlRFS::Instance() ? TmdlRFS::Instance()->AuctionsTable() : nullptr;
  const QChar status = row && auctions ? row->AsChar(auctions->cStatus) : QChar();
  if (connected && status == u'A') {
    if (RfsStatus->isVisible()) {
      GetReadyToStart();
      DoUpdateControls();
    }
    if (fAuctionID == 0) return;
    SetBuyPrice(RfsSession->HasOffer() ? PriceText(RfsSession->BestOffer(), fDecimals) : QString());
    SetSellPrice(RfsSession->HasBid() ? PriceText(RfsSession->BestBid(), fDecimals) : QString());
    UpdateNotice();
    if (RfsSession->HasOffer() && RfsSession->HasBid()) {
      lbSpread->setText(PriceText(RfsSession->BestOffer() - RfsSession->BestBid(), fDecimals));
      Spread->setVisible(true);
      Spread->raise();
    } else {
      Spread->setVisible(false);
    }
    return;
  }
  QString text = ConnectionDropText();
  if (connected) {
    text = LookupRfsEnum(row, auctions->cStatus);
    if (status == u'M' && !fMatchResult.isEmpty()) {
      if (auctions->cTradePrice && !row->GetIsNullC(auctions->cTradePrice)) {
        fTradePrice = row->AsFixed(auctions->cTradePrice);
      }
      text += u'\n' + Format(fMatchResult, PriceText(fTradePrice, fDecimals));
    }
  }
  if (!fTakeRefusal.isEmpty()) text += u'\n' + fTakeRefusal;
  const bool news = !RfsStatus->isVisible() || RfsStatus->text() != text;
  RfsStatus->setText(text);
  TakeBuy->setVisible(false);
  TakeSell->setVisible(false);
  RfsStatus->setVisible(true);
  Spread->setVisible(false);
  if (!connected || !QStringView(u"AVbs").contains(status)) SetAuctionID(0);
  if (news) BringOutcomeIntoSight();
}

void TfrRfsTaker::GetReadyToStart() {
  RfsStatus->setVisible(false);
  TakeBuy->setVisible(true);
  TakeSell->setVisible(true);
}

void TfrRfsTaker::BringButtonsIntoSight() {
  // The whole button where the window has room for it, else its foot, where the take buttons show their prices.
  BringIntoSight(fAuctionID == 0 ? *StartStop : *TakeArea);
}

void TfrRfsTaker::BringOutcomeIntoSight() {
  // The status fills the place of the take buttons: the whole of it where the window has room, else its middle, where
  // its lines stand.
  QScrollArea* area = ScrollingArea();
  if (area && !area->verticalScrollBar()->isSliderDown()) area->ensureWidgetVisible(TakeArea, 0, 0);
}

void TfrRfsTaker::TakeAuction(QChar direction, TFixed price) {
  if (fAuctionID == 0) return;
  // No quote can stand at a price off the instrument's step: the window says why, as of a refused take, with the
  // price that stands now, and nothing is sent.
  if (const std::optional<TFixed> step = PriceStep(); step && !IsMultiple(price, *step)) {
    ShowNotice(Format(OffPriceStep(), PriceText(price, fDecimals), PriceText(*step, fDecimals)), direction);
    return;
  }
  // The price goes in the security's decimals, as the exchange lists it and names it in its answer.
  if (fDecimals > price.Scale) price = FixedRoundTo(price, fDecimals, rmHalfEven);
  const TVynParams params{{"AUCTIONID", fAuctionID},       {"SECBOARD", fSecBoard}, {"SECCODE", fSecCode},
                          {"BUYSELL", QString(direction)}, {"QUANTITY", fQuantity}, {"PRICE", price}};
  TmdlRFS& module = Module();
  if (!module.ValidateTransaction(ContainerForm(), "AUCTION_TAKE", params)) return;
  module.Execute("AUCTION_TAKE", params, {this, &TfrRfsTaker::AuctionTaken});
  BeginTransaction(trTake);
}

std::optional<TFixed> TfrRfsTaker::PriceStep() const {
  const TRfsSecsTable* secs = TmdlRFS::Instance() ? TmdlRFS::Instance()->SecsTable() : nullptr;
  const TVynRecord* security = secs ? secs->Find(fSecCode) : nullptr;
  const TVynColumn* step = security ? security->Table()->Columns().Find("MINSTEP") : nullptr;
  if (!step || security->GetIsNullC(step) || FixedIsZero(security->AsFixed(step))) return std::nullopt;
  return security->AsFixed(step);
}

bool TfrRfsTaker::IsMultiple(TFixed price, TFixed step) {
  return FixedDivide(price, step, 0, rmDown) * step == price;
}

void TfrRfsTaker::AuctionTaken(TKelmaJob& job) {
  if (job.Success) {
    const auto* execute = dynamic_cast<const TKelmaExecuteJob*>(&job);
    const TVynParams* params = execute ? execute->Params() : nullptr;
    const QChar side = params ? FirstChar(params->Get("BUYSELL")) : QChar();
    fMatchResult = side == u'B' ? BuyDealText() : side == u'S' ? SellDealText() : DealAt();
    // The auction's end shows the deal alone, not why a take before it was refused.
    fTakeRefusal.clear();
    if (params) fTradePrice = params->Get("PRICE").ToFixed();
    if (fIsExtMaker) {
      if (side == u'B') RfsSession->SetActionStatus(u's');
      if (side == u'S') RfsSession->SetActionStatus(u'b');
    } else {
      RfsSession->SetActionStatus(u'M');
    }
    ShowNotice({});
  } else {
    // The trader never gets another price than the one he clicked: the window says why not, and which price stands
    // now, so that the next click can take it.
    const auto* execute = dynamic_cast<const TKelmaExecuteJob*>(&job);
    const TVynParams* params = execute ? execute->Params() : nullptr;
    // The reason without the word and the code that the exchange puts before it.
    const QString reason =
        (job.ErrorMsgCode() != 0 ? job.ErrorMsg.mid(job.ErrorMsg.indexOf(u')') + 1) : job.ErrorMsg).trimmed();
    const bool current = fAuctionID != 0 && (!params || params->Get("AUCTIONID").ToInt64() == fAuctionID);
    if (current) {
      fTakeRefusal = reason;
      ShowNotice(reason, params ? FirstChar(params->Get("BUYSELL")) : QChar(u'B'));
    } else if (RfsStatus->isVisible()) {
      // The answer came after the auction's end, which the window shows: it goes under it, however late.
      RfsStatus->setText(RfsStatus->text() + u'\n' + reason);
    } else {
      ShowNotice(reason);
    }
  }
  EndTransaction();
}

void TfrRfsTaker::ShowNotice(const QString& text, QChar side) {
  fNotice = text;
  fNoticeSide = text.isEmpty() ? QChar() : side;
  UpdateNotice();
  // It covers the request's boxes above the take buttons, to which the window may have scrolled: it comes into sight
  // from its first line, each time it tells something new, but not away from a box in which the trader is typing.
  const QWidget* focused = QApplication::focusWidget();
  const bool typing = focused && isAncestorOf(focused) && focused->testAttribute(Qt::WA_InputMethodEnabled);
  if (!text.isEmpty() && !typing) BringIntoSight(*Notice, TSightEnd::Top);
}

void TfrRfsTaker::StopAuction(bool askConfirmation) {
  if (fAuctionID == 0) return;
  if (askConfirmation &&
      MessageDlg(ContainerForm(), sStopConfirmation, mtConfirmation, {mrYes, mrNo}, {.activeButton = mrNo}) != mrYes) {
    return;
  }
  TmdlRFS* module = TmdlRFS::Instance();
  if (!module || !module->Client()) return;
  module->Execute("AUCTION_CANCEL", {{"AUCTIONID", fAuctionID}}, {this, &TfrRfsTaker::AuctionStopped});
  BeginTransaction(trCancel);
}

void TfrRfsTaker::AuctionStopped(TKelmaJob& job) {
  if (job.Success) RfsSession->SetActionStatus(u'C');
  EndTransaction();
  if (!job.Success) ShowTransactionResult(ContainerForm(), job, {});
}

}  // namespace salvent
