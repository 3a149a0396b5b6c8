#include "ui/toolkit/forms/Handlers.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

namespace salvent {
namespace {

/// Qt deletes an object only once control is back in the event loop in which it was scheduled for deletion.
class TCallWhenBack : public QObject {
public:
  TCallWhenBack(QObject* receiver, std::function<void()> handler) : fReceiver(receiver), fHandler(std::move(handler)) {}
  ~TCallWhenBack() override {
    if (fReceiver) Guarded(fHandler);
  }

private:
  QPointer<QObject> fReceiver;
  std::function<void()> fHandler;
};

}  // namespace

void ConnectChange(QWidget* control, const QObject* receiver, std::function<void()> handler) {
  const auto connected = [&]<class Control, class Signal>(Signal Control::* signal) {
    const auto* typed = qobject_cast<Control*>(control);
    return typed && Connect(typed, signal, receiver, handler);
  };
  if (connected(&QLineEdit::textChanged) || connected(&QAbstractButton::toggled) ||
      connected(&QComboBox::currentIndexChanged) || connected(&QSpinBox::valueChanged) ||
      connected(&QDateTimeEdit::dateTimeChanged) || connected(&QPlainTextEdit::textChanged) ||
      connected(&QAbstractSlider::valueChanged) || connected(&QListWidget::currentRowChanged) ||
      connected(&QTabWidget::currentChanged) || connected(&QTabBar::currentChanged)) {
    return;
  }
  throw EArgumentException(QString("Control %1 reports no changes").arg(control->objectName()));
}

void CallLater(QObject* receiver, std::function<void()> handler) {
  QMetaObject::invokeMethod(receiver, [handler = std::move(handler)] { Guarded(handler); }, Qt::QueuedConnection);
}

void CallWhenBack(QObject* receiver, std::function<void()> handler) {
  (new TCallWhenBack(receiver, std::move(handler)))->deleteLater();
}

}  // namespace salvent
