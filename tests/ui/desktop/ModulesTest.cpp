#include <QCoreApplication>
#include <QEvent>
#include <QSet>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "tests/ui/desktop/DesktopFixture.h"

namespace salvent {
namespace {

using namespace test;
using testing::ElementsAre;
using ActionModule = DesktopFixture;
using Relations = DesktopFixture;

QString TextOf(const TVynParams& params) {
  QStringList items;
  for (const TVynParam& param : params) items.append(param.Name() + u'=' + VarToStr(param.Value()));
  return items.join(u' ');
}

TEST_F(ActionModule, RunsItsActionsThroughTheMainWindow) {
  shell->GlobalParams.Put("USERID", "U1");
  EXPECT_EQ(module->ModuleID(), "Sample");
  EXPECT_FALSE(module->SetLimit->Execute());

  Press(shell, "F9");
  EXPECT_THAT(Sheets(), ElementsAre("Default: Limits"));
  EXPECT_TRUE(module->SetLimit->Execute());
  EXPECT_EQ(TextOf(shell->Sent.at(0).params), "USERID=U1");

  shell->Online = false;
  EXPECT_FALSE(module->SetLimit->Execute());
}

TEST_F(ActionModule, IsOnTheBusWhileItLives) {
  TBroardcastManager& bus = shell->BroadcastManager();
  EXPECT_EQ(bus.FindContextAction(shell, "LIMITS"), module->Limits);
  EXPECT_EQ(bus.FindAction(shell, "SheetsToolbar"), nullptr);
  // Looked up many at once, the actions are those found one by one.
  const auto byName = bus.ActionsByName(shell);
  EXPECT_EQ(byName.at("limits"), bus.FindAction(shell, "Limits"));
  EXPECT_FALSE(byName.contains("SheetsToolbar"));
  EXPECT_EQ(bus.ActionLists().size(), 2);

  Free(module);
  EXPECT_EQ(bus.FindContextAction(shell, "Limits"), nullptr);
  EXPECT_EQ(bus.ActionLists().size(), 1);
}

TEST_F(ActionModule, BringsItsDefaultSheetOnce) {
  ASSERT_EQ(board.Active(), 1);
  module->LoadDefaultLayoutSheet({}, {}, false);
  module->LoadDefaultLayoutSheet({}, {}, false);
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "Sample: Limits"));
  // Brought by itself, the sheet leaves the user on the one in front.
  EXPECT_EQ(board.Active(), 1);

  board.SetActive(2);
  OpenAnother(orders);
  Modals.Answer(mrNo);
  module->LoadDefaultLayoutSheet({}, {}, true);
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "Sample: Limits, Orders"));
  board.SetActive(1);
  module->UpdateDefaultLayoutSheet({});
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "Sample: Limits"));
  EXPECT_EQ(board.Active(), 1);

  module->DeleteDefaultLayoutSheet({}, {}, true);
  module->LoadDefaultLayoutSheet({}, {}, false);
  EXPECT_THAT(Sheets(), ElementsAre("Default: "));
  module->LoadDefaultLayoutSheet({}, {}, true);
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "Sample: Limits"));

  Modals.Answer(mrClose);
  module->LoadDefaultLayoutSheet("Absent", {}, true);
  EXPECT_EQ(Modals.LastText(), "There is no default layout for the “Sample” module");
}

/// The widgets that have been shown since it was made.
class ShownWidgets final : public QObject {
public:
  ShownWidgets() { qApp->installEventFilter(this); }
  ~ShownWidgets() override { qApp->removeEventFilter(this); }
  Q_DISABLE_COPY_MOVE(ShownWidgets)

  bool Has(const QObject* widget) const { return fShown.contains(widget); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) fShown.insert(watched);
    return false;
  }

private:
  QSet<const QObject*> fShown;
};

