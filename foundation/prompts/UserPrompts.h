#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "foundation/prompts/ModalResult.h"

class QObject;

namespace salvent {

/// The kind of a message box, which selects its icon.
enum class TMsgDlgTypeEx { mtCustom, mtWarning, mtError, mtInformation, mtConfirmation, mtDoubleConfirmation };
using enum TMsgDlgTypeEx;

/// A message or a question for the user.
struct TUserPrompt {
  TMsgDlgTypeEx kind = mtInformation;
  QString message = {};  ///< The title line.
  QString content = {};  ///< The body under it.
  QString report = {};   ///< A longer text, shown in a read-only memo.
  std::vector<TModalResult> buttons = {mrClose};
  TModalResult activeButton = mrNone;
  bool* dontShowAgain = nullptr;  ///< When given, the box has a check box whose state is written here.
  QString checkBoxCaption = {};   ///< Replaces the stock caption; the box then starts as `*dontShowAgain` is.
  QObject* parent = nullptr;      ///< The window to show the box over.
  QStringList buttonNames = {};   ///< By position; a missing or empty one is the stock caption.
  QString footnote = {};
  QString footnoteIcon = {};  ///< The path of an image.
  int helpContext = 0;
};

/// Lets the layers below the windows talk to the user. Main thread only.
class IUserPrompts {
public:
  virtual ~IUserPrompts() = default;

  /// Shows the prompt modally and returns the button that closed it.
  virtual TModalResult Show(const TUserPrompt& prompt) = 0;
  /// True once the application is shutting down, when nothing should be asked any more.
  virtual bool Terminating() const { return false; }
  /// Shows that an answer is awaited while the windows go on working. Calls nest.
  virtual void SetBusyCursor(bool /*busy*/) {}
  /// Has the desktop open a file or a folder.
  virtual void OpenFile(const QString& /*path*/) {}
};

/// The installed prompts. Without any, prompts go to the log and are answered with their last button.
IUserPrompts& UserPrompts();

/// Installs `prompts` (not owned; null for none) and returns those installed before.
IUserPrompts* InstallUserPrompts(IUserPrompts* prompts);

}  // namespace salvent
