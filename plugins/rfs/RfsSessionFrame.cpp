#include "plugins/rfs/RfsSessionFrame.h"

#include <cmath>

#include <QScopedValueRollback>

#include "platform/Exceptions.h"
#include "plugins/rfs/RfsModule.h"
#include "store/helpers/VynHelpers.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr int CountdownMs = 200;
constexpr double MsPerDay = 86'400'000.0;

TDateTime Seconds(int seconds) {
  return seconds / 86'400.0;
}

}  // namespace

TfrRfsSession::TfrRfsSession(QWidget* owner) : TfrBase(owner) {
  TimeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  pbTimeLeft->setOrientation(Qt::Horizontal);
  pbTimeLeft->setTextVisible(false);
  pbTimeLeft->setMaximum(0);
  pbTimeLeft->setFixedHeight(fontMetrics().height() / 2);
  SetLayout(Spaced(Column{TimeLeft, pbTimeLeft}, 2));
  setVisible(false);

  fUpdateTimer.setInterval(CountdownMs);
  // Also without a row, so that the owner hears of a session that has dropped before the auction came.
  connect(&fUpdateTimer, &QTimer::timeout, this,
          [this] { Guarded([this] { UpdateAuctionInfo(CurrentAuctionRow()); }); });
  // The row may change in the middle of the store's update: the panel reads it once the update is over.
  fAuctionLink.SetCall(ctAlways);
  fAuctionLink.OnHandle = [this](TVynView*, const TVynEvent&) {
    if (fOwnWrite || std::exchange(fChangeQueued, true)) return;
    QMetaObject::invokeMethod(this, [this] { AuctionChanged(); }, Qt::QueuedConnection);
  };
}

TfrRfsSession::~TfrRfsSession() {
  fUpdateTimer.stop();
  fAuctionLink.SetView(nullptr);
}

void TfrRfsSession::InitializeControls() {
  fAuctionView = CreateAuctionView();
  fAuctionLink.SetView(fAuctionView.get());
}

TVynViewPtr TfrRfsSession::CreateAuctionView() {
  TmdlRFS* module = TmdlRFS::Instance();
  TRfsAuctionsTable* auctions = module ? module->AuctionsTable() : nullptr;
  if (fAuctionID == 0 || !auctions) return nullptr;
  const std::int64_t id = fAuctionID;
  TVynViewPtr view =
      auctions->Table()->Select({}, {}, [id, column = auctions->cAuctionID](TVynView*, TVynRecord* row, bool& accept) {
        accept = accept && row->AsInt64(column) == id;
      });
  view->SetInfo(module->LoadTable("AUCTIONS"));
  return view;
}

void TfrRfsSession::SetAuctionID(std::int64_t id) {
  if (id == fAuctionID) return;
  fAuctionID = id;
  TVynViewPtr previous = std::move(fAuctionView);
  fAuctionView = CreateAuctionView();
  fAuctionLink.SetView(fAuctionView.get());
  previous.reset();
  if (id == 0) {
    fUpdateTimer.stop();
    SetDuration(0);
    SetHasBid(false);
    SetHasOffer(false);
  }
  UpdateControls(id != 0);
  UpdateAuctionInfo(CurrentAuctionRow());
}

void TfrRfsSession::SetActionStatus(QChar status) {
  TVynRecord* row = CurrentAuctionRow();
  TmdlRFS* module = TmdlRFS::Instance();
  if (!row || !module || !module->AuctionsTable()) return;
  const TVynColumn* column = module->AuctionsTable()->cStatus;
  if (row->AsChar(column) == status) return;
  fChanging = true;
  // The panel's own change is no news of the auction: the flag waits for the exchange's next one.
  {
    const QScopedValueRollback ownWrite(fOwnWrite, true);
    WriteToRow(*row, [&] { row->SetDataC(column, QString(status)); });
  }
  QMetaObject::invokeMethod(this, [this] { UpdateAuctionInfo(CurrentAuctionRow()); }, Qt::QueuedConnection);
}

TVynRecord* TfrRfsSession::CurrentAuctionRow() const {
  if (!fAuctionView || fAuctionView->Records().IsEmpty()) return nullptr;
  return fAuctionView->Records()[0];
}

void TfrRfsSession::SetDuration(int seconds) {
  if (seconds == fDuration) return;
  fDuration = seconds;
  pbTimeLeft->setMaximum(seconds);
  pbTimeLeft->setValue(0);
  TimeLeft->setText(TimeToStr(Seconds(seconds)));
  if (seconds != 0) {
    fUpdateTimer.start();
  } else {
    fUpdateTimer.stop();
  }
}

void TfrRfsSession::SetHasBid(bool on) {
  if (on == fHasBid) return;
  fHasBid = on;
  if (!on) fBestBid = {};
}

void TfrRfsSession::SetHasOffer(bool on) {
  if (on == fHasOffer) return;
  fHasOffer = on;
  if (!on) fBestOffer = {};
}

int TfrRfsSession::ProgressSeconds(TDateTime left) {
  const auto ms = static_cast<std::int64_t>(std::llround(left * MsPerDay));
  return static_cast<int>(ms / 1000 + (ms % 1000 > 500 ? 1 : 0));
}

void TfrRfsSession::ShowProgress(const TVynRecord& row) {
  TmdlRFS* module = TmdlRFS::Instance();
  const TDateTime left = RfsTimeLeft(row.AsTime(module->AuctionsTable()->cEndTime), module->SystemDateTime());
  TimeLeft->setText(TimeToStr(left));
  const int maximum = pbTimeLeft->maximum();
  pbTimeLeft->setValue(maximum - std::min(maximum, ProgressSeconds(left)));
}

void TfrRfsSession::UpdateAuctionInfo(const TVynRecord* row) {
  TmdlRFS* module = TmdlRFS::Instance();
  TRfsAuctionsTable* auctions = module ? module->AuctionsTable() : nullptr;
  if (row && fAuctionID != 0 && auctions && module->Connected()) {
    SetDuration(RfsDurationSeconds(row->AsTime(auctions->cStartTime), row->AsTime(auctions->cEndTime)));
    ShowProgress(*row);
    SetHasBid(!row->GetIsNullC(auctions->cBestBid));
    SetHasOffer(!row->GetIsNullC(auctions->cBestOffer));
    if (fHasOffer) fBestOffer = row->AsFixed(auctions->cBestOffer);
    if (fHasBid) fBestBid = row->AsFixed(auctions->cBestBid);
  }
  if (OnUpdateAuctionInfo) OnUpdateAuctionInfo(row);
}

void TfrRfsSession::AuctionChanged() {
  fChangeQueued = false;
  fChanging = false;
  UpdateAuctionInfo(CurrentAuctionRow());
}

}  // namespace salvent
