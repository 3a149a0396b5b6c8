#include "tests/edition/support/EditionTest.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/Edition.h"
#include "edition/MainForm.h"
#include "edition/dialogs/elements/TransElemQtyCFrame.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/overlay/XmlResources.h"
#include "market/netting/LiquidationNetting.h"
#include "market/settings/CXSettings.h"
#include "risk/positions/OrderRisk.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynView.h"
#include "tests/ui/toolkit/support/ProcessState.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/actions/ActionCycle.h"

namespace test {

using namespace salvent;

namespace {

QAction* RowMenuItem(TfrBaseBrowse* window, const QString& text) {
  const QList<QAction*> items = EditionTest::OpenRowMenu(window).actions();
  const auto item = std::ranges::find(items, text, &QAction::text);
  if (item == items.end()) throw std::runtime_error("No row menu item " + text.toStdString());
  return *item;
}

}  // namespace

QStringList EditionTest::CoveredCaptions(TfmBaseMain& main) {
  QStringList covered;
  for (const QPointer<TfrBaseChild>& child : main.MDIManager().Children()) {
    const TMDIFrame* frame = child ? child->Frame() : nullptr;
    if (!frame || !frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    const QRect caption(frame->pos(), QSize(frame->width(), frame->ClientRect().top()));
    const QObjectList& stack = frame->parentWidget()->children();
    for (qsizetype above = stack.indexOf(frame) + 1; above < stack.size(); ++above) {
      const auto* other = qobject_cast<const TMDIFrame*>(stack[above]);
      if (other && other->isVisible() && other->geometry().intersects(caption))
        covered << frame->Caption() + " under " + other->Caption();
    }
  }
  return covered;
}

EditionTest::EditionTest() {
  ProcessState::Watch("the order risk", [] { return Installed(OrderRisk()); });
  ProcessState::Watch("the liquidation netting of the firm", [] { return TLiquidationNetting::FirmID(); });
  RegisterEdition();
  Options = EditionOptions();
  TestSettings.MakeManager = [](const QString& programFolder) {
    return std::make_unique<TCXSettingsManager>("Salvent", programFolder);
  };
  TestSettings.Restart();
}

void EditionTest::TearDown() {
  ShellTest::TearDown();
  // A firm's role file that the test put beside the settings goes, so that the next logon has the shipped rights.
  QFile::remove(FirmRoleFile());
  UnregisterXMLResource("UserRolesOfFirm");
  // Liquidation netting is the program's mode, which the connection's close ends; the next test connects anew.
  TLiquidationNetting::Cancel();
}

TfmBaseMain* EditionTest::CreateMainForm() {
  return Create<TfmMain>(nullptr, Options);
}

QString EditionTest::FirmRoleFile() {
  return Settings().GetAppDataFolder(upfRoaming) + "UserRoles.xml";
}

bool EditionTest::PutThePracticeFirmsRoleFile() {
  QFile::remove(FirmRoleFile());
  return QFile::copy(PRACTICE_ROLES, FirmRoleFile());
}

std::string EditionTest::BuyADollarLot() {
  const auto trades = [this] {
    return Simulator.Select("TRADES", {{"USERID", simulator::kTrader.id}, {"BUYSELL", "B"}});
  };
  const std::size_t before = trades().size();
  Simulator.Execute(simulator::kTrader.id, "ORDER",
                    {{"BUYSELL", "B"},
                     {"MKTLIMIT", "M"},
                     {"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"QUANTITY", "1"},
                     {"ACCOUNT", simulator::kTrader.account}});
  const auto bought = trades();
  return bought.size() > before ? bought.back().at("TRADENO") : std::string();
}

std::string EditionTest::OrderDollars(const simulator::PracticeUser& user, const char* side, const std::string& price,
                                      const std::string& lots) {
  return Simulator.Execute(user.id, "ORDER",
                           {{"BUYSELL", side},
                            {"MKTLIMIT", "L"},
                            {"SECBOARD", "DVNQ"},
                            {"SECCODE", "USDRUB_TOM"},
                            {"PRICE", price},
                            {"QUANTITY", lots},
                            {"ACCOUNT", user.account}});
}

std::string EditionTest::StartDollarAuction(const simulator::PracticeUser& user, const char* seconds) {
  const std::string reply = Simulator.Execute(user.id, "RFS_AUCTION_START",
                                              {{"SECBOARD", "RFSP"},
                                               {"SECCODE", "USDRUB_TOM"},
                                               {"DIRECTION", " "},
                                               {"QUANTITY", "2"},
                                               {"DURATION", seconds},
                                               {"ACCOUNT", user.account}});
  return reply.substr(reply.find('#') + 1, 10);
}

void EditionTest::SetOwnRanges(const std::string& firm, const std::string& account, const std::string& asset,
                               const std::string& limit1, const std::string& limit2,
                               const std::array<std::string, 3>& discounts) {
  Simulator.Execute(simulator::kClearer.id, "SET_RM_TRDACC_PRICERANGE",
                    {{"FIRMID", firm},
                     {"TRDACCID", account},
                     {"ASSET", asset},
                     {"LIMIT1", limit1},
                     {"LIMIT2", limit2},
                     {"DISCOUNT_L1", discounts[0]},
                     {"DISCOUNT_H1", discounts[0]},
                     {"DISCOUNT_L2", discounts[1]},
                     {"DISCOUNT_H2", discounts[1]},
                     {"DISCOUNT_L3", discounts[2]},
                     {"DISCOUNT_H3", discounts[2]}});
}

std::string EditionTest::TransferDollars(const char* value) {
  return Simulator.Execute(simulator::kTrader.id, "COMPLEX_TRANSFER",
                           {{"SECBOARD", "TRAN"},
                            {"SECCODE", "USD"},
                            {"BUYSELL", "S"},
                            {"VALUE", value},
                            {"ACCOUNT", simulator::kTrader.account},
                            {"CPACCOUNT", "NRTH001CURR1"}});
}

std::string EditionTest::RaiseTheSingleLimitsFloor(const char* firm, const char* bankAccount) {
  return Simulator.Execute(simulator::kOperator.id, "SET_LIMIT1",
                           {{"FIRMID", firm},
                            {"CURRCODE", "RUB"},
                            {"TAG", "UTSL"},
                            {"BANKACCID", bankAccount},
                            {"LIMIT1", "1000000000000"},
                            {"LIMIT1SET", "Y"},
                            {"ALLOWBREACH", "Y"}});
}

simulator::TextRecord EditionTest::Received(const std::string& name) {
  const auto sent = Simulator.Transactions(name);
  EXPECT_THAT(sent, testing::SizeIs(1)) << name;
  if (sent.empty()) return {};
  EXPECT_TRUE(sent[0].accepted) << sent[0].reply;
  return sent[0].params;
}

bool EditionTest::Focus(const std::map<QString, QString>& values) {
  IVynBrowser* browser = Main->GetActiveBrowser();
  TVynView* view = browser ? browser->GetGridView() : nullptr;
  for (int row = 0; view && row < view->Records().Count(); ++row) {
    const TVynRecord* record = view->Records()[row];
    if (!std::ranges::all_of(values, [&](const auto& value) { return record->AsString(value.first) == value.second; }))
      continue;
    browser->SetFocused({0, row});
    Main->UpdateActions();
    return true;
  }
  return false;
}

QMenu& EditionTest::OpenRowMenu(TfrBaseBrowse* window) {
  auto* menu = window->findChild<QMenu*>("RowMenu");
  // The window system gives the click to the main window, which a closed modal window may not have made active again.
  if (!window->isActiveWindow()) ShowActive(window->window());
  ClickRow(window, std::max(window->Grid->Current().y(), 0), Qt::RightButton);
  return *menu;
}

void EditionTest::ClickRow(TfrBaseBrowse* window, int row, Qt::MouseButton button) {
  // A window on a sheet that is not shown is out of the user's reach.
  if (!window->isVisible() || !window->Grid->isVisible()) throw std::runtime_error("No click reaches a hidden window");
  QWidget* viewport = window->Grid->viewport();
  QPoint at(5, viewport->height() - 5);
  if (row < window->Grid->RowCount()) {
    window->Grid->ScrollIntoView({0, row});
    at = window->Grid->GetActualCellBounds({1, row}).center();
  }
  QTest::mouseClick(viewport, button, {}, at);
  // The window system follows a right click with the request for a menu.
  if (button == Qt::RightButton) {
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &request);
  }
  Settle();
}

void EditionTest::ChooseFromRowMenu(TfrBaseBrowse* window, const QString& text) {
  QAction* item = RowMenuItem(window, text);
  auto* menu = window->findChild<QMenu*>("RowMenu");
  menu->setActiveAction(item);
  Press(menu, "Return");
}

void EditionTest::Choose(TForm& dialog, const QString& path, const QString& key) {
  auto* combo = Child<TVynLookupCombo>(&dialog, path);
  EXPECT_TRUE(WaitFor([&] {
    combo->SetKeyValue(key);
    return combo->KeyValue() == Variant(key);
  })) << path.toStdString();
}

void EditionTest::ChooseInRowMenu(TfrBaseBrowse* window, const QString& action) {
  auto* menu = window->findChild<QMenu*>("RowMenu");
  ASSERT_TRUE(menu->isVisible());
  const QList<QAction*> items = menu->actions();
  const auto item = std::ranges::find(items, action, &QAction::objectName);
  ASSERT_NE(item, items.end()) << action.toStdString();
  // The command may be enabled only once the data that it needs has come in from the exchange.
  ASSERT_TRUE(WaitFor(
      [&] {
        RunActionCycle();
        return (*item)->isEnabled();
      },
      30'000))
      << action.toStdString();
  menu->setActiveAction(*item);
  Press(menu, "Return");
}

void EditionTest::ExecuteThePacket(TForm& editor, int deals) {
  Modals.Drive([this, deals](TForm& run) {
    for (int deal = 0; deal < deals; ++deal) Modals.Answer(mrYes);
    Click(&run, "StartStop");
    ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "SuccessNum") == QString::number(deals); }));
    Click(&run, "Close");
  });
  Click(&editor, "ExecuteAll");
  Press(&editor, "Escape");
}

