#pragma once

#include <cstdint>
#include <optional>

#include "engine/jobs/KelmaJob.h"
#include "engine/worker/ClientState.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TQelClient;

/// Follows the clearing session beside the trading one: its indicator in the status bar, its signal while it is lost,
/// the report, once a session, that it is unavailable, and the question whether to trust a certificate that isn't
/// valid.
class TClearingWatch : public TShellModule {
  Q_OBJECT

public:
  explicit TClearingWatch(TfmBaseMain& main);

  void FormCreate() override;
  void TradeEngineReady() override;
  void SessionOpened() override;
  void KelmaSessionOnline(bool online, bool byError) override;
  void HalfSecondTimer(unsigned tick) override;

  /// Reports, once a session, that the clearing session can't be had; with the failure that shows it, if any.
  void NoSecondaryConnection(const TKelmaJobPtr& job);

  /// The signal items of a clearing session lost while the trading one is connected: one whose connection failed, and
  /// one that is unavailable for now. Each shows the clearing session's connection information.
  TVynBrowseAction* SecondaryFailure;
  TVynBrowseAction* SecondaryUnavail;

private:
  void OnSecondaryJobDone(TQelClient& sender, TKelmaJob& job);
  void OnSecondaryStateChanged(TQelClient& sender, TKelmaClientState state, TKelmaJob* job);
  bool OnSecondaryCanConnect(TQelClient& sender);
  /// Calls for attention to the loss, once, and again when it has lasted ten minutes. A fatal one is an error.
  void SignalSecondaryLoss(bool fatal);
  QString NotConnectedText() const;

  bool fNoSecondaryFired = false;
  /// The tick count at which the loss was signalled, or signalled again.
  std::uint32_t SecondaryFailureTime = 0;
  /// The user's answer on the clearing session's certificate at this logon.
  std::optional<bool> fCertificateAccepted;
};

}  // namespace salvent
