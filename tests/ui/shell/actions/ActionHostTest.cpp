#include <gmock/gmock.h>

#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/actions/ActionHost.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class ActionHost : public ShellTest {
protected:
  ActionHost() { Start(); }

  /// The value that the host gives a parameter declared with these entries; Null when it drops the parameter.
  Variant Merged(std::vector<Variant> entries) {
    TVynParams params = MakeParams({{.name = "P", .items = std::move(entries)}});
    Main->Module<TActionHost>().MergeParams(params, {{"USERID", "ANNA"}});
    return params.Get("P");
  }
};

TEST_F(ActionHost, GivesAParameterItsFirstEntryThatResolves) {
  EXPECT_EQ(VarToStr(Merged({"%SECBOARD", "%%NOTHING", "%%USERID", "last"})), "ANNA");
  EXPECT_EQ(VarToStr(Merged({"%SECBOARD", "literal"})), "literal");
  EXPECT_TRUE(Merged({"%SECBOARD", "%FIRMID"}).IsNull());

  Main->FirmFilter().SetValue("NRTH");
  Main->FirmFilter().SetEnabled(true);
  EXPECT_EQ(VarToStr(Merged({"%SECBOARD", "%firmid"})), "NRTH");

  const TCurtainScope loading(Main->MDIManager(), mdiLoading);
  EXPECT_EQ(VarToStr(Merged({"%SECBOARD", "literal"})), "%SECBOARD");
}

TEST_F(ActionHost, OpensNothingForAKindOfWindowThatItLacks) {
  TVynChartAction chart(Main.Get(), {});

  Main->Execute(chart.CreateContext());

  EXPECT_THAT(Main->MDIManager().Children(), IsEmpty());
}

}  // namespace
}  // namespace salvent