namespace {

/// The row of the screen's pixels, from `from` rows below the label's top down, on which its text stands as its window
/// paints it: the lowest that holds at least half as much ink as the fullest row, so that the tails of commas and
/// descenders below the baseline don't count. A pixel is ink where it stands off the back by at least half as much as
/// the boldest one does. At a scale such as 125% the label's top falls within a pixel, and its text is rounded onto the
/// pixels from there, as the window does. A hidden label is pictured as it would show.
int BaselineOf(QWidget& label, int from = 0) {
  const qreal ratio = label.devicePixelRatioF();
  const qreal top = label.mapTo(label.window(), QPointF()).y() * ratio;
  const qreal bottom = top + label.height() * ratio;
  const int pixel = static_cast<int>(std::floor(top));
  QImage picture(static_cast<int>((QSizeF(label.size()) * ratio).width()), static_cast<int>(std::ceil(bottom)) - pixel,
                 QImage::Format_ARGB32);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.translate(0, (top - pixel) / ratio);
    label.render(&painter);
  }
  // The rows that the label covers whole.
  const int first = std::max(static_cast<int>(std::ceil(top)) - pixel, from);
  const int last = static_cast<int>(std::floor(bottom)) - pixel - 1;
  if (first > last) return -1;
  const QColor back = picture.pixelColor(picture.width() - 1, last);
  const auto contrast = [&](int x, int y) {
    const QColor color = picture.pixelColor(x, y);
    return std::max({std::abs(color.red() - back.red()), std::abs(color.green() - back.green()),
                     std::abs(color.blue() - back.blue()), std::abs(color.alpha() - back.alpha())});
  };
  int boldest = 0;
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < picture.width(); ++x) boldest = std::max(boldest, contrast(x, y));
  }
  std::vector<int> ink(picture.height());
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < picture.width(); ++x) ink[y] += boldest > 0 && contrast(x, y) * 2 >= boldest ? 1 : 0;
  }
  const int fullest = *std::ranges::max_element(ink);
  for (int y = last; y >= first; --y) {
    if (fullest > 0 && ink[y] * 2 >= fullest) return pixel + y;
  }
  return -1;
}

}  // namespace

