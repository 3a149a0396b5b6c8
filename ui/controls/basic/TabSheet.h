#pragma once

#include <any>

#include <QTabBar>
#include <QVariant>
#include <QWidget>

class QTabWidget;

namespace salvent {

/// A page of a tab control. Its window title is the text of its tab.
class TKelmaTabSheet : public QWidget {
  Q_OBJECT

public:
  explicit TKelmaTabSheet(const QString& caption, QWidget* owner = nullptr);

  /// The tab control that has the page, or null.
  QTabWidget* TabControl() const;
};

// Tabs without pages, each of which keeps a value or a pointer that it doesn't own.
// For a QTabWidget, pass its tabBar().

template <class T>
void SetTabObject(QTabBar* tabs, int index, T object) {
  tabs->setTabData(index, QVariant::fromValue(std::any(std::move(object))));
}

/// A default value when there is no such tab, or it keeps nothing of exactly that type.
template <class T>
T TabObject(const QTabBar* tabs, int index) {
  const auto kept = tabs->tabData(index).value<std::any>();
  const T* object = std::any_cast<T>(&kept);
  return object ? *object : T{};
}

/// Returns the new tab's index. The first tab becomes the current one, which is announced once it has its object.
template <class T>
int AddTab(QTabBar* tabs, const QString& text, T object) {
  QSignalBlocker blocker(tabs);
  const int index = tabs->addTab(text);
  SetTabObject(tabs, index, std::move(object));
  blocker.unblock();
  if (index == 0) Q_EMIT tabs->currentChanged(0);
  return index;
}

}  // namespace salvent
