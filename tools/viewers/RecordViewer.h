#pragma once

#include <QPushButton>
#include <QTimer>

#include "store/model/VynPointer.h"
#include "store/views/VynViewLink.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// The position of `row` in the view, found by address only, so `row` may be a record that is already freed.
int PositionOf(const TVynView* view, const TVynRecord* row);

/// Shows one record of a table at a time and steps through the records of a view of that table. A record that the
/// user has had on screen for half a second loses its unread state; a record that popped up by itself keeps it until
/// the user works with the viewer or closes it. Derived viewers say what a record looks like and what "read" means.
class TdlgViewRecord : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgViewRecord(QObject* owner = nullptr);
  ~TdlgViewRecord() override;

  /// Shows `row` (null keeps the current record). Several calls before the window comes up show it once.
  void Display(TVynRecord* row, bool interactive);
  TVynView* GetSourceView() const { return fHandler.View(); }
  TVynRecord* CurrentRow() const { return fCurrentRow; }
  int IndexOfRow() const { return fIndexOfRow; }
  bool Interactive() const { return fInteractive; }
  /// Shows the viewer modally when the profile asks for modal dialogs, else non-modally (and returns 0).
  TModalResult ShowModal() override;
  void GoInteractive();

  QString ViewFilter;
  QString ViewOrderBy;

protected:
  virtual int GetNextIndex(int current) const { return current + 1; }
  virtual int GetPrevIndex(int current) const { return current - 1; }
  virtual void SetCurrentRow(TVynRecord* row);
  virtual void UpdateContents();
  virtual void UpdateControls();
  virtual void MarkAsRead(TVynRecord* /*row*/) {}

  void FormCreate() override;
  void DoClose(TCloseAction& action) override;
  void UpdateActions() override;
  /// Lays out `content` above the button row, whose extra buttons go left of Back.
  void SetContent(const TLayoutItem& content, std::initializer_list<QWidget*> extraButtons = {});

  QPushButton* Back = AddButton("Back", "< &Back");
  QPushButton* Next = AddButton("Next", "&Next >");
  QPushButton* Close = AddButton("Close", "&Close", mrCancel);
  QTimer* UnmarkTimer = Add<QTimer>("UnmarkTimer");

private:
  void ProcessChanges(const TVynEvent& event);
  void StepTo(int index);
  void ShowPending();

  TVynRecord* fCurrentRow = nullptr;
  int fIndexOfRow = -1;
  TVynViewPtr fSourceView;
  TVynViewHandler fHandler;
  QString fSaveCaption;
  bool fShowing = false;
  bool fInteractive = false;
};

}  // namespace salvent
