#pragma once

#include <optional>
#include <variant>
#include <vector>

#include <QIcon>
#include <QStringList>

#include "foundation/prompts/UserPrompts.h"
#include "ui/framework/dialogs/DialogParams.h"

// The only way in which the terminal shows a message or asks a question. Without a popup parent a box belongs to the
// modal form that it opens over, or else to the main window.

namespace salvent {

/// Everything that a task dialog can show.
struct TTaskDialogInfo {
  QWidget* popupParent = nullptr;
  QString caption;          ///< Empty for the default.
  QString mainInstruction;  ///< The large title line.
  QString text;
  std::variant<TMsgDlgTypeEx, QIcon> icon = mtCustom;
  std::vector<TModalResult> buttons = {mrOk};
  QStringList buttonNames;  ///< By position; a missing or empty one is the stock caption.
  TModalResult activeButton = mrNone;
  TDialogParameterPtr alwaysVisibleParameter;
  TDialogParameterPtr moreParameter;  ///< Shown by the details button, which takes the check box's place.
  std::optional<TdpCustomizer> customizer;
  bool* dontShowAgain = nullptr;  ///< Adds a check box, unchecked, and receives its state whatever the answer.
  QString footnote;
  QIcon footnoteIcon;
  int helpContext = 0;
};

/// Shows the dialog modally and returns the button that closed it. Parameters write their values back, unless that is
/// Cancel or Abort.
TModalResult TaskDialog(TTaskDialogInfo info);

struct TMessageOptions {
  QString contentText;  ///< The body under the message.
  TModalResult activeButton = mrNone;
  bool* dontShowAgain = nullptr;
  int helpContext = 0;
};

TModalResult MessageDlg(QWidget* popupParent, const QString& message, TMsgDlgTypeEx kind,
                        std::vector<TModalResult> buttons = {mrOk}, const TMessageOptions& options = {});
TModalResult MessageDlg(const QString& message, TMsgDlgTypeEx kind, std::vector<TModalResult> buttons = {mrOk},
                        const TMessageOptions& options = {});

/// Asks for one line of up to 64 characters, which must not be blank. `value` changes only when the answer is true.
bool InputQuery(QWidget* popupParent, const QString& caption, const QString& prompt, QString& value);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);

/// The caption of boxes that are given none; while it is empty, the application's title.
QString TaskDialogDefaultCaption();
void SetTaskDialogDefaultCaption(const QString& caption);

/// The icon of a kind of message; null for mtCustom.
QIcon TaskDialogIcon(TMsgDlgTypeEx kind);

/// Makes task dialogs show the prompts of the lower layers and the errors that reach the application's handler.
void RegisterTaskDialogs();

}  // namespace salvent
