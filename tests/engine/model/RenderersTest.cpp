#include <gtest/gtest.h>

#include "store/render/VynInterfaces.h"
#include "tests/engine/support/PracticeInterface.h"
#include "tests/platform/support/Values.h"
#include "tests/settings/support/ScopedSettings.h"

namespace salvent {
namespace {

/// Stands in for the grids: a renderer is only a text that says how it was made.
class Renderers : public testing::Test, IVynRendererFactory {
protected:
  static constexpr const char* Registered[] = {"PlusMinus", "Quantity", "EntryStatus", "BuySell", "OPVLocation"};

  Renderers() {
    for (const char* name : Registered) RegisterVynInterface(name, {Make(name)});
  }
  ~Renderers() override {
    for (const char* name : Registered) RegisterVynInterface(name, {});
    InstallRendererFactory(fReplaced);
  }

  static QString RendererOf(const TVynTable* table, const char* column) {
    const auto text = std::reinterpret_pointer_cast<QString>(table->Columns().GetName(column)->Renderer());
    return text ? *text : QString();
  }

private:
  static std::shared_ptr<IVynRender> Make(const QString& text) {
    return std::reinterpret_pointer_cast<IVynRender>(std::make_shared<QString>(text));
  }
  std::shared_ptr<IVynRender> CreateBalanceRenderer(TVynTable*, TVynColumn* total, bool) override {
    return Make("Balance of " + total->Name());
  }
  std::shared_ptr<IVynRender> CreatePriceUpDownRenderer(TVynColumn* delta) override {
    return Make("Arrow by " + delta->Name());
  }
  std::shared_ptr<IVynRender> CreateSecCodeRenderer(TVynTable*, TVynColumn*, TVynColumn* code, TGetSecuritiesEvent,
                                                    TGetBoardMarketTypeEvent) override {
    return Make(code ? "Mark by " + code->Name() : QString());
  }

  IVynRendererFactory* const fReplaced = InstallRendererFactory(this);
};

TEST_F(Renderers, AreGivenToTheColumnsThatNameThem) {
  const ScopedSettings settings;
  PracticeInterface market;
  EXPECT_EQ(RendererOf(market.Table("SECURITIES"), "LAST"), "Arrow by LASTCHANGE");
  EXPECT_EQ(RendererOf(market.Table("SECURITIES"), "LASTCHANGE"), "PlusMinus");
  EXPECT_EQ(RendererOf(market.Table("ORDERS"), "SECCODE.TEXT"), "Mark by SECCODE");
  EXPECT_EQ(RendererOf(market.Table("ORDERS"), "BUYSELL.TEXT"), "BuySell");
  EXPECT_EQ(RendererOf(market.Table("ORDERS"), "BALANCE"), "Balance of QUANTITY");

  market->HideNotAdminRenderers();
  EXPECT_EQ(RendererOf(market.Table("ORDERS"), "BALANCE"), "");
}

TEST_F(Renderers, MustExist) {
  const QString overlay =
      "<ModifyTables><Table Name='T'><Field Name='A' Renderer='PriceUpDown'/></Table></ModifyTables>";
  EXPECT_EQ(ErrorOf([&] { TestInterface(TestStructure().Table("T", "A int 1"), overlay); }),
            "EQELError: VynRenderer 'PriceUpDown' not found");
}

}  // namespace
}  // namespace salvent
