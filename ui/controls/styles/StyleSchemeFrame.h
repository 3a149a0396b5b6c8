#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ui/controls/styles/ColorBox.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// Edits the colours and the font of style sets: a scheme's own, or a window's that derives from a scheme. It works on
/// copies, which survive switching between schemes, and writes them back only in Save().
class TfrStyleScheme : public TfrBase {
  Q_OBJECT

public:
  explicit TfrStyleScheme(QWidget* owner = nullptr);
  ~TfrStyleScheme() override;

  /// Shows the style set, which belongs to the scheme or derives from it and must outlive the frame. A scheme shown
  /// before keeps the edits made to it, unless `reset` is set.
  void Init(TKelmaCustomScheme& scheme, TKelmaStyles& styles, bool reset);
  /// Writes the edited copies back into their style sets.
  void Save();
  /// The copy that the frame shows; null before Init().
  TKelmaStyles* GetStyles() const;

  /// Set by the first edit; Save() doesn't clear it.
  bool Modified() const { return fModified; }
  /// Called after every edit.
  std::function<void()> OnChange;

  QLabel* Items = Add<QLabel>("Items", "&Items:");
  QListWidget* lbItems = Add<QListWidget>("lbItems");
  QLabel* ItemColor = Add<QLabel>("ItemColor", "&Color:");
  QCheckBox* cbColor = Add<QCheckBox>("cbColor");
  TfrmColorBox* clColor = Add<TfrmColorBox>("clColor");
  QLabel* ItemFont = Add<QLabel>("ItemFont", "&Font:");
  QCheckBox* cbFont = Add<QCheckBox>("cbFont");
  QLabel* txFont = Add<QLabel>("txFont");
  QPushButton* btFont = Add<QPushButton>("btFont", "...");
  QCheckBox* BackColor = Add<QCheckBox>("BackColor", "&Back color:");
  TfrmColorBox* clBackColor = Add<TfrmColorBox>("clBackColor");
  QCheckBox* ForeColor = Add<QCheckBox>("ForeColor", "F&ore color:");
  TfrmColorBox* clForeColor = Add<TfrmColorBox>("clForeColor");
  QLabel* SampleText = Add<QLabel>("SampleText", "Sample text");

protected:
  void Loaded() override;

private:
  /// The working copy of one scheme's style set.
  struct TSchemeChanges {
    TKelmaCustomScheme* Scheme;
    TKelmaStyles* Origin;
    std::unique_ptr<TKelmaStyles> Styles;
    int Changes = 0;
  };

  TSchemeChanges& Keep(TKelmaCustomScheme& scheme, TKelmaStyles& origin);
  void FillListbox();
  void MoveTargetTo(int row);
  void Display(const TKelmaStyles& styles);
  void Display(const TKelmaColors& colors);
  void UpdateSample(const TKelmaColors* colors);
  /// Runs an edit of the user's, unless the frame is filling its controls.
  void Edit(const std::function<void()>& change);
  void ChooseFont();

  std::vector<std::unique_ptr<TSchemeChanges>> fKeepers;
  TSchemeChanges* fCurrent = nullptr;
  /// The copy itself or one of its colour sets; null for none.
  TKelmaStyles* fTargetStyles = nullptr;
  TKelmaColors* fTargetColors = nullptr;
  int fLocked = 0;
  int fChanges = 0;
  bool fModified = false;
};

}  // namespace salvent
