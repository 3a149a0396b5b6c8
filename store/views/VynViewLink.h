#pragma once

#include <functional>
#include <limits>

#include "store/VynFwd.h"

namespace salvent {

enum class TVynEventReason {
  evSourceChange,  ///< The link has another view, or none.
  evStatusChange,  ///< The view was rebuilt or switched off; or NewRow changes were made while its table was frozen.
  evFieldsChange,
  evRecordInsert,
  evRecordDelete,
  evRecordUpdate,
  evRecordSignal,  ///< The record's flags have changed.
};
using enum TVynEventReason;

/// A ctAlways link also hears the record events of a table whose controls are frozen.
enum class TVynCallTime { ctNormal, ctAlways };
using enum TVynCallTime;

/// What a view tells its links. A row is -1 where the record wasn't, or no longer is, in the view.
struct TVynEvent {
  TVynEventReason Reason = evSourceChange;
  int OldRow = 0;
  int NewRow = 0;
  TVynRecord* Origin = nullptr;
  TVynCallTime Moment = ctNormal;
  /// Of an evStatusChange, the rows that may show otherwise than the record events told before it: every row unless
  /// the view could tell less, as it can of the changes made while its table was frozen.
  int FirstChanged = 0;
  int LastChanged = std::numeric_limits<int>::max();
};

/// A listener of one view. It hears every event in order, also when a listener changes the table in its turn; the view
/// may then be ahead of the event in hand. Either may be destroyed first.
class TVynViewLink {
public:
  TVynViewLink() = default;
  TVynViewLink(const TVynViewLink&) = delete;
  TVynViewLink& operator=(const TVynViewLink&) = delete;
  virtual ~TVynViewLink();

  TVynView* View() const { return fView; }
  /// A change is reported to this link as evSourceChange, as is the destruction of the view.
  void SetView(TVynView* view);
  TVynCallTime Call() const { return fCall; }
  void SetCall(TVynCallTime call) { fCall = call; }

  virtual void HandleEvent(const TVynEvent& /*event*/) {}

private:
  TVynView* fView = nullptr;
  TVynCallTime fCall = ctNormal;
};

using TVynViewEvent = std::function<void(TVynView* sender, const TVynEvent& event)>;

/// A link that hands the events to a function.
class TVynViewHandler : public TVynViewLink {
public:
  TVynViewHandler() = default;
  /// Attaches first, so the function doesn't hear that evSourceChange.
  TVynViewHandler(TVynView* view, TVynViewEvent onHandle, TVynCallTime call = ctNormal);

  void HandleEvent(const TVynEvent& event) override;

  TVynViewEvent OnHandle;
};

}  // namespace salvent
