#include "tests/edition/support/SuppliedDesks.h"

#include <algorithm>

#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/grid/Grid.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/shell/Startup.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace test {

using namespace salvent;

void FirstDesk::SetUp() {
  EditionTest::SetUp();
  Settings().Globals().Language = std::get<0>(GetParam());
  ASSERT_TRUE(PutThePracticeFirmsRoleFile());
  ASSERT_TRUE(AllowApplicationStart(Options));
}

Drawing::Drawing(const TXmlNode& sheet) {
  for (const TXmlNode& window : sheet.Children()) {
    const TXmlNode position = window.Child("Position");
    windows.emplace_back(position.GetIntAttr("x"), position.GetIntAttr("y"), position.GetIntAttr("w"),
                         position.GetIntAttr("h"));
    size = size.expandedTo(QSize(windows.back().right() + 1, windows.back().bottom() + 1));
  }
}

DeskTiling::Opened DeskTiling::Open() {
  const RoleDesk& role = std::get<1>(GetParam());
  // The sheets of the request-for-stream and algo modules come with their sessions; the others are a role's desk.
  const std::string module = role.desk == std::string("RFS") ? "RFS" : role.desk == std::string("Algo") ? "ALGO" : "";
  const QString file = module.empty()    ? MainExecutablePath() + "Layouts/" + role.desk + ".xml"
                       : module == "RFS" ? SALVENT_SOURCE_ROOT "/resources/layouts/RFS_sheet_layout.xml"
                                         : SALVENT_SOURCE_ROOT "/resources/layouts/algo_sheet_layout.xml";
  Opened opened{LoadXmlFile(file).Child("Board").Child("Sheets").Child("Sheet")};
  if (!opened.node) return opened;
  const Drawing& drawing = opened.drawing.emplace(opened.node);
  if (!module.empty()) {
    TTEConnections& connections = Settings().Globals().Connections();
    TTESessionConfig& session = connections.Current().Session(QString::fromStdString(module));
    session.Enabled = true;
    session.Bridge.SetHosts(QString::fromStdString(module == "RFS" ? Simulator.Rfs().Host() : Simulator.Algo().Host()));
    session.Bridge.SetServer("PRACTICE");
    dynamic_cast<TValidataConfig&>(session.Bridge.CryptoConfig()).Secure = false;
    connections.Flush();
  }

  LogOn(role.user);

  TQRABoard* board = Main->MDIManager().GetActiveBoard();
  if (!board) return opened;
  const auto sheet = [&] {
    return opened.node.HasAttr("ID") ? board->FindLayer(opened.node.GetAttr("ID")) : board->Active();
  };
  const auto prepared = [](const TMDIFrame* frame) {
    const auto* browse = dynamic_cast<const TfrBaseBrowse*>(frame->Child());
    return !browse || browse->GetDataSet();
  };
  const auto ready = [&] {
    return sheet() > 0 && board->Item(sheet())->Count() == int(drawing.windows.size()) &&
           std::ranges::all_of(board->Item(sheet())->Frames(), prepared);
  };
  if (!WaitFor(ready, 20'000)) return opened;
  board->SetActive(sheet());
  opened.layer = board->Item(sheet());
  return opened;
}

std::string DeskTiling::ShowMainAt(QSize size, const QString& picture) {
  Main->showNormal();
  Main->resize(size);
  EXPECT_TRUE(WaitFor([&] { return Main->size() == size; })) << Main->width() << 'x' << Main->height();
  Settle();
  const QString named = QString("%1x%2").arg(size.width()).arg(size.height());
  Picture(Main.Get(), QString("%1.%2.%3").arg(picture, std::get<0>(GetParam()), named));
  return named.toStdString();
}

void DeskTiling::ShowMainFilling(const QScreen& screen) {
  Main->showNormal();
  Main->move(screen.availableGeometry().topLeft());
  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, screen); })) << screen.name().toStdString();
  Settle();
}

std::vector<std::tuple<const char*, RoleDesk>> SuppliedDesks() {
  std::vector<std::tuple<const char*, RoleDesk>> desks;
  for (const char* language : {"English", "Russian"}) {
    for (const RoleDesk& desk :
         {RoleDesk{simulator::kTrader, "RFS"}, RoleDesk{simulator::kTrader, "Algo"},
          RoleDesk{simulator::kTrader, "Trading"}, RoleDesk{simulator::kManager, "FirmManager"},
          RoleDesk{simulator::kFirmAdmin, "FirmAdmin"}, RoleDesk{simulator::kOperator, "TechAdmin"},
          RoleDesk{simulator::kClearer, "ClearAdmin"}})
      desks.emplace_back(language, desk);
  }
  return desks;
}

std::string DeskTestName(const testing::TestParamInfo<DeskTiling::ParamType>& test) {
  return std::string(std::get<0>(test.param)) + '_' + std::get<1>(test.param).desk;
}

QString OverWorkingAreas(const TMDILayer& layer) {
  QStringList over;
  for (const TMDIFrame* frame : layer.Frames()) {
    if (!frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    const QRect interior = frame->ClientRect().translated(frame->pos());
    for (const TMDIFrame* other : layer.Frames()) {
      if (other != frame && other->isVisible() && other->geometry().intersects(interior))
        over << other->UncountedCaption() + " over " + frame->UncountedCaption();
    }
  }
  return over.join('\n');
}

QString OutOfSheet(const TMDILayer& layer) {
  QStringList out;
  const QRect sheet = layer.SheetRect();
  for (const TMDIFrame* frame : layer.Frames()) {
    if (!frame->isVisible() || frame->Status() != TWindowState::wsNormal || sheet.contains(frame->geometry())) continue;
    out << QString("%1 at %2,%3 %4x%5 on %6x%7")
               .arg(frame->UncountedCaption())
               .arg(frame->x())
               .arg(frame->y())
               .arg(frame->width())
               .arg(frame->height())
               .arg(sheet.width())
               .arg(sheet.height());
  }
  return out.join('\n');
}

QString UncountedHeaders(const TMDILayer& layer) {
  QStringList uncounted;
  for (const TMDIFrame* frame : layer.Frames()) {
    if (!frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    const QString count = frame->Caption().mid(frame->UncountedCaption().size());
    if (!frame->ShownCaption().endsWith(count)) uncounted << frame->ShownCaption();
  }
  return uncounted.join('\n');
}

QString ShortTables(const TMDILayer& layer, int rows, const QString& code) {
  QStringList rowless;
  for (const TMDIFrame* frame : layer.Frames()) {
    const auto* browse = dynamic_cast<const TfrBaseBrowse*>(frame->Child());
    if (!browse || !frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    if (!code.isEmpty() && browse->LayoutCode() != code) continue;
    const TTavroGrid& grid = *browse->Grid;
    if (grid.viewport()->height() < grid.HeaderHeight() + rows * grid.DefaultRowHeight())
      rowless << QString("%1: %2 for a header of %3 and %4 rows of %5")
                     .arg(frame->UncountedCaption())
                     .arg(grid.viewport()->height())
                     .arg(grid.HeaderHeight())
                     .arg(rows)
                     .arg(grid.DefaultRowHeight());
  }
  return rowless.join('\n');
}

}  // namespace test
