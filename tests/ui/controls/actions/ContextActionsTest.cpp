#include <gmock/gmock.h>

#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "store/views/VynBookmarks.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/forms/DataModule.h"

namespace salvent {
namespace {

/// A table window without a window.
struct Browser : IVynBrowser {
  PVynContext GetContext() const override { return context; }
  void SetContext(const PVynContext& value) override {
    context = value;
    link.SetView(GetBrowseContext()->GetTable()->GetDefaultView());
  }
  void CopyToClipboard(bool) override {}
  void CopyParams(TVynParams&) override {}
  void FillParams(TVynParams& params) override { FillParamsFromRecord(params, GetCurrent()); }
  std::int64_t GetMethods() const override { return 0b0110; }
  QString LayoutCode() const override { return {}; }
  IVynBrowseContext* GetBrowseContext() const override { return dynamic_cast<IVynBrowseContext*>(context.get()); }
  TVynRecord* GetCurrent() const override { return row < 0 ? nullptr : link.View()->Records()[row]; }
  TVynView* GetDataSet() const override { return link.View(); }
  TVynView* GetGridView() const override { return link.View(); }
  bool CanFilter(const TVynColumn*) const override { return false; }
  QPoint GetFocused() const override { return {0, row}; }
  void SetFocused(QPoint cell) override { row = cell.y(); }
  TVynGridBookmarks* GetSelection() const override { return &marks; }

  PVynContext context;
  TVynViewLink link;
  mutable TVynGridBookmarks marks{link};
  int row = 0;
};

struct Host : TDataModule, TActionList, IVynHandler {
  Host() : TActionList(static_cast<TComponentOwner&>(*this)) {}
  using TActionList::Browse, TActionList::Enabler, TActionList::Multi, TActionList::Simple, TActionList::Transact;

  void Prepare(const PVynContext& context) override {
    if (display) display->FillParams(context->GetParams());
  }
  void Execute(const PVynContext& context) override { executed = context; }
  IVynDisplay* GetActiveDisplay() const override { return display; }

  IVynDisplay* display = nullptr;
  PVynContext executed;
};

struct ContextActions : test::WindowTest {
  ContextActions() {
    browser.SetContext(orders->CreateContext());
    host.display = &browser;
  }

  static bool Enabled(TAction* action) {
    action->Update();
    return action->isEnabled();
  }

