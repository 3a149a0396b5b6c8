#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace vandrel {

/// The folder of a connection's log files, and their names on one day.
class TLogFolder {
public:
  /// An empty folder stands for that of the library's own file. The owner is the part of the names after the date.
  TLogFolder(std::string_view folder, std::string_view owner, std::chrono::year_month_day today = Today());

  static std::chrono::year_month_day Today();

  std::filesystem::path FileName(std::string_view suffix = {}) const;

  /// Deletes everybody's logs but those of the last keepDays days, today included. Below 1 it deletes nothing.
  void ClearLogHistory(int keepDays) const;

private:
  std::filesystem::path fFolder;
  std::string fOwner;
  std::chrono::year_month_day fToday;
};

}  // namespace vandrel
