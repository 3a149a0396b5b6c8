#pragma once

namespace salvent {

class TMDISystem;

/// The events about a removal, and `mdiFrameClosed`, come while the item is still in its list.
enum class TMDIEventType {
  mdiBoardInsert,
  mdiBoardRemove,
  mdiBoardSwitch,
  mdiBoardUpdate,
  mdiLayerInsert,
  mdiLayerRemove,
  mdiLayerSwitch,
  mdiLayerUpdate,
  mdiFrameInsert,
  mdiFrameRemove,
  mdiFrameSwitch,
  mdiFrameOpened,
  mdiFrameClosed,
};

/// A change of the desktop. The indexes hold at the moment of the event; -1 where a level is not concerned.
struct TMDIEvent {
  TMDISystem* Owner;
  TMDIEventType Event;
  int Board;
  int Layer;
  int Frame;
};

class IMDIObserver {
public:
  virtual ~IMDIObserver() = default;

  virtual void HandleEvent(const TMDIEvent& event) = 0;
};

}  // namespace salvent
