#include "ui/framework/about/AboutDialog.h"

#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "ui/framework/about/FileVersionInfo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText Bitness{"About", "Bitness", "64-bit"};

QString LocalizedInfo(TVerInfoData data) {
  const QString text = GetStringFileInfo(data, {}, Translator().LocaleId());
  return text.isEmpty() ? GetStringFileInfo(data) : text;
}

}  // namespace

TdlgAbout::TdlgAbout(QObject* owner, QString version, QString userId)
    : TdlgBase(owner), fVersion(std::move(version)), fUserId(std::move(userId)) {
  SetCaption("About");
  SetDefaultButton(CloseButton);
  SetCancelButton(CloseButton);
  Picture->setPixmap(LoadPicture("pictures/SplashImage"));
  Version->hide();
  SetBold(RegisteredUser);
  const Column info{Wrapped(AppName), Buttons{UserId, RegisteredUser, Stretch(), CloseButton}};
  SetLayout(Spaced(Column{Picture, Inside(InfoPanel, info, FormMargin)}, 0), 0);
}

void TdlgAbout::FormCreate() {
  AppName->setText(Format("%s\n%s %s\n%s\n%s", LocalizedInfo(viFileDescription), Version->text(),
                          Format("%s (%s)", fVersion, Bitness()), LocalizedInfo(viLegalCopyright), AppName->text()));
  if (!fUserId.isEmpty()) RegisteredUser->setText(fUserId);
}

void TdlgAbout::Display(QObject* owner, const QString& version, const QString& userId) {
  CreateOwned<TdlgAbout>(owner, version, userId)->ShowModal();
}

}  // namespace salvent
