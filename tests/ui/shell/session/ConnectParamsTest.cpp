#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/session/Connecting.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class ConnectParams : public ShellTest {
protected:
  ConnectParams() { Start(); }

  TConnecting& Connecting() const { return Main->Module<TConnecting>(); }
  TTEConnection& Profile() const { return Settings().Globals().Connections().Current(); }

  /// Makes the program's settings file hold these lines.
  void WriteSettings(const QByteArray& lines) {
    const QString file = QString::fromStdString(NewFolder()) + "/salvent.ini";
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(lines);
    Connecting().SettingsFileName = file;
  }

  QStringList Build(const QString& user = "TRADER", const QString& password = "trader") {
    return Connecting().ConnectParams(Profile(), user, password);
  }

  static QStringList Names(const QStringList& params) {
    QStringList names;
    for (const QString& line : params) names << NameOf(line);
    return names;
  }
};

TEST_F(ConnectParams, ComeInTheirOrderWithoutASettingsFile) {
  Connecting().SettingsFileName = "/nonexistent/salvent.ini";
  Profile().Kind = dllLocal;
  Profile().Ulmar.KAVR.SetBroadcast({});

  const QStringList local = Build();
  EXPECT_THAT(Names(local).mid(0, 7),
              ElementsAre("Accept", "PacketSize", "Transport", "JumboSize", "Interface", "Logging", "LogFolder"));
  EXPECT_EQ(GetValue(local, "Accept"), "NewStructure,AutoUpdate,CompactTraffic");
  EXPECT_EQ(GetValue(local, "PacketSize"), "60000");
  EXPECT_EQ(GetValue(local, "Interface"), "IFC_Trade9");
  EXPECT_EQ(GetValue(local, "Logging"), "0,0");
  EXPECT_FALSE(HasParam(local, "Broadcast"));
  EXPECT_TRUE(GetValue(local, "CacheFolder").endsWith("/IfaceCache"));

  Profile().Kind = dllBridge;
  const QStringList bridge = Build({}, {});
  EXPECT_THAT(Names(bridge).mid(Names(bridge).indexOf("Host")),
              ElementsAre("Host", "Server", "Encrypt", "Timeout", "UserId", "Password", "Feedback", "Language"));
  EXPECT_TRUE(HasParam(bridge, "UserId") && GetValue(bridge, "UserId").isEmpty());
  EXPECT_TRUE(GetValue(bridge, "Feedback").endsWith(" x64"));
}

TEST_F(ConnectParams, KeepWhatTheSettingsFileSetsUnlessTheTerminalDecidesIt) {
  WriteSettings(
      "[KAVR]\nPacketSize=1\n[GATE]\n; a remark\nPacketSize=32000\nTransport=Plain\nIfaceName=X\n"
      "Accept=All\nInterface=Other\nUserId=ROOT\nTimeout=5\nLogging=4,2\nLogFolder=logs\n");

  const QStringList params = Build();

  EXPECT_EQ(GetValue(params, "PacketSize"), "32000");
  EXPECT_EQ(GetValue(params, "Transport"), "Plain");
  EXPECT_EQ(GetValue(params, "Timeout"), "5");
  EXPECT_FALSE(HasParam(params, "IfaceName"));
  EXPECT_EQ(GetValue(params, "Accept"), "NewStructure,AutoUpdate,CompactTraffic");
  EXPECT_EQ(GetValue(params, "Interface"), "IFC_Trade9");
  EXPECT_EQ(GetValue(params, "UserId"), "TRADER");
  // A "Logging" of the file switches logging on by itself, and a relative folder is one below the current one.
  EXPECT_TRUE(Main->Session.LoggingTurnedOn);
  EXPECT_EQ(GetValue(params, "LogFolder"), QDir::current().absoluteFilePath("logs") + "/");
  EXPECT_TRUE(QDir(Main->Session.LoggingFolder).exists());
  EXPECT_THAT(Connecting().MsgDlgButtons(), ElementsAre(mrClose, mrOk));
  QDir(Main->Session.LoggingFolder).removeRecursively();
}

TEST_F(ConnectParams, LogWhenTheUserAsksWhateverTheFileSays) {
  WriteSettings("[KAVR]\nLogging=0,0\n");
  Profile().Kind = dllLocal;
  Main->Session.LoggingTurnedOn = true;

  const QStringList params = Build();

  EXPECT_EQ(GetValue(params, "Logging"), "4,2");
  EXPECT_EQ(GetValue(params, "LogLevel"), "30");
  QDir(Main->Session.LoggingFolder).removeRecursively();
}

TEST_F(ConnectParams, NameTheInterfacesByTheirVersions) {
  EXPECT_EQ(Connecting().InterfaceID(IfaceTE), "IFC_Trade9");
  EXPECT_EQ(Connecting().InterfaceID(IfaceRE), "IFC_Trade9R");

  for (const auto& [name, version, shown] : {std::tuple{"IFC_TradeXX", 9, "IFC_Trade9R"},
                                             {"ifc_riskABC", 3, "IFC_Risk3R"},
                                             {"MYIFACE", 2, "MYIFACE2R"},
                                             {"IFC_TradeXX", -1, "IFC_TradeXX"}}) {
    EXPECT_EQ(GetVersionedInterfaceName(name, version, "R"), shown) << name;
  }
}

}  // namespace
}  // namespace salvent