QString EditionTest::LargestOffTheValuesLine(TForm& dialog) {
  QStringList off;
  for (const TfrmTransElemQtyC* element : dialog.findChildren<TfrmTransElemQtyC*>()) {
    auto* lines = element->findChild<QLabel*>("LotSize");
    auto* named = element->findChild<QLabel*>("Max");
    auto* figure = element->findChild<QLabel*>("MaxQty");
    if (!element->isVisible() || !lines->isVisible() || !lines->text().contains(u'\n')) continue;
    if (named->isHidden() && !named->sizePolicy().retainSizeWhenHidden()) continue;
    const int value = BaselineOf(*lines, qRound(lines->height() * lines->devicePixelRatioF() / 2));
    const int name = BaselineOf(*named);
    const int largest = BaselineOf(*figure);
    if (value != name || value != largest)
      off << QString("%1: the value on %2, \"%3\" on %4, \"%5\" on %6")
                 .arg(element->objectName())
                 .arg(value)
                 .arg(named->text())
                 .arg(name)
                 .arg(figure->text())
                 .arg(largest);
  }
  return off.join('\n');
}

std::pair<QString, QString> EditionTest::CalculatedCommission(TForm& dialog) {
  Click(&dialog, "frmCommission.CalcCommission");
  QString commission, limitAfter;
  EXPECT_TRUE(WaitFor(
      [&] {
        commission = TextOf(&dialog, "frmCommission.lbCommission");
        limitAfter = TextOf(&dialog, "frmCommission.lbLimitAfter");
        return commission.front().isDigit() && limitAfter.front().isDigit();
      },
      30'000))
      << commission.toStdString() << " / " << limitAfter.toStdString();
  return {commission, limitAfter};
}

void EditionTest::EnableSession(const char* name, const simulator::Gateway& gateway) {
  TTEConnections& connections = Settings().Globals().Connections();
  TTESessionConfig& session = connections.Current().Session(name);
  session.Enabled = true;
  session.Bridge.SetHosts(QString::fromStdString(gateway.Host()));
  session.Bridge.SetServer("PRACTICE");
  dynamic_cast<TValidataConfig&>(session.Bridge.CryptoConfig()).Secure = false;
  connections.Flush();
}

QString EditionTest::CellText(TfrBaseBrowse* window, const char* key, const QString& value, const char* column) {
  QString text;
  static_cast<void>(WaitFor([&] {
    const TVynGridColumn* shownColumn = window->Grid->Columns().Find(column);
    const TVynView* view = window->GetGridView();
    for (int row = 0; shownColumn && view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString(key) != value) continue;
      text = window->Grid->GetCellText({shownColumn->Index(), row});
      window->SetFocused({0, row});
      return !text.isEmpty();
    }
    return false;
  }));
  return text;
}

bool EditionTest::RowMenuItemEnabled(TfrBaseBrowse* window, const QString& text) {
  const bool enabled = RowMenuItem(window, text)->isEnabled();
  Press(window->findChild<QMenu*>("RowMenu"), "Escape");
  return enabled;
}

void EditionTest::QueueTheSessionsEnd() {
  simulator::Gateway& gateway = Simulator.Trading();
  gateway.Inject(simulator::Fault::Stall(std::chrono::seconds(1)).On(simulator::Request::Transaction));
  gateway.Inject(simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::OpenTable));
  const int transactions = gateway.Count(simulator::Request::Transaction);
  Main->UlmarManager().Execute("USER_HEARTBEAT", {}, {Main.Get(), [](TKelmaJob&) {}});
  ASSERT_TRUE(gateway.WaitFor(simulator::Request::Transaction, transactions + 1));
  OrderRisk()->QueryCommission(rfNormal, false, TVynParams{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}, Main.Get(),
                               [](std::optional<double>) {});
}

}  // namespace test
