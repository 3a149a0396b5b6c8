#include <csignal>
#include <sys/resource.h>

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

}  // namespace
}  // namespace salvent
