#include "ui/framework/forms/DialogPositions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

constexpr int Absent = -32768;
constexpr int UncoverStep = 24;
/// Places that are equal after division by this are the same place.
constexpr int PlaceGranularity = 3;

TXmlNode& Positions() {
  static TXmlNode dialogs;
  return dialogs;
}

TXmlNode FindLayoutNode(const TdlgBase& dialog, bool ensure) {
  TXmlNode node = Positions().FindChild("Dialog", "Name", dialog.InstanceName());
  if (node || !ensure) return node;

  if (!Positions()) Positions() = TXmlNode::Create("Dialogs");
  node = Positions().AppendElement("Dialog");
  node.SetAttr("Name", dialog.InstanceName());
  return node;
}

std::vector<QRect> BoundsOfOpenNamesakes(const TdlgBase& dialog) {
  std::vector<QRect> bounds;
  for (const auto& form : Forms()) {
    const auto* other = qobject_cast<const TdlgBase*>(form);
    if (other && other != &dialog && other->isVisible() && other->InstanceName() == dialog.InstanceName()) {
      bounds.push_back(other->Bounds());
    }
  }
  return bounds;
}

std::optional<QPoint> ReadPoint(const TXmlNode& node, const char* x, const char* y) {
  const QPoint point(node.GetIntAttr(x, Absent), node.GetIntAttr(y, Absent));
  const auto isUsable = [](int coordinate) { return coordinate > Absent && coordinate <= MaxScreenCoordinate; };
  return isUsable(point.x()) && isUsable(point.y()) ? std::optional(point) : std::nullopt;
}

bool MainFormOnTheSameMonitor(const TXmlNode& node) {
  const auto stored = ReadPoint(node, "mainX", "mainY");
  return !stored || !MainForm() || &DisplayAt(*stored) == &DisplayAt(CenterOf(MainForm()->Bounds()));
}

std::optional<QRect> FindPosition(TdlgBase& dialog) {
  if (const auto open = BoundsOfOpenNamesakes(dialog); !open.empty()) return open.front();
  const TXmlNode node = FindLayoutNode(dialog, false);
  if (!node) return std::nullopt;

  QSize size = dialog.size();
  if (dialog.IsSizeable()) {
    size = QSize(node.GetIntAttr("w", size.width()), node.GetIntAttr("h", size.height()))
               .boundedTo({MaxScreenCoordinate, MaxScreenCoordinate})
               .expandedTo(dialog.minimumSize());
  }
  if (const auto place = ReadPoint(node, "x", "y"); place && MainFormOnTheSameMonitor(node)) return QRect(*place, size);
  dialog.resize(size);
  return std::nullopt;
}

/// Puts the dialog at the place, or as far down and right of it as uncovers its namesakes, if enough of it shows there.
bool UncoverPreviousDialogs(QRect place, TdlgBase& dialog) {
  const auto open = BoundsOfOpenNamesakes(dialog);
  const auto isCovered = [&place](const QRect& other) {
    return other.x() / PlaceGranularity == place.x() / PlaceGranularity &&
           other.y() / PlaceGranularity == place.y() / PlaceGranularity;
  };
  while (std::ranges::any_of(open, isCovered)) place.translate(UncoverStep, UncoverStep);
  if (dialog.BorderStyle() != TFormBorderStyle::Sizeable) place.setSize(dialog.size());

  const auto area = [](QSize size) { return qint64{size.width()} * size.height(); };
  if (4 * area((place & WorkAreaOf(place)).size()) <= area(dialog.size())) return false;
  dialog.SetBounds(place);
  return true;
}

bool CenteredOnRect(const TdlgBase& dialog, const QRect& rect) {
  const QPoint offset = CenterOf(dialog.Bounds()) - CenterOf(rect);
  return std::abs(offset.x()) < 2 && std::abs(offset.y()) < 2;
}

bool IsWhereDesigned(const TdlgBase& dialog, TFormPosition position) {
  if (position == TFormPosition::ScreenCenter) return CenteredOnRect(dialog, WorkAreaOf(dialog.Bounds()));
  return position == TFormPosition::MainFormCenter && MainForm() && CenteredOnRect(dialog, MainForm()->Bounds());
}

}  // namespace

TXmlNode DialogLayoutNode(const TdlgBase& dialog, bool ensure) {
  return FindLayoutNode(dialog, ensure);
}

void LoadDialogs(const TXmlNode& source) {
  Positions() = source.Child("Dialogs");
}

void SaveDialogs(const TXmlNode& target) {
  for (const auto& form : Forms()) {
    if (const auto* dialog = qobject_cast<const TdlgBase*>(form)) dialog->StorePosition();
  }
  if (target && Positions()) target.ReplaceChild(Positions().Clone(), target.EnsureChild("Dialogs"));
}

bool LoadDialogPosition(TdlgBase& dialog) {
  const auto place = FindPosition(dialog);
  if (!place) return false;
  if (UncoverPreviousDialogs(*place, dialog)) return true;
  const auto center = dialog.GetCenterRect();
  return center && UncoverPreviousDialogs(CenteredIn(dialog.size(), *center), dialog);
}

bool HasStoredSize(const TdlgBase& dialog) {
  const TXmlNode node = FindLayoutNode(dialog, false);
  return dialog.IsSizeable() && node && node.HasAttr("w") && node.HasAttr("h");
}

void SaveDialogPosition(const TdlgBase& dialog, TFormPosition designedPosition) {
  const bool centred = IsWhereDesigned(dialog, designedPosition);
  const TXmlNode node = FindLayoutNode(dialog, !centred);
  if (!node) return;
  if (centred) {
    node.RemoveAttr("x");
    node.RemoveAttr("y");
    return;
  }

  const QRect bounds = dialog.Bounds();
  node.SetIntAttr("x", bounds.x());
  node.SetIntAttr("y", bounds.y());
  node.SetIntAttr("w", bounds.width());
  node.SetIntAttr("h", bounds.height());
  if (MainForm()) {
    const QPoint center = CenterOf(MainForm()->Bounds());
    node.SetIntAttr("mainX", center.x());
    node.SetIntAttr("mainY", center.y());
  } else {
    node.RemoveAttr("mainX");
    node.RemoveAttr("mainY");
  }
}

}  // namespace salvent
