#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/tree/TextNodeTree.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/mdi/MDIEvent.h"

namespace salvent {

class TMDIBoard;
class TMDIFrame;
class TMDILayer;
class TMDIManager;

/// Lists the windows of a board, narrowed by caption and by sheet, for the user to pick one.
class TdlgWindowList : public TdlgBaseOkCancel, private IMDIObserver {
  Q_OBJECT

public:
  explicit TdlgWindowList(TMDIManager& manager);

  TModalResult Display(const TMDIBoard& board);
  /// Null without a selection.
  TMDIFrame* Selected() const;

  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void BeforeDestruction() override;

private:
  struct TFrameObject {
    TMDIFrame* frame = nullptr;
    QString caption;
    int creationOrder = 0;
  };
  using TWindowTree = TDataNodeTree<TFrameObject>;

  void SetUpList();
  void FillSheets();
  void FillList();
  void ApplyFilter();
  void HeaderClick(int column);
  QString CellText(const TTreeNode* node, int column) const;
  QColor SheetColor(const TMDILayer& layer) const;
  void HandleEvent(const TMDIEvent& event) override;

  TMDIManager& fManager;
  const TMDIBoard* fBoard = nullptr;

  QLabel* GoToWindow = Add<QLabel>("GoToWindow", "Go to window:");
  QLineEdit* leFilter = Add<QLineEdit>("leFilter");
  TWindowTree* WinList = Add<TWindowTree>("WinList");
  QComboBox* cbSheet = Add<QComboBox>("cbSheet");
};

}  // namespace salvent