TEST_F(ActionModule, BringsItsSheetBehindWithoutShowingItsWindowsOnTheWay) {
  const ShownWidgets shown;
  module->LoadDefaultLayoutSheet({}, {}, false);
  ASSERT_THAT(Sheets(), ElementsAre("Default: ", "Sample: Limits"));
  const TMDIFrame* limits = board.Item(2)->Item(0);
  EXPECT_EQ(board.Active(), 1);
  EXPECT_FALSE(shown.Has(limits));

  board.SetActive(2);
  EXPECT_TRUE(shown.Has(limits));
}

TEST_F(ActionModule, NamesItsDefaultSheetInTheChosenLanguage) {
  Translator().Replace("SuppliedSheets", "Sample", "Образец");
  module->LoadDefaultLayoutSheet({}, {}, false);
  Translator().Delete("SuppliedSheets", "Sample");
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "Образец: Limits"));
}

TEST_F(ActionModule, MovesItsOwnImagesBehindThoseOfTheMainWindow) {
  const int before = Images().Count();
  module->SetLimit->SetImageIndex(501);
  module->Limits->SetImageIndex(imgDelete);
  TImageList own;
  own.Add(LoadIcon("add"));
  own.Add(LoadIcon("add"));

  module->MergeActionImages(own, 500);

  EXPECT_EQ(Images().Count(), before + 2);
  EXPECT_EQ(module->SetLimit->ImageIndex(), before + 1);
  EXPECT_EQ(module->Limits->ImageIndex(), imgDelete);
}

TEST_F(Relations, ImplicitDetailsFollowTheMastersFilter) {
  TMasterPeer& firms = shell->RelationsManager().RegisterMaster(module->Limits, "FIRMID");
  TDetailPeer& detail = firms.Add(orders, "CPFIRMID", rkImplicit);
  EXPECT_THROW(firms.Add(orders, "FIRMID", rkImplicit), EStringListError);
  const TfrSample* early = OpenAnother(orders);
  firms.Filter().Batch([&] {
    firms.Filter().Params().Put("FIRMID", "F1");
    firms.Filter().SetActive(true);
  });
  TfrSample* late = OpenAnother(orders);
  EXPECT_EQ(TextOf(early->Links), "CPFIRMID=F1");
  EXPECT_EQ(TextOf(late->Links), "CPFIRMID=F1");
  EXPECT_EQ(TextOf(OpenAnother(trades)->Links), "");

  Free(late);
  detail.SetFields({"OWNER"});
  EXPECT_EQ(TextOf(early->Links), "OWNER=F1");
  detail.Fakers().Put("STATUS", "A");
  firms.Filter().SetActive(false);
  EXPECT_EQ(TextOf(early->Links), "STATUS=A");
  firms.Filter().SetActive(true);
  EXPECT_EQ(TextOf(early->Links), "OWNER=F1");
}

TEST_F(Relations, ADroppedRowRetargetsOneExplicitDetail) {
  TRelationsManager& relations = shell->RelationsManager();
  TDetailPeer& detail =
      relations.RegisterRelation(module->Limits, "BOARD,CODE", orders, "SECBOARD,SECCODE", rkExplicit);
  relations.RegisterRelation(module->Limits, "BOARD,CODE", trades, "B,C", rkExplicit);
  orders->Params = {{"SECBOARD", "X"}, {"SECCODE", "USD"}, {"DEPTH", 5}};
  TfrSample* target = OpenAnother(orders);
  const TfrSample* other = OpenAnother(orders);

  TVynFilter row;
  row.SetParams({{"BOARD", "Y"}, {"CODE", "EUR"}});
  detail.Update(uoForce, row, target);
  EXPECT_EQ(TextOf(target->GetContext()->GetParams()), "SECBOARD=Y SECCODE=EUR DEPTH=5");
  EXPECT_EQ(TextOf(other->GetContext()->GetParams()), "SECBOARD=X SECCODE=USD DEPTH=5");

  trades->Table = "TRADES";
  TVynParams params = orders->Params;
  relations.MapLinkedParams(*other->GetContext(), *store.Tables().Add("Trades"), params);
  EXPECT_EQ(TextOf(params), "C=USD B=X");
}

}  // namespace
}  // namespace salvent
