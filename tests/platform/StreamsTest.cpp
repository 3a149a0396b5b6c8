#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "platform/Streams.h"

namespace salvent {
namespace {

using testing::AllOf;
using testing::HasSubstr;

/// Files may grow no larger than a few bytes while it lasts, and a write beyond fails instead of ending the process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &fFormer);
    fFormerHandler = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, fFormer.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &fFormer);
    std::signal(SIGXFSZ, fFormerHandler);
  }

private:
  rlimit fFormer{};
  void (*fFormerHandler)(int) = nullptr;
};

TEST(Streams, LosesNothingWhenAFileCannotBeWrittenAndSaysWhatTheSystemSaid) {
  QTemporaryDir folder;
  const QString path = folder.filePath("settings.xml");
  WriteFile(path, "<settings/>");

  for (const qsizetype size : {qsizetype{8'000}, qsizetype{1'000'000}}) {
    SCOPED_TRACE(size);
    std::string message;
    {
      const FileSizeLimit limit(4'096);
      try {
        WriteFile(path, QByteArray(size, 'x'));
      } catch (const EWriteError& error) {
        message = error.Message().toStdString();
      }
    }
    EXPECT_THAT(message, AllOf(HasSubstr("settings.xml"), HasSubstr("File too large")));
    EXPECT_EQ(ReadFile(path), "<settings/>");
  }
}

TEST(Streams, LosesNothingToAPipeOrDeviceInPlaceOfAFileAndRefusesItAtOnce) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath("pipe"), device = folder.filePath("device"), inner = folder.filePath("folder");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link("/dev/zero", device));
  ASSERT_TRUE(QDir().mkdir(inner));

  for (const QString& path : {pipe, device, inner}) {
    SCOPED_TRACE(path.toStdString());
    std::string message;
    try {
      ReadFile(path);
    } catch (const EFOpenError& error) {
      message = error.Message().toStdString();
    }
    EXPECT_THAT(message, HasSubstr("not a regular file"));
  }
  WriteFile(folder.filePath("file"), "bytes");
  EXPECT_EQ(ReadFile(folder.filePath("file")), "bytes");
}

}  // namespace
}  // namespace salvent
