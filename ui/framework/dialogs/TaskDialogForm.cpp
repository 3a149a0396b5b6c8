#include "ui/framework/dialogs/TaskDialogForm.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QLayout>
#include <QScrollBar>

#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "ui/framework/dialogs/DialogTexts.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/look/DefaultFont.h"

namespace salvent {
namespace {

constexpr char Section[] = "Dialog_Default_Constants";
constexpr TText DontAsk{Section, "DontAsk", "&Don't ask again"};
constexpr TText DontShow{Section, "DontShow", "&Don't show again"};
constexpr TText IAgreed{Section, "IAgreed", "&I confirm the action"};
constexpr TText More{Section, "More", "More options"};
constexpr TText Less{Section, "Less", "Less options"};
constexpr TText ClickHere{Section, "ClickHere", "Press F1 for help"};

constexpr QRgb InstructionColor = 0xFF4682B4;
constexpr QRgb AlarmColor = 0xFFFF0000;
constexpr double InstructionFontSize = 14;

constexpr int Margin = 16;
constexpr int Gap = 8;
constexpr int IconSize = 32;
constexpr int MinTextWidth = 240;
constexpr int MaxWordLength = 60;
/// A box that is more than this many times as wide as high is made narrower.
constexpr double MaxAspectRatio = 2.3;

QString Tidied(const QString& text) {
  const bool english = Translator().Language().compare("English", Qt::CaseInsensitive) == 0;
  return StripMnemonic(NormalizeQuotesAndDoubleSpaces(text, english, MaxWordLength)).replace("\r\n", "\n");
}

QSize MaxTextSize(const QWidget& dialog) {
  const QRect workArea = WorkAreaOf(MainForm() ? MainForm()->Bounds() : dialog.geometry());
  return (workArea.size() / 2 - QSize(100, 100)).expandedTo({MinTextWidth, MinTextWidth});
}

int NeededWidth(const QWidget* control) {
  return control ? std::max(control->minimumWidth(), control->layout() ? control->sizeHint().width() : 0) : 0;
}

}  // namespace

TTaskDialog::TTaskDialog(TTaskDialogInfo info) : fInfo(std::move(info)) {
  SetBorderStyle(TFormBorderStyle::Single);
  SetPosition(TFormPosition::MainFormCenter);
  SetCaption(fInfo.caption.isEmpty() ? TaskDialogDefaultCaption() : fInfo.caption);
  HelpContext = fInfo.helpContext;
  AttachToPopupParent();
  SetUpTexts();
  CreateButtons();
  SetLayout(Spaced(Column{BuildContentPane(), Separator(), BuildCommandPane(), BuildFootnotePane()}, 0), 0);
  if (fInfo.customizer) Customize(*fInfo.customizer);
  FitToTexts();
}

TMsgDlgTypeEx TTaskDialog::Kind() const {
  const auto* kind = std::get_if<TMsgDlgTypeEx>(&fInfo.icon);
  return kind ? *kind : mtCustom;
}

void TTaskDialog::AttachToPopupParent() {
  QWidget* parent = TopModalForm() ? TopModalForm() : MainForm();
  if (const auto* box = qobject_cast<TTaskDialog*>(parent)) parent = box->PopupParent();
  SetPopupParent(fInfo.popupParent ? fInfo.popupParent : parent);
}

void TTaskDialog::SetUpTexts() {
  MainInstruction->setText(Tidied(fInfo.mainInstruction));
  ContentText->setText(Tidied(fInfo.text));
  for (QLabel* label : {MainInstruction, ContentText}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    if (label->text().isEmpty()) label->hide();
  }
  QFont large = font();
  SetFontSize(large, std::max(InstructionFontSize, FontSize(large) * 1.2));
  MainInstruction->setFont(large);
  SetTextColor(MainInstruction, Kind() == mtDoubleConfirmation ? AlarmColor : InstructionColor);
}

void TTaskDialog::Customize(const TdpCustomizer& customizer) {
  if (customizer.MainInstFont) customizer.MainInstFont->Update(*MainInstruction);
  if (customizer.BodyTextFont) customizer.BodyTextFont->Update(*ContentText);
  SetBackColor(ContentPane, customizer.Color);
  MainInstruction->setAlignment(customizer.Alignment);
  ContentText->setAlignment(customizer.Alignment);
}

void TTaskDialog::CreateButtons() {
  for (const TModalResult identifier : fInfo.buttons) {
    const TModalResult result = WithoutButtonFlag(identifier);
    const QString name = fInfo.buttonNames.value(std::ssize(fAllButtons));
    fAllButtons.push_back(
        AddButton(Format("Button%d", result), name.isEmpty() ? GetButtonCaption(result) : name, result));
  }
  SetDefaultButton(fAllButtons.size() == 1 ? fAllButtons.front()
                                           : FindButton({WithoutButtonFlag(fInfo.activeButton), mrOk, mrYes, mrRetry}));
  SetCancelButton(FindButton({mrCancel, mrClose, mrNo, mrOk}));
  if (!CancelButton()) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

QPushButton* TTaskDialog::FindButton(std::initializer_list<TModalResult> candidates) const {
  for (const TModalResult candidate : candidates) {
    const auto found = std::ranges::find(fAllButtons, candidate, &TForm::ButtonResult);
    if (found != fAllButtons.end()) return *found;
  }
  return nullptr;
}

bool TTaskDialog::AsksQuestion() const {
  return fAllButtons.size() > 1 && (Kind() == mtConfirmation || FindButton({mrYes, mrNo, mrYesToAll, mrNoToAll}));
}

QWidget* TTaskDialog::CreateParameterControl(const TDialogParameterPtr& parameter) {
  return parameter ? parameter->CreateControl(ContentPane, [this] { UpdateActions(); }) : nullptr;
}

TLayoutItem TTaskDialog::BuildContentPane() {
  const auto* picture = std::get_if<QIcon>(&fInfo.icon);
  const QIcon icon = picture ? *picture : TaskDialogIcon(Kind());
  MainIcon->setPixmap(icon.pixmap(IconSize));
  if (icon.isNull()) MainIcon->hide();

  Inside(Texts, Spaced(Column{Stretch(), MainInstruction, ContentText, Stretch()}, Gap));
  TextsScroller->setWidget(Texts);
  TextsScroller->setFrameShape(QFrame::NoFrame);
  TextsScroller->setFocusPolicy(Qt::NoFocus);
  TextsScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  fVisibleControl = CreateParameterControl(fInfo.alwaysVisibleParameter);
  fMoreControl = CreateParameterControl(fInfo.moreParameter);
  SetBackColor(ContentPane, Qt::white);
  const auto blocks = Spaced(Column{TextsScroller, fVisibleControl, fMoreControl}, Gap);
  return Inside(ContentPane, Spaced(Row{Aligned(MainIcon, Qt::AlignTop), Grow(blocks)}, Margin), Margin);
}

TLayoutItem TTaskDialog::BuildCommandPane() {
  const bool alarm = Kind() == mtDoubleConfirmation;
  // A double confirmation needs its check box even beside the details button: it can't be given without.
  cbDntShowAgain->setVisible(alarm || (fInfo.dontShowAgain && !fMoreControl));
  cbDntShowAgain->setText(alarm ? IAgreed() : AsksQuestion() ? DontAsk() : DontShow());
  WhenChanged({cbDntShowAgain}, &TTaskDialog::UpdateActions);

  cbMore->setFlat(true);
  cbMore->setVisible(fMoreControl);
  if (fMoreControl) ShowDetails(false);
  WhenClicked(cbMore, [this] { ShowDetails(!OwnVisible(fMoreControl)); });

  TLayoutItems items{cbMore, cbDntShowAgain, Space(), Stretch()};
  items.insert(items.end(), fAllButtons.begin(), fAllButtons.end());
  Inside(CommandPane, Row(items));
  CommandPane->layout()->setContentsMargins(Margin, Gap + 2, Margin, Gap + 2);
  return CommandPane;
}

TLayoutItem TTaskDialog::BuildFootnotePane() {
  FootnoteText->setText(fInfo.footnote.isEmpty() && HelpContext != 0 ? ClickHere() : fInfo.footnote);
  const QIcon icon = fInfo.footnoteIcon.isNull() ? Images().Icon(imgInformation) : fInfo.footnoteIcon;
  FootnoteIcon->setPixmap(icon.pixmap(TImageList::ImageSize));
  FootnotePane->setVisible(!FootnoteText->text().isEmpty());
  if (HelpContext != 0) {
    FootnoteText->setCursor(Qt::PointingHandCursor);
    FootnoteText->installEventFilter(this);
  }
  const Row note{Aligned(FootnoteIcon, Qt::AlignTop), Wrapped(FootnoteText, 0)};
  note.layout->setContentsMargins(Margin, Gap, Margin, Gap);
  return Inside(FootnotePane, Spaced(Column{Separator(), note}, 0));
}

int TTaskDialog::TextsLeft() const {
  return Margin + (OwnVisible(MainIcon) ? IconSize + Margin : 0);
}

int TTaskDialog::TextsHeight(int width) const {
  return std::max(Texts->heightForWidth(width), fVisibleControl ? 0 : IconSize);
}

int TTaskDialog::ChooseTextWidth() const {
  const int around = TextsLeft() + Margin;
  if (fInfo.customizer && fInfo.customizer->DialogWidth > around) return fInfo.customizer->DialogWidth - around;

  const int least = std::max({MinTextWidth, CommandPane->sizeHint().width() - around, NeededWidth(fVisibleControl),
                              NeededWidth(fMoreControl)});
  int width = least;
  for (const QLabel* label : {MainInstruction, ContentText}) {
    const QRect extent = label->fontMetrics().boundingRect({{}, MaxTextSize(*this)}, Qt::TextWordWrap, label->text());
    width = std::max(width, extent.width() + Gap);
  }

  // Keeps the area of a wide box, at the greatest ratio allowed.
  const int inner = width + around - 2 * Margin;
  const int height = TextsHeight(width) + CommandPane->sizeHint().height() + (fVisibleControl ? IconSize : 0);
  const int balanced = static_cast<int>(std::sqrt(MaxAspectRatio * inner * height)) + 2 * Margin - around;
  return std::clamp(balanced, std::max(least, Texts->minimumSizeHint().width()),
                    std::max(width, Texts->minimumSizeHint().width()));
}

void TTaskDialog::FitToTexts() {
  int width = ChooseTextWidth();
  int height = std::min(TextsHeight(width), MaxTextSize(*this).height());
  if (fInfo.customizer && fInfo.customizer->DialogHeight > 0) {
    TextsScroller->setFixedSize(width, 0);
    height = std::max(IconSize,
                      fInfo.customizer->DialogHeight - sizeHint().height() + (OwnVisible(MainIcon) ? IconSize : 0));
  }
  Texts->setFixedSize(width, std::max(height, TextsHeight(width)));
  if (Texts->height() > height) width += TextsScroller->verticalScrollBar()->sizeHint().width();
  TextsScroller->setFixedSize(width, height);
}

void TTaskDialog::FormCreate() {
  UpdateActions();
  const auto& parameter = fInfo.alwaysVisibleParameter;
  if (QWidget* editor = parameter ? parameter->FocusableControl() : nullptr) {
    editor->setFocus();
  } else if (DefaultButton()) {
    // A disabled button can't have the focus, and it must not pass to the button that says the opposite.
    (DefaultButton()->isEnabled() ? static_cast<QWidget*>(DefaultButton()) : cbDntShowAgain)->setFocus();
  }
}

void TTaskDialog::ShowDetails(bool expanded) {
  fMoreControl->setVisible(expanded);
  cbMore->setText(expanded ? Less() : More());
  cbMore->setIcon(Images().Icon(expanded ? imgHide : imgShow));
  if (!isVisible()) return;

  layout()->activate();
  const QRect workArea = WorkAreaOf(Bounds());
  if (frameGeometry().bottom() > workArea.bottom()) move(x(), CenteredIn(frameSize(), workArea).y());
}

TModalResult TTaskDialog::ShowModal() {
  const TModalResult result = TKelmaForm::ShowModal();
  if (fInfo.dontShowAgain && OwnVisible(cbDntShowAgain)) *fInfo.dontShowAgain = cbDntShowAgain->isChecked();
  if (result != mrCancel && result != mrAbort) {
    if (fInfo.alwaysVisibleParameter) fInfo.alwaysVisibleParameter->WriteBack();
    if (fInfo.moreParameter) fInfo.moreParameter->WriteBack();
  }
  return result;
}

void TTaskDialog::UpdateActions() {
  const bool inputAllowed = !fInfo.alwaysVisibleParameter || fInfo.alwaysVisibleParameter->InputAllowed();
  const bool confirmed = Kind() != mtDoubleConfirmation || cbDntShowAgain->isChecked();
  if (DefaultButton()) DefaultButton()->setEnabled(inputAllowed && confirmed);
}

bool TTaskDialog::KeyDown(const TKeyStroke& stroke) {
  if (AnswerByMnemonic(stroke, {FindButton({mrYes}), FindButton({mrNo})})) return true;
  if (!stroke.Is(Qt::Key_C, Qt::ControlModifier)) return false;
  ClipboardCopy(ToText());
  return true;
}

QString TTaskDialog::ToText() const {
  const QString divider = QString(27, u'-') + u'\n';
  QString text = divider + Caption() + u'\n';
  for (const QLabel* label : {MainInstruction, ContentText}) {
    if (OwnVisible(label)) text += QString(label->text()).remove(WordBreak).replace(QChar::Nbsp, u' ') + "\n\n";
  }
  for (const auto* parameter : {fInfo.alwaysVisibleParameter.get(), fInfo.moreParameter.get()}) {
    if (parameter) text += parameter->ToText() + divider;
  }
  text += FootnoteText->text() + u'\n' + divider;
  for (const QPushButton* button : fAllButtons) text += button->text().remove(u'&') + "   ";
  return text;
}

void TTaskDialog::closeEvent(QCloseEvent* event) {
  if (CancelButton() || IsTerminating()) {
    TKelmaForm::closeEvent(event);
  } else {
    event->ignore();
  }
}

bool TTaskDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FootnoteText && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    QFont link = FootnoteText->font();
    link.setUnderline(event->type() == QEvent::Enter);
    FootnoteText->setFont(link);
  }
  return TKelmaForm::eventFilter(watched, event);
}

}  // namespace salvent
