#include <QBoxLayout>
#include <QProgressBar>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "ui/framework/status/StatusIndicator.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/toolkit/forms/Application.h"

// What the window's caption and status bar say of the session.
namespace salvent {
namespace {

constexpr int ProgressBarWidth = 120;

QString RoleCaption() {
  const QString& role = AccessManager().UserRoleSafe();
  const TUserRole* known = AccessManager().RoleFile().FindRole(role);
  return known ? known->Caption : role;
}

QString CaptionItems(const TUlmarManager& sessions, TVynMarketType market) {
  const QHash<QString, QString> values = {{"UserId", sessions.UserID()},
                                          {"UserName", sessions.UserName()},
                                          {"UserRole", RoleCaption()},
                                          {"ProfileName", sessions.ProfileName()},
                                          {"MarketName", MarketTypeToStr(market)}};
  QString items;
  for (const TAppTitleConstant& item : Settings().Profile().AppTitleConstants.Items) {
    if (item.Visible && values.contains(item.Key())) items += values[item.Key()] + " - ";
  }
  return items;
}

QString GatewayAddress(const TQelClient& client) {
  TQELConnStats stats{};
  const TQELResult result = client.GetConnectionStats(stats, false);
  const bool known = result == QEL_OK || result == QEL_CONNREJECTED || result == QEL_TSUNAVAIL;
  return known && stats.ServerIpAddress != 0 && stats.ServerIpAddress != 0xFFFFFFFF ? IpToStr(stats.ServerIpAddress)
                                                                                    : QString();
}

TDataSourceState DataSourceState(TQelClient& client) {
  const TQelSystemDateTime& time = client.SystemDateTime();
  if (time.GWSlowdown()) return {.text = time.GWSlowdownMsg(GatewayAddress(client))};
  return {.state = static_cast<int>(client.State())};
}

TDesktopActivity DesktopActivity(const TMDIManager& desktop) {
  if (desktop.Status() == mdiRegular) return TDesktopActivity::Idle;
  return desktop.Status() == mdiLoading ? TDesktopActivity::LoadingLayout : TDesktopActivity::ClosingChildren;
}

}  // namespace

void TfmBaseMain::ModifyMainFormCaption(bool withSessionItems) {
  QString marks;
  UpdateCaption(marks);
  const QString items = withSessionItems ? CaptionItems(*fUlmarManager, GetCurrentMarket()) : QString();
  SetCaption(items + Settings().ApplicationTitle() + marks);
  SetApplicationTitle(Caption());
}

void TfmBaseMain::UpdateCaption(QString& addendum) {
  if (Session.Opened && !TestVersionTerminal()) addendum += TranslateConst(TestVersionData ? "TestData" : "ProdData");
  if (IsDemoMode()) addendum += TranslateConst("DemoMode");
  if (Session.OfflineMode) addendum += TranslateConst("OfflineMode");
}

void TfmBaseMain::UpdateStatusText(const QString& text) {
  fStatusIndicator->SetStatusText(text);
}

void TfmBaseMain::CreateStatusBar() {
  StatusToolbar->addWidget(SysTime);
  // A toolbar overrules the visibility of its widgets, but not of theirs.
  fStatusPanels = new QWidget(StatusToolbar);
  auto* panels = new QHBoxLayout(fStatusPanels);
  panels->setContentsMargins(0, 0, 0, 0);
  panels->setSpacing(2);
  panels->addWidget(SecondaryState);
  SecondaryState->hide();
  StatusToolbar->addWidget(fStatusPanels);

  auto* statusText = Add<QLabel>("StatusText");
  auto* progressBar = Add<QProgressBar>("ProgressBar");
  auto* statusPanel = Add<QWidget>("StatusPanel");
  statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusText->setIndent(statusText->fontMetrics().averageCharWidth());
  progressBar->setFixedSize(ProgressBarWidth, statusText->fontMetrics().height());
  InstallLayout(statusPanel, Row{Grow(statusText), progressBar}, 0);
  statusPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  StatusToolbar->addWidget(statusPanel);
  static_cast<QBoxLayout*>(dkBottom->layout())->setStretchFactor(StatusToolbar, 1);

  fStatusIndicator = std::make_unique<TStatusIndicator>(statusText, progressBar);
}

void TfmBaseMain::BindStatusBar() {
  fStatusIndicator->OnGetDataSourceState = [this](bool) { return DataSourceState(fUlmarManager->Principal()); };
  fStatusIndicator->OnGetDesktopActivity = [this] { return DesktopActivity(*fMDIManager); };
  // What the line said while the desktop loaded or closed its windows is over with them.
  fMDIManager->OnActivityEnded = [this] { fStatusIndicator->ShowCurrent(); };
  ColorizeSysTime(fUlmarManager->Principal(), *SysTime);
  ColorizeSysTime(fUlmarManager->Secondary(), *SecondaryState);
  UpdateStatusText({});
}

void TfmBaseMain::Start(const QString& status, int count, TIndicatorCounterStyle style) {
  fStatusIndicator->Start(status, count, style);
}

void TfmBaseMain::Range(int count) {
  fStatusIndicator->Range(count);
}

void TfmBaseMain::Step(int delta) {
  fStatusIndicator->Step(delta);
}

void TfmBaseMain::Stop() {
  fStatusIndicator->Stop();
}

TStatusPanel* TfmBaseMain::CreateStatusPanel(const QString& name, const QString& description) {
  auto* panel = new TStatusPanel(name, description, fStatusPanels);
  fStatusPanels->layout()->addWidget(panel);
  panel->hide();
  return panel;
}

}  // namespace salvent
