#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// Four groups of digits between three dots, none above 255; empty groups count as 0.
bool IsValidIPv4(const QString& text);
/// Drops the leading zeros of each group, and writes an empty group as 0.
QString NormalizeIPv4(const QString& text);

/// Enters one range of IPv4 addresses. A range without its last address is the first one alone.
class TdlgIpAddrRange : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgIpAddrRange(QObject* owner);

  /// Chooses the caption of adding or of changing.
  void SetModify(bool modify) { fModify = modify; }
  QString From() const { return edFrom->text(); }
  QString To() const { return edTo->text(); }

  void UpdateActions() override;

  QLineEdit* const edFrom = Add<QLineEdit>("edFrom");
  QLineEdit* const edTo = Add<QLineEdit>("edTo");
  QCheckBox* const ExternalIP = Add<QCheckBox>("ExternalIP", "External client IP");

protected:
  void DoShow() override;
  bool CloseQuery() override;
  /// Enter while OK waits for the first address goes to its box and tells what it lacks.
  bool KeyDown(const TKeyStroke& stroke) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// Paints the box red while it holds what no typing on makes an address, or, once it is left, what is none, and
  /// tells what it takes as the user's typing turns it red.
  static void CheckAddress(QLineEdit* edit, bool typed);
  /// Gives To the From address when it has none, and selects a copy that the user hasn't edited, so that typing
  /// replaces it.
  void ToEntered();

  /// To holds the From address as copied, not edited by the user, and follows From while that is so.
  bool fToCopied = false;
  /// The click that focused To would put the caret in place of the selection of the copy.
  bool fSelectOnRelease = false;

  QLabel* IpFrom = Add<QLabel>("IpFrom", "From:");
  QLabel* IpTo = Add<QLabel>("IpTo", "To:");
  bool fModify = false;
  /// Both halves of the caption, as translated.
  QString fCaptions;
};

}  // namespace salvent
