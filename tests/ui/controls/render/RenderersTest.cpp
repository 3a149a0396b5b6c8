#include <QPainter>

#include <gtest/gtest.h>

#include "foundation/utils/MoneyFormat.h"
#include "store/VynData.h"
#include "store/criteria/ParamsXml.h"
#include "tests/store/support/TestTable.h"
#include "ui/controls/render/ColorOps.h"
#include "ui/controls/render/Formatters.h"
#include "ui/controls/render/NumberRenderers.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/controls/render/StatusRenderers.h"
#include "ui/controls/values/TrdAccCalculator.h"

namespace salvent {
namespace {

/// A white cell, formatted and rendered.
struct Cell {
  Cell(IVynRender&& renderer, const TVynRecord* row, const QString& column, int width = 120)
      : picture(width, 18, QImage::Format_ARGB32), rect(picture.rect()) {
    picture.fill(Qt::white);
    QPainter painter(&picture);
    TCellCanvas canvas{painter, 0xFFFFFFFF, 0xFF000000};
    renderer.Format(canvas, row->Table()->Columns().GetName(column), row, rect);
    renderer.Render(canvas, row->Table()->Columns().GetName(column), row, rect);
    textColor = canvas.Stroke;
  }

  bool IsBlank() const { return picture.allGray() && picture.pixel(0, 0) == 0xFFFFFFFF && rect == picture.rect(); }

