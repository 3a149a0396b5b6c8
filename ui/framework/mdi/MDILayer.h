#pragma once

#include <vector>

#include <QRect>
#include <QString>
#include <QUuid>

#include "ui/framework/mdi/MDIEvent.h"

namespace salvent {

class IMDIChild;
class TMDIBoard;
class TMDIFrame;
class TMDIPanel;

/// A text of 36 characters or more cut to 32 and "...".
QString ShortName(const QString& text);

/// A sheet of a board: the frames that are shown together. It owns them.
class TMDILayer {
public:
  TMDILayer() = default;
  virtual ~TMDILayer();
  Q_DISABLE_COPY_MOVE(TMDILayer)

  TMDIBoard* Owner() const { return fOwner; }
  /// The position on the board; -1 without one.
  int Index() const;
  /// The parent of the frames: for sheet 0 the board's own panel; null in a working copy.
  TMDIPanel* Panel() const { return fPanel; }
  /// The area that frames are placed in.
  QRect SheetRect() const;

  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& caption);
  QString DisplayName() const { return ShortName(fCaption); }
  /// -1 for none.
  int Icon() const { return fIcon; }
  void SetIcon(int icon);
  const QString& FileName() const { return fFileName; }
  void SetFileName(const QString& fileName) { fFileName = fileName; }
  QUuid LayerID() const { return fLayerID; }
  /// Whether the identity was generated rather than given.
  bool AutoID() const { return fAutoID; }

  int Count() const { return static_cast<int>(fItems.size()); }
  /// In insertion order.
  const std::vector<TMDIFrame*>& Frames() const { return fItems; }
  TMDIFrame* Item(int index) const;
  int IndexOf(const TMDIFrame* frame) const;
  /// In order of use: 0 is the most recent.
  TMDIFrame* MRU(int index) const;

  /// The index of the active frame; -1 for none.
  int Active() const { return IndexOf(fActive); }
  TMDIFrame* ActiveFrame() const { return fActive; }
  void SetActive(TMDIFrame* frame);

  /// Gives the child a new, hidden frame, for `Display` to show.
  virtual TMDIFrame* Append(IMDIChild* child);
  /// Takes the frame from the sheet that it is on.
  void InsertFrame(int index, TMDIFrame* frame);
  /// Deletes every frame.
  virtual void Clear();

  /// The next place in the cascade of frames that have none of their own.
  QPoint AutoLocation();
  /// Notes the edges that the frame, or every frame, touches, so that it follows them when the sheet is resized.
  void Validate(TMDIFrame* frame = nullptr);
  /// Notes where the drawing of a supplied desk puts the frame, on a sheet of the drawing's size.
  void SetDrawnBounds(TMDIFrame* frame, const QRect& drawn);
  /// Holds the frames with drawn bounds to their drawing, made for a sheet of `drawing` and reaching its far edges.
  /// Along an axis where the sheet is at least as large as the drawing, every frame keeps its share of the sheet;
  /// along one where it is smaller, they stay tiled and reach its far edge, each giving way as far as its least size
  /// lets it (`SqueezedBounds`): what shows its caption and some of its work, such as a table's header and a row, or
  /// its size for a window that the user can't size; a window whose child wants more next (`WantedSize`) gets it where
  /// that leaves the others their work, and before that every table gets three rows where that leaves a window that
  /// the user can't size its drawn size or else what its controls need; where the work of all doesn't fit, the lowest
  /// windows give theirs up first; where the captions don't, they are cut at their end, and the edges of the rows stay
  /// in line. The frames lie wherever the drawing puts them for the sheet's size, and for the captions that they have
  /// as it is laid out (`TMDIFrame::FittedCaption`), until a frame has been put elsewhere: the sheet then lets go of
  /// its drawing. A caption that changes later moves no frame, and is cut where need be; a frame whose work grows past
  /// its size has the drawing placed again (`TMDIFrame::WorkChanged`).
  void FitDrawing(const QRect& drawing);
  /// Whether the frames lie where the drawing put them on a sheet too small for the controls of a window that the user
  /// can't size, which scrolls them, every window showing its work with its caption cut where need be.
  bool Scrolling() const { return fScrolling; }

private:
  friend class TMDIBoard;
  friend class TMDIFrame;

  void Notify(TMDIEventType type, int frame = -1) const;
  void RemoveFrame(TMDIFrame* frame);
  void PutInFront();
  QRect SnapFrame(const TMDIFrame* frame, const QRect& proposed) const;
  void RealignFrames(bool firstSize);
  /// `before` holds the bounds of the frames, in their order, before the sheet changed its size.
  void KeepTiles(const std::vector<QRect>& before);
  /// Whether the sheet still holds its frames to a drawing: every frame of it in the normal state, but `except`, lies
  /// where the sheet last put it. The sheet lets go of the drawing when one doesn't.
  bool KeepsDrawing(const TMDIFrame* except = nullptr);
  /// The normal bounds, in the order of the frames, that the drawing gives them on the sheet as it is now; null for a
  /// frame that it doesn't place. `fitted` tells the axes along which the sheet is at least as large as the drawing.
  /// Where the drawing squeezed into a smaller sheet leaves a frame reaching out of it or over another, or a table
  /// without a third row, the frames are laid out anew (`RetiledBounds`), each showing three rows of its work or, for
  /// a window that the user can't size, its least size, where the sheet has room for that; where it hasn't, the same
  /// with two rows.
  /// `scrolling` tells that the sheet has no room for the controls of a window that the user can't size, which
  /// scrolls them in the least size that the frame gives for that (`TMDIFrame::ScrollingSize`), each table showing its
  /// header and a row.
  std::vector<QRect> DrawnBounds(Qt::Orientations& fitted, bool& scrolling) const;
  std::vector<QRect> SqueezedDrawing(Qt::Orientations& fitted) const;
  /// Whether the frames at `bounds` lie within the sheet, clear of each other, each showing `more` parts of its work
  /// beyond the first.
  bool ShowsAll(const std::vector<QRect>& bounds, int more) const;
  /// The frames laid out anew for the sheet, each showing `more` parts of its work beyond the first; empty where it
  /// has no room for them.
  std::vector<QRect> RetiledDrawing(int more, bool scrolling) const;
  void PlaceDrawing();

  TMDIBoard* fOwner = nullptr;
  TMDIPanel* fPanel = nullptr;
  QString fCaption;
  int fIcon = -1;
  QString fFileName;
  QUuid fLayerID = QUuid::createUuid();
  bool fAutoID = true;
  /// The sheet that the drawing of the frames was made for; null without one.
  QRect fDrawing;
  /// The frames lie where the drawing put them with the windows that the user can't size scrolling their controls.
  bool fScrolling = false;

  std::vector<TMDIFrame*> fItems;
  std::vector<TMDIFrame*> fOrder;
  TMDIFrame* fActive = nullptr;
  int fAutoCount = 0;
};

}  // namespace salvent
