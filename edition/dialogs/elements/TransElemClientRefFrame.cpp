#include "edition/dialogs/elements/TransElemClientRefFrame.h"

#include <algorithm>

#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr int MaxClientLength = 12;
constexpr int MaxReferenceLength = 14;
/// Of the client code, the slash and the reference together.
constexpr int MaxJoinedLength = 20;
/// A client code up to this long leaves the reference its whole length.
constexpr int ShortClientLength = 5;

}  // namespace

TfrmTransElemClientRef::TfrmTransElemClientRef(QWidget* owner) : TfrmBaseTransElem(owner) {
  TTextLimit::Set(edClient, MaxClientLength);
  TTextLimit::Set(edReference, MaxReferenceLength);
  SetLayout(salvent::Row{Field(Client, Width(edClient, MaxClientLength)),
                         Field(Reference, Width(edReference, MaxReferenceLength))});
  WhenChanged({edClient}, [this] { edClientChange(); });
}

void TfrmTransElemClientRef::edClientChange() {
  const int client = static_cast<int>(TTextLimit::Value(edClient->text()).size());
  const int room = MaxJoinedLength - 1 - std::max(client, ShortClientLength);
  TTextLimit::Set(edReference, room);
  const QString reference = TTextLimit::Value(edReference->text());
  if (reference.size() > room) edReference->setText(reference.left(room));
}

void TfrmTransElemClientRef::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = params.Find(ElementName);
  const QString value = param ? VarToStr(param->Value()) : QString();
  const auto slash = value.indexOf(u'/');
  if (value.isEmpty() || value == "/" || slash < 0) return;
  edClient->setText(value.left(std::min<qsizetype>(slash, TTextLimit::Of(edClient))));
  edReference->setText(value.mid(slash + 1, TTextLimit::Of(edReference)));
}

void TfrmTransElemClientRef::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  QString joined = TTextLimit::Value(edClient->text()).left(TTextLimit::Of(edClient)) + u'/';
  const int room = std::min(MaxJoinedLength - static_cast<int>(joined.size()), TTextLimit::Of(edReference));
  joined += TTextLimit::Value(edReference->text()).left(room);
  if (joined != "/") params.Put(ElementName, joined);
}

}  // namespace salvent
