#include <gmock/gmock.h>

#include "tests/settings/support/SettingsTest.h"

namespace salvent {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

struct Action : QObject {
  explicit Action(const QString& name, QObject* owner = nullptr) : QObject(owner) { setObjectName(name); }
};

struct ContextAction : Action, IContextAction {
  using Action::Action;
  TVynMarketType Market() const override { return market; }
  void SetMarket(TVynMarketType value) override { market = value; }
  std::int64_t OrderMethods() const override { return 0x6; }

  TVynMarketType market = mktCurrency;
};

struct MultiAction : QObject, IMultiAction {
  QObjectList ItemActions() const override { return items; }

  QObjectList items;
};

struct TradersOnlyModule : QObject, IExtAccessManager {
  bool ActionAccessible(const QObject&, const QString& role) override { return role == "Trader"; }
};

struct Access : SettingsTest {
  bool May(const QString& role, const QString& name) const {
    const Action action(name);
    return access.Accessible(&action, role);
  }

  TAccessManager& access = AccessManager();
};

TEST_F(Access, DerivesTheRoleFromWhatTheEngineReports) {
  const std::tuple<std::uint32_t, std::uint32_t, const char*, const char*> cases[] = {
      {0x1, 0x1, "", "Trader"},
      {0x3, 0x1, "NoSuchRole", "FirmManager"},
      {0x8000003, 0x1, "", "FirmAdmin"},
      {0x80001, 0x1, "", "GroupManager"},
      {0x1, 0x1, "usersanc", "UserTrdAcc"},
      {0x1, 0x100, "", "Investor"},
      {0x8000, 0, "", "TechAdmin"},
      {0x1200, 0, "", "Davuzi"},
      {0x1100, 0, "", "RiskAdmin"},
      {0x10001000, 0, "", "TreasurAdmin"},
      {0x801000, 0, "", "ClearAdmin"},
      {0x800000, 0, "", "ClearWatch"},
      {0x800001, 0x80, "", "Trader"},
      {0x4200, 0x80, "", "CentralBank"},
      {0x2240, 0, "", "RegDavuzi"},
      {0x8, 0, "", "ClearManager"},
      {0x22C0, 0, "", ""},
      {0x2000, 0, "", ""},
      {0, 0, "", ""},
  };
  for (const auto& [userType, firmType, rawRole, expected] : cases) {
    access.SetupUserRole(userType, firmType, rawRole);
    EXPECT_EQ(access.UserRoleSafe(), expected) << std::hex << userType;
  }
  EXPECT_THROW(access.UserRole(), EAccessError);
  EXPECT_EQ(access.UserRole(0x22C0, 0, ""), "RegBridge");
  EXPECT_EQ(access.FirmKind(0x81), fkCentralBank);
}

TEST_F(Access, ARoleHasTheRightsOfItsTarget) {
  access.SetupUserRole(0, 0, "RiskAdmin");
  EXPECT_TRUE(access.AmI("clearadmin"));
  EXPECT_TRUE(access.MemberOf("Operators"));
  EXPECT_TRUE(May("RiskAdmin", "LiqNetting"));
  EXPECT_THROW(access.MemberOf("Nobody"), EAccessError);
  EXPECT_THROW(access.OverrideUserRole("Nobody"), EAccessError);

  access.LoadFromXML(ParseXml(R"(<RolePerms><Roles><Role Id="A"/><Role Id="B" Target="A"/></Roles><Groups/>
      <Actions><Action Id="X"><Role Id="A"/><Role Id="-B"/></Action></Actions></RolePerms>)"));
  EXPECT_TRUE(May("A", "x"));
  EXPECT_FALSE(May("B", "x"));
}

TEST_F(Access, TheShippedFileGivesTradersNoAdministration) {
  for (const TXmlNode& action : LoadXmlFile(UserRolesResource).Child("Actions").Children()) {
    const QString name = action.GetAttr("Id");
    if (!name.startsWith("Admin")) continue;
    for (const QString& role : *access.RoleFile().FindGroup("Traders"))
      EXPECT_FALSE(May(role, name)) << qPrintable(name);
  }
  EXPECT_TRUE(May("Trader", "OrderBuy"));
  EXPECT_FALSE(May("Investor", "OrderBuy"));
}

TEST_F(Access, TheOwnerDecidesOnUnlistedActions) {
  TradersOnlyModule module;
  const Action unlisted("Unlisted", &module), listed("Secs", &module);

  EXPECT_TRUE(May("Investor", "Unlisted"));
  EXPECT_FALSE(access.Accessible(&unlisted, "Investor"));
  EXPECT_TRUE(access.Accessible(&listed, "Investor"));
}

TEST_F(Access, ContextActionsNeedTheirMarketAndOrderMethod) {
  access.SetupUserRole(0, 0, "Trader");
  ContextAction action("OrderBuy");
  MultiAction multi;
  multi.items = {nullptr, &action};

  EXPECT_FALSE(access.Accessible(&action, mktFO, -1));
  EXPECT_FALSE(access.Accessible(&action, mktCurrency, 0x1));
  for (const bool enabled : {false, false, true}) {
    access.UpdateAccessible(&action, enabled);
    EXPECT_EQ(access.Accessible(&multi, mktCurrency, 0x2), enabled);
  }
}

TEST_F(Access, RefusesAFaultyRoleFile) {
  const std::pair<QString, const char*> cases[] = {
      {"<Groups><Group Id='G'/></Groups><Actions/>", "Empty group \"G\""},
      {"<Groups><Group Id='G'><Role Id='Z'/></Group></Groups><Actions/>", "Group \"G\": role \"Z\" not found"},
      {"<Groups/><Actions><Action Id='X'/></Actions>", "Empty action perms \"X\""},
      {"<Groups/><Actions><Action Id='X'><Role Id='-Z'/></Action></Actions>", "Action \"X\": role \"-Z\" not found"},
  };
  for (const auto& [sections, message] : cases) {
    const TXmlNode file = ParseXml("<RolePerms><Roles><Role Id='A'/></Roles>" + sections + "</RolePerms>");
    EXPECT_THAT([&] { access.LoadFromXML(file); }, ThrowsMessage<EAccessError>(StrEq(message)));
  }
}

}  // namespace
}  // namespace salvent
