#include "store/views/VynViewLink.h"

#include "store/views/VynView.h"

namespace salvent {

TVynViewLink::~TVynViewLink() {
  if (fView) fView->RemoveLink(this);
}

void TVynViewLink::SetView(TVynView* view) {
  if (view == fView) return;
  if (fView) fView->RemoveLink(this);
  fView = view;
  if (view) view->fLinks.push_back(this);
  HandleEvent({.Reason = evSourceChange});
}

TVynViewHandler::TVynViewHandler(TVynView* view, TVynViewEvent onHandle, TVynCallTime call) {
  SetCall(call);
  SetView(view);
  OnHandle = std::move(onHandle);
}

void TVynViewHandler::HandleEvent(const TVynEvent& event) {
  if (OnHandle) OnHandle(View(), event);
}

}  // namespace salvent
