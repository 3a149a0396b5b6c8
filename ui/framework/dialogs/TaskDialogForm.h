#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>

#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/KelmaForm.h"

namespace salvent {

/// The window behind TaskDialog(): a white pane with the icon and texts, a row of buttons and a footnote.
class TTaskDialog : public TKelmaForm {
  Q_OBJECT

public:
  explicit TTaskDialog(TTaskDialogInfo info);

  /// Also hands the check box's state and the parameters' values to the caller.
  TModalResult ShowModal() override;
  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

  /// What Ctrl+C copies.
  QString ToText() const;
  /// The large title line, which a message box shows as its message.
  const QString& Message() const { return fInfo.mainInstruction; }

protected:
  void FormCreate() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TMsgDlgTypeEx Kind() const;
  QPushButton* FindButton(std::initializer_list<TModalResult> candidates) const;
  bool AsksQuestion() const;

  void AttachToPopupParent();
  void SetUpTexts();
  void Customize(const TdpCustomizer& customizer);
  TLayoutItem BuildContentPane();
  TLayoutItem BuildCommandPane();
  TLayoutItem BuildFootnotePane();
  void CreateButtons();
  QWidget* CreateParameterControl(const TDialogParameterPtr& parameter);

  int TextsLeft() const;
  int TextsHeight(int width) const;
  int ChooseTextWidth() const;
  void FitToTexts();
  void ShowDetails(bool expanded);

  TTaskDialogInfo fInfo;
  std::vector<QPushButton*> fAllButtons;
  QWidget* fVisibleControl = nullptr;
  QWidget* fMoreControl = nullptr;

  QWidget* ContentPane = Add<QWidget>("ContentPane");
  QLabel* MainIcon = Add<QLabel>("MainIcon");
  QScrollArea* TextsScroller = Add<QScrollArea>("TextsScroller");
  QWidget* Texts = Add<QWidget>("Texts");
  QLabel* MainInstruction = Add<QLabel>("MainInstruction");
  QLabel* ContentText = Add<QLabel>("ContentText");
  QWidget* CommandPane = Add<QWidget>("CommandPane");
  QPushButton* cbMore = Add<QPushButton>("cbMore");
  QCheckBox* cbDntShowAgain = Add<QCheckBox>("cbDntShowAgain");
  QWidget* FootnotePane = Add<QWidget>("FootnotePane");
  QLabel* FootnoteIcon = Add<QLabel>("FootnoteIcon");
  QLabel* FootnoteText = Add<QLabel>("FootnoteText");
};

}  // namespace salvent
