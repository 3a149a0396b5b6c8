#pragma once

#include <cstdint>
#include <functional>

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "platform/DateTime.h"
#include "platform/Fixed.h"
#include "store/model/VynPointer.h"
#include "store/views/VynViewLink.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// The panel of one auction, which the taker's and the maker's windows embed: it follows the auction's row, counts its
/// time down in text and as a bar that fills up, keeps the best bid and offer, and tells its owner of every change.
class TfrRfsSession : public TfrBase {
  Q_OBJECT

public:
  explicit TfrRfsSession(QWidget* owner = nullptr);
  ~TfrRfsSession() override;

  /// Called after every update of the auction, with its row, or null when the auction isn't in the store.
  std::function<void(const TVynRecord* row)> OnUpdateAuctionInfo;

  /// Follows the auction set by SetAuctionID.
  void InitializeControls();
  void UpdateControls(bool on) { setVisible(on); }
  /// 0 follows none, and hides the panel.
  void SetAuctionID(std::int64_t id);
  std::int64_t AuctionID() const { return fAuctionID; }
  /// Shows the owner's own action on the auction at once, before the exchange's answer: the row takes the status until
  /// the next change of the auction comes.
  void SetActionStatus(QChar status);
  /// Whether a status set by SetActionStatus waits for the auction's next change.
  bool Changing() const { return fChanging; }
  /// Null when the auction isn't in the store.
  TVynRecord* CurrentAuctionRow() const;
  /// The auction's length in seconds; a new one starts the countdown.
  void SetDuration(int seconds);
  int Duration() const { return fDuration; }

  bool HasBid() const { return fHasBid; }
  bool HasOffer() const { return fHasOffer; }
  TFixed BestBid() const { return fBestBid; }
  TFixed BestOffer() const { return fBestOffer; }

  /// The seconds of a time left that the bar counts: more than half a second counts as one.
  static int ProgressSeconds(TDateTime left);

  /// Reads the auction's row again; the countdown and every change of the row call it.
  void UpdateAuctionInfo(const TVynRecord* row);

private:
  void SetHasBid(bool on);
  void SetHasOffer(bool on);
  void ShowProgress(const TVynRecord& row);
  void AuctionChanged();
  TVynViewPtr CreateAuctionView();

  QLabel* TimeLeft = Add<QLabel>("TimeLeft", "0:00:00");
  QProgressBar* pbTimeLeft = Add<QProgressBar>("pbTimeLeft");

  QTimer fUpdateTimer;
  std::int64_t fAuctionID = 0;
  TVynViewPtr fAuctionView;
  TVynViewHandler fAuctionLink;
  int fDuration = 0;
  bool fHasBid = false;
  bool fHasOffer = false;
  TFixed fBestBid;
  TFixed fBestOffer;
  bool fChanging = false;
  bool fChangeQueued = false;
  bool fOwnWrite = false;
};

}  // namespace salvent
