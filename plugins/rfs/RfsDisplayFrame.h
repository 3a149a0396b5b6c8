#pragma once

#include <QPointer>
#include <QScrollArea>

#include "plugins/rfs/RfsBaseActionFrame.h"
#include "store/model/VynPointer.h"
#include "ui/tables/display/BaseDisplay.h"

namespace salvent {

/// The desktop window of the request-for-stream taker's and maker's windows: the action that opens it decides which
/// one it hosts, and it takes that one's size. It binds to the session's store when that comes, and after each new
/// connection, and keeps the taker's choices in saved desktops.
class TfrRfsDisplay : public TfrBaseDisplay {
  Q_OBJECT

public:
  explicit TfrRfsDisplay(QWidget* owner);
  ~TfrRfsDisplay() override;

  static QString LayoutName() { return "rfs-taker"; }
  static TChildBehaviour Behaviour() { return {cbContextRequired, cbDuplicatable, cbNoInstanceIndex}; }

  void SetContext(const PVynContext& context) override;
  QString LayoutCode() const override;
  void Display() override;
  void RequestUpdate() override;
  /// The least size of the taker's or maker's controls, with room beside them for the scroll bar that brings the
  /// taker's deeper quotes into sight.
  QSize WorkingSize(int width) const override;
  /// A taker's controls scroll up and down within their own width, at least a row of them in sight.
  QSize ScrollingWorkSize() const override;

  /// Null until the first Display, and on a sheet out of sight until the sheet is first shown.
  TfrRfsBaseAction* ActionFrame() const { return fActionFrame; }

protected:
  void FrameSetup() override;
  QString FormatCaption(bool full) override;
  void DoSaveLayout(const TXmlNode& node, TLayoutMode mode) override;
  void DoLoadLayout(const TXmlNode& node, TLayoutMode mode) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  IVynBrowseContext* FrameContext() const;
  void CreateActionFrame();
  /// Makes the frame if need be, and shows the context's table in it once there is one.
  void DisplayActionFrame();
  bool OnHiddenSheet() const;
  /// The user doesn't size the window: it has the size of what it shows, or the one that the sheet gives it.
  void FixSize();
  void FitFrame();
  /// The size of a window that no desktop or sheet has placed: the frame's own, or for a maker's the sheet's height.
  QSize OpeningSize() const;
  /// Finds the window's action again, and takes its context if that has found the session's table by now.
  void Bind();
  /// Recaptions the window when its parameters change.
  void ParamsChanged();

  QScrollArea* Scroller = Add<QScrollArea>("Scroller");
  QPointer<TfrRfsBaseAction> fActionFrame;
  /// The table of the store that the frame was last displayed with.
  TVynPointer<TVynTable> fDisplayedTable;
  /// Whether a desktop or sheet gave the window its size; one without takes the frame's own.
  bool fPlacedByLayout = false;
  /// The window was displayed on a sheet out of sight, before it had a frame.
  bool fFrameDue = false;
};

/// The desktop window that shows the frame, which may lie inside its scrolling area; null for none.
TfrRfsDisplay* DisplayOf(const QWidget& frame);

/// Registers the window with the desktop. `main` calls it at start-up.
void RegisterRfsDisplay();

}  // namespace salvent
