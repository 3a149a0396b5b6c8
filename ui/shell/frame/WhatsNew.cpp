#include "ui/shell/frame/WhatsNew.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace salvent {

void ShowWhatsNewHelpTopic(const QString& folder, const QString& programPath) {
  std::unique_ptr<QFile> file;
  try {
    file = OpenFile(QDir(folder).filePath("whatsnew.txt"));
  } catch (const EFOpenError&) {
    return;
  }

  const QStringList programs = SplitLines(DecodeText(file->readAll()));
  const auto isThis = [&](const QString& line) {
    return line.trimmed().compare(programPath, Qt::CaseInsensitive) == 0;
  };
  if (!programs.isEmpty() && std::ranges::all_of(programs, isThis)) file->remove();
}

}  // namespace salvent
