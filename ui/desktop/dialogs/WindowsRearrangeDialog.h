#pragma once

#include <vector>

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/mdi/MDIEvent.h"

namespace salvent {

class TMDILayer;

/// Tiles or cascades the windows of one sheet, and shows beforehand what they will look like.
class TdlgWindowsRearrange : public TdlgBaseOkCancel, private IMDIObserver {
  Q_OBJECT

public:
  explicit TdlgWindowsRearrange(QObject* owner = nullptr);

  /// Arranges the windows when the user agrees.
  TModalResult Display(TMDILayer& layer);
  /// Tiles, or else cascades.
  static void ArrangeWithoutDialog(TMDILayer& layer, bool tile);

private:
  void HandleEvent(const TMDIEvent& event) override;
  void KeepWithinLimits(TKelmaNumberEdit* edit);
  void UpdateControls();
  /// Empty while the choice is incomplete.
  std::vector<QRect> ChosenBounds() const;
  void DrawPreview(const std::vector<QRect>& bounds);

  /// Null unless the dialog shows, and once the sheet is gone.
  TMDILayer* fLayer = nullptr;

  QGroupBox* gbStyle = Add<QGroupBox>("gbStyle", "Manner");
  QRadioButton* rbTile = Add<QRadioButton>("rbTile", "Tile");
  QRadioButton* rbCascade = Add<QRadioButton>("rbCascade", "Cascade");
  QRadioButton* rbVertical = Add<QRadioButton>("rbVertical", "Top to bottom, columns:");
  TKelmaNumberEdit* neVertical = Add<TKelmaNumberEdit>("neVertical");
  QRadioButton* rbHorizontal = Add<QRadioButton>("rbHorizontal", "Left to right, lines:");
  TKelmaNumberEdit* neHorizontal = Add<TKelmaNumberEdit>("neHorizontal");
  QLabel* Preview = Add<QLabel>("Preview");
};

}  // namespace salvent
