#pragma once

#include <ostream>
#include <vector>

#include "store/views/VynViewLink.h"

namespace salvent {

struct LoggedEvent {
  TVynEventReason Reason;
  int OldRow = 0;
  int NewRow = 0;

  bool operator==(const LoggedEvent&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const LoggedEvent& event) {
    constexpr const char* Names[] = {"Source", "Status", "Fields", "Inserted", "Deleted", "Updated", "Signalled"};
    return out << Names[static_cast<int>(event.Reason)] << '(' << event.OldRow << ", " << event.NewRow << ')';
  }
};

// clang-format off
inline LoggedEvent SourceChanged() { return {evSourceChange}; }
inline LoggedEvent StatusChanged(int changes = 0) { return {evStatusChange, 0, changes}; }
inline LoggedEvent FieldsChanged() { return {evFieldsChange}; }
inline LoggedEvent Inserted(int row) { return {evRecordInsert, -1, row}; }
inline LoggedEvent Deleted(int row) { return {evRecordDelete, row, -1}; }
inline LoggedEvent Updated(int oldRow, int newRow) { return {evRecordUpdate, oldRow, newRow}; }
inline LoggedEvent Signalled(int row) { return {evRecordSignal, row, row}; }
// clang-format on

/// The events of a view from now on, for `EXPECT_THAT(events, ElementsAre(Updated(0, 2)))`.
class EventLog : public std::vector<LoggedEvent> {
public:
  explicit EventLog(TVynView* view, TVynCallTime call = ctNormal)
      : fLink(
            view, [this](TVynView*, const TVynEvent& event) { push_back({event.Reason, event.OldRow, event.NewRow}); },
            call) {}

private:
  TVynViewHandler fLink;
};

}  // namespace salvent
