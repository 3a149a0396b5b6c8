#include <gmock/gmock.h>

#include "libvandrel/common/Win1251.h"
#include "libvandrel/handles/TransactionResult.h"
#include "libvandrel/protocol/Protocol.h"
#include "libvandrel/tables/CookieList.h"
#include "libvandrel/util/ParamList.h"
#include "tests/libvandrel/support/Wire.h"

namespace vandrel {
namespace {

using namespace testing;
using namespace std::literals;
using wire::Be32;

TEST(TripTime, HasAFineAndACoarseCode) {
  const std::tuple<int64_t, uint32_t, int64_t, uint32_t> cases[] = {
      {-5, 0, 0, 0},
      {0, 0, 0, 0},
      {1000, 191, 1008, 1},
      {100000, 610, 100352, 25},
      {8323072, 1023, 8323072, 1023},
      {9000000, 896, 8388608, 1023},
  };
  for (const auto& [time, fine, decoded, coarse] : cases) {
    EXPECT_EQ(EncodeTripTime(time, true), fine << 16);
    EXPECT_EQ(DecodeTripTime(0xFC00FFFF | fine << 16), decoded);
    EXPECT_EQ(EncodeTripTime(time, false), coarse << 16);
  }
}

TEST(ReplyList, JudgesEachLineByItsPrefixAndNumber) {
  const std::tuple<TQELResult, std::string, TQELResult, int> cases[] = {
      {-18, "(123) Done", 0, 123},
      {0, "ERROR: (5) No", -18, 5},
      {-8, "ERROR", -8, 0},
      {0, FromUtf8("ОШИБКА"), -18, 0},
      {0, FromUtf8("ПОМИЛКА"), -18, 0},
      {0, "Error", 0, 0},
      {-18, "No (reason) (7)", -18, 0},
      {0, "a) (4", 0, 0},
  };
  for (const auto& [result, line, errCode, msgCode] : cases) {
    TTransactionResult list;
    EXPECT_THAT(*list.Setup(result, line).Replies, FieldsAre(errCode, msgCode, StrEq(line), 0, _));
  }
  TTransactionResult list;
  EXPECT_EQ(list.Setup(0, "a\r\nb\n\rc\n").ReplyCount, 4u);
  EXPECT_EQ(list.Setup(0, "").ReplyCount, 0u);
}

TEST(ReplyList, CountsOnlyClosedParameters) {
  std::string eleven = "t\0"s;
  for (int i = 0; i < 11; ++i) eleven += "A=1;";
  const std::pair<std::string, int> cases[] = {{"t\0\0A=1;B=2\0C=3;"s, 2}, {"t\0A=1;B=2"s, 1},  {"t\0=1;"s, 0},
                                               {"t\0A=1=2\0"s, 0},         {"t\0A=;;B=2;"s, 1}, {eleven, 10}};
  TTransactionResult list;
  for (const auto& [line, count] : cases) EXPECT_EQ(list.Setup(0, line).Replies->ParamCount, count);
  EXPECT_EQ(DumpReplies(list.Setup(0, "(1) a\0A=1;\nb"s)),
            "2 replies returned:\r\n\t0. ErrCode: 0; MsgCode: 1; MsgText: \"(1) a\"; ParamCount: 1"
            "\r\n\t\t0. Name: A; Value: 1\r\n\t1. ErrCode: 0; MsgCode: 0; MsgText: \"b\"; ParamCount: 0");
}

TEST(ParamList, DropsCommentsAndBlanksAndTakesTheFirstOfAName) {
  TParamList list("# note\r\n\n  host = a=b \r ;USERID=x\n1=2\nHOST=c\nflag");
  list.DeleteCommentedParams();
  EXPECT_EQ(list.Text(), "host=a=b\nHOST=c\nflag\n");
  EXPECT_EQ(list.GetStrParam("Host"), "a=b");
  EXPECT_FALSE(list.HasParams({"USERID", "flag"}));
  EXPECT_EQ(ReplaceParam(list.Text(), "Host", "", true), "flag\nHost=\n");
  EXPECT_EQ(ReplaceParam(list.Text(), "Host", "", false), "flag\n");
}

TCookieList ThreeTables() {
  TCookieList list(5, "IFC");
  for (const char* name : {"A", "B", "C"}) list.OpenTable({7, name, "p", "cookie", 1});
  return list;
}

TEST(CookieList, ReusesClosedSlotsAndNeverEndsWithOne) {
  TCookieList list = ThreeTables();
  EXPECT_EQ(list.CloseTable(1), QEL_OK);
  EXPECT_EQ(list.CloseTable(1), QEL_INVALIDHANDLE);
  EXPECT_EQ(list.OpenTable({0, "D"}), 1);
  list.CloseTable(1);
  list.CloseTable(2);
  EXPECT_THAT(list.Records(), SizeIs(1));
}

TEST(Snapshot, HasAFixedLayoutAndIsCheckedAsAWhole) {
  TCookieList list = ThreeTables();
  list.CloseTable(0);
  list.CloseTable(2);
  const std::string records = Be32(-1) + Be32(0) + Be32(0) + Be32(0) + Be32(0) + Be32(7) + Be32(1) + "B" + Be32(1) +
                              "p" + Be32(6) + "cookie" + Be32(1);
  const auto snapshot = [](uint32_t count, int session, const std::string& rest) {
    return "QELLOC14" + Be32(35 + rest.size()) + Be32(count) + Be32(2) + Be32(1) + Be32(session) + Be32(3) + "IFC" +
           rest;
  };
  const std::string good = snapshot(2, 5, records);
  EXPECT_EQ(list.Save(TPreciseTime(1s + 2us)), good);

  EXPECT_TRUE(TCookieList().Load(good));
  EXPECT_TRUE(TCookieList(5, "ifc").Load(good));
  EXPECT_FALSE(TCookieList(6, "IFC").Load(good));
  EXPECT_FALSE(TCookieList(5, "Other").Load(good));
  const std::string longCookie = Be32(7) + Be32(1) + "B" + Be32(0) + Be32(256) + std::string(256, 'c') + Be32(1);
  for (const std::string& bad : {good + "x", "X" + good.substr(1), snapshot(3, 5, records), snapshot(-1, 5, records),
                                 snapshot(2, 5, records + "x"), snapshot(2, 0, records), snapshot(1, 5, longCookie)}) {
    EXPECT_FALSE(TCookieList().Load(bad));
  }
}

}  // namespace
}  // namespace vandrel