  TVynStore store{"TE"};
  TestTable table{store, "ORDERS", "ORDERNO key, STATUS", {{1, "O"}, {2, "O"}, {3, "M"}}};
  Host host;
  TVynBrowseAction* orders = host.Browse("Orders", {.caption = "My &Orders..."}, {.table = "ORDERS"});
  Browser browser;
};

TEST_F(ContextActions, HandTheirFilledContextToTheHandler) {
  auto* withdraw = host.Transact("Withdraw", {.params = {{"ORDERNO", "%ORDERNO"}}}, {.transaction = "WD_ORDER"});
  browser.row = 1;
  withdraw->trigger();
  EXPECT_EQ(dynamic_cast<IVynExecuteContext&>(*host.executed).GetTransaction(), "WD_ORDER");
  EXPECT_EQ(host.executed->GetParams().Get("ORDERNO").ToInt(), 2);
  EXPECT_EQ(withdraw->Params.Get("ORDERNO").ToString(), "%ORDERNO");

  host.executed.reset();
  QStringList steps;
  withdraw->OnPrepare = [&](const PVynContext& context) { steps << context->GetParams().Get("ORDERNO").ToString(); };
  withdraw->OnExecute = [&](const PVynContext&) { steps << "executed"; };
  withdraw->Execute();
  withdraw->setEnabled(false);
  EXPECT_FALSE(withdraw->Execute());
  EXPECT_THAT(steps, testing::ElementsAre("2", "executed"));
  EXPECT_EQ(host.executed, nullptr);
}

TEST_F(ContextActions, ABrowseContextOutlivesItsTableAndItsAction) {
  EXPECT_EQ(browser.context->GetCaption(), "My Orders");
  EXPECT_EQ(browser.GetBrowseContext()->GetOrder(), "ORDERNO");
  EXPECT_TRUE(MatchBrowser(&browser, {orders}));

  store.Reset();
  EXPECT_EQ(browser.GetBrowseContext()->GetTable(), nullptr);
  EXPECT_ANY_THROW(orders->CreateContext());
  orders->Options += boLateBinding;
  EXPECT_TRUE(EqualContext(*orders->CreateContext(), *browser.context));

  delete orders;
  EXPECT_EQ(SourceOf(&browser), "Orders");
}

TEST_F(ContextActions, AnEnablerGoesByTheWindowAndItsMarkedRecords) {
  const auto action = [&](const TEnablerInfo& rule) {
    return host.Simple("A", {.activator = host.Enabler("E", {rule})});
  };
  TAction* single = action({.sources = {"ORDERS"}, .options = aoSingleRecord});
  TAction* active = action({.sources = {"Orders"}, .options = aoMultiRecords, .filters = {{"STATUS", "O"}}});
  const struct {
    int row;
    std::vector<int> marked;
    bool single, active;
  } cases[] = {{-1, {}, false, false}, {0, {}, true, true},      {2, {}, true, false},     {0, {0}, true, true},
               {0, {1}, false, false}, {0, {0, 1}, false, true}, {0, {0, 2}, false, false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    browser.row = test.row;
    browser.marks.Clear();
    for (const int row : test.marked) browser.marks.Append(row);
    EXPECT_EQ(Enabled(single), test.single);
    EXPECT_EQ(Enabled(active), test.active);
  }

  EXPECT_FALSE(Enabled(action({.sources = {"Trades"}})));
  EXPECT_FALSE(Enabled(action({.sources = {"Orders"}, .methods = 0b1001})));
  EXPECT_TRUE(Enabled(action({.sources = {"Orders"}, .methods = 0b0011})));
  host.display = nullptr;
  EXPECT_FALSE(Enabled(single));
  EXPECT_TRUE(Enabled(action({})));
}

TEST_F(ContextActions, AMultiActionStandsForTheFirstUsableOne) {
  auto* first = host.Transact("First", {.caption = "First"}, {});
  auto* second = host.Transact("Second", {.caption = "Second"}, {});
  TVynMultiAction* multi = host.Multi("Multi", {}, {.items = {first, nullptr, second}, .defaultAction = second});

  first->setEnabled(false);
  EXPECT_TRUE(multi->Execute());
  EXPECT_EQ(host.executed->GetSource(), "Second");

  second->setEnabled(false);
  EXPECT_FALSE(multi->Execute());
  EXPECT_EQ(multi->text(), "Second");
  delete second;
  EXPECT_FALSE(Enabled(multi));
  EXPECT_EQ(multi->ActiveAction(), first);
}

TEST_F(ContextActions, TheStylerLendsTheGridItsActionsHandlers) {
  constexpr QRgb Matched = 0xFF123456;
  orders->Colors().Add({.name = "Matched", .back = Matched});
  orders->OnFormat = [](const TVynCell& cell) {
    if (cell.Record()->AsChar("STATUS") == u'M') cell.ApplyColors("Matched");
  };
  orders->OnGetText = [](TVynGridColumn*, TVynRecord*, QString& text) { text.prepend(u'#'); };
  TVynGrid grid;
  grid.resize(300, 200);
  grid.SetView(table.View());
  const auto showsMatched = [&] {
    const QImage picture = grid.grab().toImage();
    for (int y = 0; y < picture.height(); ++y) {
      if (picture.pixel(40, y) == Matched) return true;
    }
    return false;
  };

  PVynContext context = orders->CreateContext();
  dynamic_cast<IVynStyledContext&>(*context).GetStyler().SetTarget(&grid);
  EXPECT_TRUE(showsMatched());
  EXPECT_EQ(grid.GetCellText({0, 0}), "#1");

  context.reset();
  EXPECT_FALSE(showsMatched());
  EXPECT_EQ(grid.GetCellText({0, 0}), "1");
}

}  // namespace
}  // namespace salvent
