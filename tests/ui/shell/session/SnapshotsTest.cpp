#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/session/Snapshots.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using Snapshots = ShellTest;

/// A snapshot folder holding these files.
QString Folder(const QString& name, const QStringList& files) {
  const QString folder = QString::fromStdString(NewFolder()) + '/' + name;
  QDir().mkpath(folder);
  for (const QString& file : files) QFile(folder + '/' + file).open(QIODevice::WriteOnly);
  return folder;
}

TEST_F(Snapshots, AreNamedByMarketUserAndTheMomentWithTheDayBeforeTheMonth) {
  LogOn();
  const QDateTime moment(QDate(2021, 2, 3), QTime(14, 5, 9));

  EXPECT_EQ(Main->Module<TSnapshots>().SnapshotName("TRADER1", moment), "CUR-TRADER1-20210302-140509");
}

TEST_F(Snapshots, AreAcceptedForTheirOwnUserAndMarketWhenWhole) {
  LogOn();
  TSnapshots& snapshots = Main->Module<TSnapshots>();
  const QStringList whole = {"Interface.bin", "ServInfo.bin", "Snapshot.bin", "Handles.bin", "layout.xml"};

  EXPECT_FALSE(snapshots.CheckSessionSnapshot("TRADER", {}));
  EXPECT_TRUE(snapshots.CheckSessionSnapshot("TRADER", Folder("CUR-TRADER-20210302-140509", whole)));
  for (const auto& [name, files] : {std::pair{"CUR-trader-20210302-140509", whole},
                                    {"FO-TRADER-20210302-140509", whole},
                                    {"CUR-TRADER-20210302-140509", QStringList(whole.begin(), whole.end() - 1)}}) {
    Modals.Answer(mrClose);
    EXPECT_THROW(snapshots.CheckSessionSnapshot("TRADER", Folder(name, files)), EAbort) << name;
    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("is not valid"));
  }
}

}  // namespace
}  // namespace salvent
