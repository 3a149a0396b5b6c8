#pragma once

#include <optional>

#include "engine/jobs/KelmaJob.h"
#include "engine/worker/ClientState.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TQelClient;

/// Follows the clearing session beside the trading one: its indicator in the status bar, the report, once a session,
/// that it is unavailable, and the question whether to trust a certificate that isn't valid.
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

private:
  void OnSecondaryJobDone(TQelClient& sender, TKelmaJob& job);
  void OnSecondaryStateChanged(TQelClient& sender, TKelmaClientState state, TKelmaJob* job);
  bool OnSecondaryCanConnect(TQelClient& sender);
  QString NotConnectedText() const;

  bool fNoSecondaryFired = false;
  /// The user's answer on the clearing session's certificate at this logon.
  std::optional<bool> fCertificateAccepted;
};

}  // namespace salvent