  QImage picture;
  QRect rect;
  QRgb textColor;
};

TEST(Renderers, ColourAChangeAndPointItsWay) {
  TestTable prices("ID key, LAST, DELTA double", {{1, 90, 0.0}, {2, 90, -0.5}});
  EXPECT_EQ(Cell(TPlusMinusRenderer(), prices.Row(1), "DELTA").textColor, 0xFF000000);
  EXPECT_EQ(Cell(TPlusMinusRenderer(), prices.Row(2), "DELTA").textColor, 0xFFDF0029);
  EXPECT_EQ(Emphasize(0xFF303030, 0xFF006600), 0xFF36D014);

  TVynColumn* delta = prices.Column("DELTA");
  EXPECT_TRUE(Cell(TPriceUpDownRenderer(delta), prices.Row(1), "LAST").IsBlank());
  EXPECT_FALSE(Cell(TPriceUpDownRenderer(delta), prices.Row(2), "LAST").picture.allGray());
  EXPECT_TRUE(Cell(TPriceUpDownRenderer(delta), prices.Row(2), "LAST", 24).IsBlank());
}

TEST(Renderers, DrawTheBalanceAsAShareOfTheWholeOrder) {
  TestTable orders("ID key, BALANCE, QUANTITY, HIDDEN", {{1, 1, 1, 2}, {2, 0, 3, 0}, {3, 4, 3, 0}});
  const auto draw = [&](int id) {
    return Cell(TBalanceRenderer(orders.get(), orders.Column("QUANTITY"), true), orders.Row(id), "BALANCE");
  };
  EXPECT_EQ(draw(1).picture.pixel(39, 0), 0xFFCCCCCC);
  EXPECT_EQ(draw(1).picture.pixel(40, 0), 0xFFFFFFFF);
  EXPECT_TRUE(draw(2).IsBlank());
  EXPECT_TRUE(draw(3).IsBlank());
}

TEST(Renderers, ChooseImagesByTheKey) {
  TestTable statuses("ID key", {{"B"}, {"C"}, {"Z"}});
  const TVynColumn* key = statuses.Column("ID");
  EXPECT_EQ(TCharMapImageRenderer("ACF", 20).GetImageIndex(key, statuses.Row("C")), 21);
  EXPECT_EQ(TCharMapImageRenderer("ACF", 20).GetImageIndex(key, statuses.Row("B")), -1);
  EXPECT_EQ(TOrderStatusRenderer().GetImageIndex(key, statuses.Row("B")), 4);
  // Without an image the text still lines up with the others.
  EXPECT_EQ(Cell(TOrderStatusRenderer(), statuses.Row("Z"), "ID").rect.left(), 20);

  TestTable securities("SECBOARD key, SECCODE key, SYS_CHECKMARK", {{"X", "USD", "A"}, {"X", "EUR", " "}});
  TestTable orders("ID key, SECBOARD, SECCODE", {{1, "X", "USD"}, {2, "X", "EUR"}});
  const auto draw = [&](int id) {
    return Cell(TSecCodeRenderer(orders.get(), orders.Column("SECBOARD"), orders.Column("SECCODE"), securities.get()),
                orders.Row(id), "SECCODE");
  };
  EXPECT_EQ(draw(1).rect.width(), 100);
  EXPECT_TRUE(draw(2).IsBlank());
}

TEST(Formatters, WriteNumbersAndOneLineTexts) {
  EXPECT_EQ(FormatDouble(1234.5, 0), "1,235");
  EXPECT_EQ(FormatDouble(-2.5, 0), "-3");
  EXPECT_EQ(FormatDouble(1.5e20, 2), "1.50000000000E+20");
  EXPECT_EQ(FormatMoney(Currency::FromDouble(1000.125), 2), "1,000.13");

  TestTable log("NAME key", {{"ORDER"}});
  TTranslogFormatter formatter(log.Column("NAME"), [](const QString& name, const TVynParams& params) {
    return name + "\t  " + VarToStr(params.Get("PRICE"));
  });
  EXPECT_EQ(formatter.Format(nullptr, log.Row("ORDER"), ParamsToStr({{"PRICE", 90}})), "ORDER 90");
  EXPECT_EQ(formatter.Format(nullptr, log.Row("ORDER"), "<cut\r\noff"), "<cut off");
}

TEST(Formatters, WriteAnAssetsPriceInTheAssetsDecimalsWithEveryDigitThatItHas) {
  TestTable assets("ASSET key, DECIMALS int", {{"USD", 4}, {"JPY", 4}, {"OFZ1", Variant(Null)}});
  TestTable bands("NUM key, ASSET char 4, RTL_RUB fixed", {{1, "USD", TFixed(87'875'000, 6)},
                                                           {2, "JPY", TFixed(582'350, 6)},
                                                           {3, "USD", TFixed(1'234'567'890'000, 6)},
                                                           {4, "OFZ1", TFixed(985'500'000, 6)},
                                                           {5, "GLD", TFixed(6'200'500'000, 6)}});
  TAssetPriceFormatter formatter(bands.Column("ASSET"), assets.get());
  const struct {
    int row;
    const char* shown;
  } cases[] = {{1, "87.8750"}, {2, "0.58235"}, {3, "1,234,567.8900"}, {4, "985.500000"}, {5, "6,200.500000"}};
  for (const auto& [row, shown] : cases) {
    const TVynRecord* band = bands.Row(row);
    EXPECT_EQ(formatter.Format(bands.Column("RTL_RUB"), band, band->GetDataN("RTL_RUB")), shown) << row;
  }
}

TEST(Highlighting, EndsOnTheFifthTickAfterTheLastChange) {
  TShaderManager shader;
  TestTable prices("ID key", {{1}, {2}, {3}});
  const auto tick = [&](int count) {
    while (count-- > 0) shader.HandleTimer();
  };
  for (const int id : {1, 2, 3}) shader.Highlight(prices.Row(id));
  tick(1);
  shader.Highlight(prices.Row(2));
  prices.Row(3)->Delete();
  tick(4);
  EXPECT_FALSE(prices.Row(1)->RowFlags().Has(rfHighlight));
  EXPECT_TRUE(prices.Row(2)->RowFlags().Has(rfHighlight));

  prices->Clear();
  tick(1);
  shader.Highlight(prices->Insert({4}));
}

TEST(AccountCalculator, FindsTheClearingBankAccountOfASubAccount) {
  TestTable banks("BANKACCID key, CLEARINGBANKACCID", {{"B2", "CB"}});
  TestTable accounts(
      "TRDACCID key, FIRMID, CLEARINGTRDACCID, CLEARINGFIRMID, BANKACCID, CLEARINGBANKACCID text, "
      "FIRSTLEVEL char 1",
      {{"T1", "F", "T1", "F", "B1"}, {"T2", "F", "T1", "F", "B2"}, {"T3", "F", "T3", "G", "B3"}});
  TTrdAccCalculator calculator;
  calculator.Initialize(*accounts, banks.get());
  QStringList results;
  for (TVynRecord* row : accounts->Records()) {
    row->Modify([&] { calculator.Calculate(row); });
    results << row->AsString("FIRSTLEVEL") + row->AsString("CLEARINGBANKACCID");
  }
  EXPECT_EQ(results, QStringList({"YB1", "NCB", "N"}));
}

}  // namespace
}  // namespace salvent
