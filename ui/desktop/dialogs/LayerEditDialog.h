#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/basic/FileDialogs.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TMDIBoard;
class TMDILayer;
class TPageImages;

/// Asks for the name and the icon of one sheet.
class TdlgLayerEdit : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  TdlgLayerEdit(QObject* owner, TPageImages& images);

  /// True when the user has changed the sheet.
  bool Edit(TMDILayer* layer);
  /// Inserts a sheet, last for a negative index, and makes it the active one. Null when the board is full or the user
  /// declines.
  TMDILayer* MakeNew(TMDIBoard& board, int index);

protected:
  /// Enter while OK waits for the sheet's name goes to its box and tells what it lacks.
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  void DisplayParams(const QString& name, int icon, const QString& fileName);
  void ShowExternalIcon(int icon, const QString& fileName);
  void CheckName();
  void BrowseClick();

  QString LayerName() const;
  int LayerIcon() const;
  /// Empty for a built-in icon.
  QString IconFileName() const;

  TPageImages& fImages;
  const TMDIBoard* fBoard = nullptr;
  /// Null for a new sheet.
  const TMDILayer* fLayer = nullptr;

  QLabel* lbSheetName = Add<QLabel>("lbSheetName", "Sheet name:");
  QLineEdit* leSheetName = Add<QLineEdit>("leSheetName");
  QLabel* NameHint = Add<QLabel>("NameHint");
  QLabel* lIcon = Add<QLabel>("lIcon", "Sheet icon:");
  QComboBox* cbIcon = Add<QComboBox>("cbIcon");
  QPushButton* Browse = AddButton("Browse", "...");
  TKelmaOpenDialog* OpenDialog = Add<TKelmaOpenDialog>("OpenDialog");
};

}  // namespace salvent
