#include "ui/shell/frame/WhatsNew.h"

#include <algorithm>

#include <QDir>
#include <QFile>

#include "platform/CodePages.h"
#include "platform/Text.h"

namespace salvent {

void ShowWhatsNewHelpTopic(const QString& folder, const QString& programPath) {
  QFile file(QDir(folder).filePath("whatsnew.txt"));
  if (!file.open(QIODevice::ReadOnly)) return;

  const QStringList programs = SplitLines(DecodeText(file.readAll()));
  const auto isThis = [&](const QString& line) {
    return line.trimmed().compare(programPath, Qt::CaseInsensitive) == 0;
  };
  if (!programs.isEmpty() && std::ranges::all_of(programs, isThis)) file.remove();
}

}  // namespace salvent
