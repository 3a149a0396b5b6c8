#pragma once

#include <optional>

#include "ui/framework/mdi/CaptionPanel.h"
#include "ui/framework/mdi/MDIChild.h"

namespace salvent {

class TMDILayer;

/// The window around one child on a sheet. Deleting or releasing it takes it off the sheet and ends its child.
class TMDIFrame : public TCaptionPanel {
  Q_OBJECT

public:
  TMDIFrame();
  ~TMDIFrame() override;

  /// In a board's working copy this is the child of the real frame, which must not be used once that has closed.
  IMDIChild* Child() const { return fChild; }
  void SetChild(IMDIChild* child);
  /// Makes this frame of a working copy stand for `original`, whose child stays where it is.
  void StandFor(const TMDIFrame& original);

  /// The caption without the count of records that the window adds to it, as lists of windows show it; the caption
  /// itself until one is set.
  QString UncountedCaption() const { return fUncountedCaption.isNull() ? Caption() : fUncountedCaption; }
  void SetUncountedCaption(const QString& caption) { fUncountedCaption = caption; }
  /// The caption that the sheet makes room for as it lays its windows out: the caption less what it names of a row
  /// chosen elsewhere, such as the algo order whose iterations the window lists, which the header cuts where the
  /// sheet gives it less room; the caption itself until one is set.
  QString FittedCaption() const { return fFittedCaption.isNull() ? Caption() : fFittedCaption; }
  void SetFittedCaption(const QString& caption) { fFittedCaption = caption; }

  TMDILayer* Layer() const { return fLayer; }
  /// Moves the frame to the end of another sheet.
  void SetLayer(TMDILayer* layer);

  /// The position asked for the next `Display`, else the present one.
  QPoint Location() const { return fLocation.value_or(pos()); }
  void SetLocation(QPoint location) { fLocation = location; }
  void ResetLocation() { fLocation.reset(); }
  /// Whether the next `Display` has a position asked for, rather than the sheet's next automatic one.
  bool HasLocation() const { return fLocation.has_value(); }
  void RequestSize(QSize size) { resize(size); }
  /// Shows the frame at the position asked for, or at the sheet's next automatic one.
  void Display();
  /// Moves the frame in the normal state the least way that brings the whole of it within its sheet, or the top-left
  /// corner of one larger than the sheet. A frame that lies where the sheet's drawing put it stays part of the drawing.
  void BringIntoView();

  /// The least size that shows the whole of its fitted caption (`FittedCaption`) and some of its child's work
  /// (`IMDIChild::WorkingSize`), for a frame `width` wide; the frame's own width where none is given.
  QSize WorkingSize(int width) const;
  QSize WorkingSize() const { return WorkingSize(width()); }
  /// The working size with `more` parts of the child's work beyond it, each as high as the part that it gives up
  /// first, such as a table's further rows.
  QSize WorkingSize(int width, int more) const;
  /// The least size that shows some of its child's work for a frame `width` wide, whether it shows the whole of its
  /// caption or not; its least size where the child has no work to show.
  QSize WorkSize(int width) const;
  /// The least size through which the child scrolls its work (`IMDIChild::ScrollingWorkSize`); its work size for a
  /// child that doesn't scroll so.
  QSize ScrollingSize(int width) const;
  /// The working size with the height that the child has next (`IMDIChild::WantedWorkHeight`).
  QSize WantedSize(int width) const;
  /// The working size without the part of its work that the child gives up first (`IMDIChild::SpareWorkHeight`).
  QSize HeadingSize(int width) const;
  QSize HeadingSize() const { return HeadingSize(width()); }
  /// The child's working size has changed: a frame too small for its work, whatever its caption, that lies where its
  /// sheet's drawing put it takes the place that the drawing gives it now, as does a frame that the user can't size,
  /// whose child may make what it shows only once its sheet is first shown. A frame whose caption grows keeps its
  /// place, its caption cut.
  void WorkChanged();

  virtual void SetFocus() { FocusChild(); }
  void Release() override;

protected:
  /// Tab and Shift+Tab go round the controls of the window that the user works in, past its last control to its
  /// first and back; the Window menu and its keys lead to the other windows.
  bool focusNextPrevChild(bool next) override;
  void AdjustBounds(QRect& bounds) override;
  void ActiveChanged() override;
  void StatusChanged() override;
  /// The count of rows that the caption has beyond the uncounted one, and what follows it.
  QString KeptCaptionEnd() const override;
  QString KeptOwnCaption() const override;
  QString ShortCaption() const override { return fFittedCaption; }

private:
  friend class TMDILayer;

  void Leave();
  /// Places the sheet's drawing again when the frame is smaller than `least` and lies where the drawing put it.
  void ClaimRoom(QSize least);

  IMDIChild* fChild = nullptr;
  bool fStandsIn = false;
  QMetaObject::Connection fInteriorWatch;
  TMDILayer* fLayer = nullptr;
  QString fUncountedCaption;
  QString fFittedCaption;
  std::optional<QPoint> fLocation;
  /// The sheet's edges that the frame follows.
  Qt::Edges fAnchors;
  /// Where the drawing of its sheet puts the frame; null when it has none.
  QRect fDrawn;
  /// Where the sheet last put the frame after its drawing, to tell whether it has been put elsewhere since.
  QRect fPlaced;
};

}  // namespace salvent
