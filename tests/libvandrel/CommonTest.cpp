#include <cerrno>
#include <fstream>
#include <sys/stat.h>

#include <gmock/gmock.h>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/PreciseClock.h"
#include "libvandrel/common/UngzStream.h"
#include "libvandrel/common/Win1251.h"
#include "libvandrel/common/ZlibErrors.h"
#include "tests/libvandrel/support/Wire.h"
#include "tests/support/Sandbox.h"

namespace vandrel {
namespace {

using namespace testing;
using namespace std::literals;
using enum TPreciseTimeSyncResult;

class Clock : public Test {
protected:
  TPreciseTime tick{1'700'000'000s};
  TPreciseClock clock{[this] { return tick; }};
};

TEST_F(Clock, JumpsOnlyWhenItCannotCatchUpSmoothly) {
  const std::tuple<std::chrono::seconds, std::chrono::microseconds, TPreciseTimeSyncResult> cases[] = {
      {0s, 2000us, tsAlreadySync}, {2s, 2001us, tsChanged},         {3s, -2001us, tsSynchronized},
      {4s, 5ms, tsChanged},        {24h, 86'400ms, tsSynchronized}, {48h, 86'400'001us, tsChanged},
  };
  for (const auto& [age, difference, result] : cases) {
    clock.Setup(tick);
    tick += age;
    EXPECT_EQ(clock.Synchronize(tick + difference), result);
    EXPECT_EQ(clock.Now(), result == tsChanged ? tick + difference : tick);
  }
}

TEST_F(Clock, CatchesUpWithoutGoingBackAndThenKeepsTheServersRate) {
  tick += 100s;
  ASSERT_EQ(clock.Synchronize(tick + 10ms), tsSynchronized);
  for (auto passed = 0ms; passed < 11s; passed += 1ms) {
    ASSERT_LT(clock.TicksToTime(tick + passed), clock.TicksToTime(tick + passed + 1ms));
  }
  EXPECT_EQ(clock.TicksToTime(tick + 10s), tick + 10s + 11ms);
  EXPECT_EQ(clock.TicksToTime(tick + 100s), tick + 100s + 20ms);
}

TEST(PreciseTime, ConvertsToItsNetworkCalendarAndTextForms) {
  EXPECT_EQ(BytesOf(HtoNPreciseTime(TPreciseTime(1s + 2us))), wire::Be32(2) + wire::Be32(1));
  const TPreciseTime late(4'000'000'000s + 999'999us);
  EXPECT_EQ(NtoHPreciseTime(HtoNPreciseTime(late)), late);

  const TPreciseTime time = SystemTimeToPreciseTime({2024, 1, 0, 31, 9, 5, 7, 25});
  EXPECT_EQ(PreciseTimeToString(time + 3us, TPreciseDateTimeFormat::dtDateTimeMicroseconds),
            "31/01/24 09:05:07.025003");
  EXPECT_EQ(SystemTimeToPreciseTime({1969, 1, 0, 1}), PRECISE_EMPTY_TIME);
  EXPECT_EQ(SystemTimeToPreciseTime({2039, 1, 0, 1}), PRECISE_EMPTY_TIME);
}

TEST(ExtUtils, ReadsIntegersStrictly) {
  for (const auto& [text, value] : {std::pair{"  -0042", -42},
                                    {"+7", 7},
                                    {"000", 0},
                                    {"2147483647", INT32_MAX},
                                    {"-2147483648", INT32_MIN},
                                    {"000000000001", 1}}) {
    EXPECT_EQ(EStrToIntPChar(text, 99), value);
  }
  for (const char* text : {"", " ", "-", "+", "+-1", "++1", "12 ", "1 2", "\t1", "2147483648", "-2147483649", "0x1"}) {
    EXPECT_EQ(EStrToIntPChar(text, 99), 99) << text;
  }
}

TEST(ExtUtils, ReadsOnlyARegularFileAndRefusesAPipeOrADeviceAtOnce) {
  const auto folder = test::NewFolder();
  std::ofstream(folder / "kept.ini", std::ios::binary) << "[a]\r\nb=1\n";
  EXPECT_EQ(ReadRegularFile(folder / "kept.ini"), "[a]\r\nb=1\n");
  ASSERT_EQ(mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
  for (const auto& [path, error] : {std::pair{folder / "pipe.ini", EINVAL},
                                    {std::filesystem::path("/dev/zero"), EINVAL},
                                    {folder, EISDIR},
                                    {folder / "missing.ini", ENOENT}}) {
    errno = 0;
    EXPECT_EQ(ReadRegularFile(path), std::nullopt) << path;
    EXPECT_EQ(errno, error) << path;
  }
}

TEST(Win1251, CarriesEveryByteThroughUtf8) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  EXPECT_EQ(FromUtf8(ToUtf8(bytes)), bytes);
  EXPECT_EQ(ToUtf8("\xC0\xFF\xA8\xB9\xBF\x88"), "АяЁ№ї€");
  EXPECT_EQ(FromUtf8("a中b"), "a?b");
}

const std::string kGzipHeader = "\x1F\x8B\x08\x1E\0\0\0\0\0\x03\x02\0exname\0note\0hc"s;
const std::string kGzipData = "\x01\x09\0\xF6\xFF"s + "123456789";
const std::string kGzip = kGzipHeader + kGzipData + wire::Le32(0xCBF43926) + wire::Le32(9);

TEST(Gzip, IsReadInPiecesAndOtherDataIsPassedThrough) {
  TungzStream stream(kGzip);
  char start[4];
  EXPECT_EQ(std::string(start, stream.Read(start, sizeof start)), "1234");
  EXPECT_EQ(stream.ReadAll(), "56789");
  EXPECT_THAT(std::tuple(stream.FileName(), stream.Comments(), stream.Size()), FieldsAre("name", "note", 9));
  for (const char* plain : {"", "\x1F", "<xml/>"}) EXPECT_EQ(TungzStream(plain).ReadAll(), plain);
}

TEST(Gzip, NeverTakesDamagedDataForWhole) {
  const auto fails = [](const std::string& bytes, const char* text) {
    EXPECT_THAT([&] { TungzStream(bytes).ReadAll(); }, ThrowsMessage<EDecompressionError>(HasSubstr(text)));
  };
  for (size_t size = 2; size < kGzip.size(); ++size) {
    fails(kGzip.substr(0, size), size < kGzipHeader.size() ? ".gz-file" : "Invalid trailer in .gz-file");
  }
  fails(kGzipHeader + kGzipData + wire::Le32(1) + wire::Le32(9), "CRC error in .gz-file");
  fails(kGzipHeader + kGzipData + wire::Le32(0xCBF43926) + wire::Le32(8), "Data length mismatch in .gz-file");
  fails("\x1F\x8B\x07\x01", "Invalid encoding method of .gz-file");
}

}  // namespace
}  // namespace vandrel
