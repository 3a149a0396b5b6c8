#include "ui/framework/dialogs/TaskDialogs.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QSet>
#include <QUrl>

#include "ui/framework/dialogs/TaskDialogForm.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr int MaxInputLength = 64;

QString& DefaultCaption() {
  static QString caption;
  return caption;
}

class TTaskDialogPrompts : public IUserPrompts {
public:
  TModalResult Show(const TUserPrompt& prompt) override {
    TTaskDialogInfo info{.popupParent = GetParentForm(prompt.parent),
                         .mainInstruction = prompt.message,
                         .text = prompt.content,
                         .icon = prompt.kind,
                         .buttons = prompt.buttons,
                         .buttonNames = prompt.buttonNames,
                         .activeButton = prompt.activeButton,
                         .footnote = prompt.footnote,
                         .footnoteIcon = QIcon(prompt.footnoteIcon),
                         .helpContext = prompt.helpContext};
    auto extras = std::make_unique<TDialogParameterArray>();
    const bool ownCheckBox = prompt.dontShowAgain && !prompt.checkBoxCaption.isEmpty();
    if (!prompt.report.isEmpty()) extras->Add(std::make_unique<TdpMemo>(prompt.report));
    if (ownCheckBox) extras->Add(std::make_unique<TdpCheckbox>(prompt.checkBoxCaption, prompt.dontShowAgain));
    if (!ownCheckBox) info.dontShowAgain = prompt.dontShowAgain;
    if (ownCheckBox || !prompt.report.isEmpty()) info.alwaysVisibleParameter = std::move(extras);
    return TaskDialog(std::move(info));
  }

  bool Terminating() const override { return IsTerminating(); }

  void SetBusyCursor(bool busy) override {
    busy ? QGuiApplication::setOverrideCursor(Qt::BusyCursor) : QGuiApplication::restoreOverrideCursor();
  }

  void OpenFile(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

void ShowException(const std::exception& error) {
  // A timer or a paint event that fails again and again would otherwise pile up boxes without end.
  static QSet<QString> showing;
  const QString message = ExceptionMessage(error);
  if (IsTerminating() || showing.contains(message)) {
    qWarning("%s", qUtf8Printable(message));
    return;
  }
  showing.insert(message);
  MessageDlg(message, mtError);
  showing.remove(message);
}

}  // namespace

TModalResult TaskDialog(TTaskDialogInfo info) {
  return CreateOwned<TTaskDialog>(std::move(info))->ShowModal();
}

TModalResult MessageDlg(QWidget* popupParent, const QString& message, TMsgDlgTypeEx kind,
                        std::vector<TModalResult> buttons, const TMessageOptions& options) {
  return TaskDialog({.popupParent = popupParent,
                     .mainInstruction = message,
                     .text = options.contentText,
                     .icon = kind,
                     .buttons = std::move(buttons),
                     .activeButton = options.activeButton,
                     .dontShowAgain = options.dontShowAgain,
                     .helpContext = options.helpContext});
}

TModalResult MessageDlg(const QString& message, TMsgDlgTypeEx kind, std::vector<TModalResult> buttons,
                        const TMessageOptions& options) {
  return MessageDlg(nullptr, message, kind, std::move(buttons), options);
}

bool InputQuery(QWidget* popupParent, const QString& caption, const QString& prompt, QString& value) {
  return TaskDialog({.popupParent = popupParent,
                     .caption = caption,
                     .mainInstruction = prompt,
                     .icon = mtConfirmation,
                     .buttons = {mrOk, mrCancel},
                     .alwaysVisibleParameter = std::make_unique<TdpEdit>(&value, MaxInputLength, false)}) == mrOk;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  return InputQuery(nullptr, caption, prompt, value);
}

QString TaskDialogDefaultCaption() {
  return DefaultCaption().isEmpty() ? ApplicationTitle() : DefaultCaption();
}

void SetTaskDialogDefaultCaption(const QString& caption) {
  DefaultCaption() = caption;
}

QIcon TaskDialogIcon(TMsgDlgTypeEx kind) {
  switch (kind) {
    case mtCustom: break;
    case mtWarning:
    case mtDoubleConfirmation: return Images().Icon(imgWarning);
    case mtError: return Images().Icon(imgError);
    case mtInformation: return Images().Icon(imgInformation);
    case mtConfirmation: return Images().Icon(imgHelp);
  }
  return {};
}

void RegisterTaskDialogs() {
  static TTaskDialogPrompts prompts;
  InstallUserPrompts(&prompts);
  SetExceptionHandler(ShowException);
}

}  // namespace salvent
