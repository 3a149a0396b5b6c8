#include "ui/transactions/frames/ClickableText.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

class TClickFilter final : public QObject {
public:
  TClickFilter(QLabel* text, std::function<void()> onClick, std::function<bool()> active)
      : QObject(text), fOnClick(std::move(onClick)), fActive(std::move(active)) {
    setObjectName("ClickFilter");
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* text = static_cast<QLabel*>(watched);
    const bool active = !fActive || fActive();
    switch (event->type()) {
      case QEvent::Enter: Underline(text, active); break;
      case QEvent::Leave: Underline(text, false); break;
      case QEvent::MouseButtonRelease:
        if (active && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            text->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
          fOnClick();
          return true;
        }
        break;
      default: break;
    }
    return false;
  }

private:
  static void Underline(QLabel* text, bool underline) {
    QFont font = text->font();
    font.setUnderline(underline);
    text->setFont(font);
  }

  std::function<void()> fOnClick;
  std::function<bool()> fActive;
};

}  // namespace

void MakeClickable(QLabel* text, std::function<void()> onClick, std::function<bool()> active) {
  if (auto* former = text->findChild<TClickFilter*>("ClickFilter", Qt::FindDirectChildrenOnly)) delete former;
  QFont font = text->font();
  font.setUnderline(false);
  text->setFont(font);
  if (!onClick) {
    text->unsetCursor();
    return;
  }
  text->setCursor(Qt::PointingHandCursor);
  text->installEventFilter(new TClickFilter(text, std::move(onClick), std::move(active)));
}

void ShowUndefinedLimit(QLabel* text, const QString& notDefined) {
  text->setText(notDefined);
  text->setToolTip({});
  SetTextColor(text, InfoFontColor());
  MakeClickable(text, {});
}

}  // namespace salvent
