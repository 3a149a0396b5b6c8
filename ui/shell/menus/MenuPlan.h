#pragma once

#include <vector>

#include <QStringList>

namespace salvent {

/// What the main window's menus and toolbars hold. An item is the name of an action, the name of another menu, or "-"
/// for a separator. A name that nothing answers to is left out, so a plan may name commands that an edition lacks.
class TMenuPlan {
public:
  struct TMenu {
    QString name;
    /// Empty for the menu bar, a toolbar or a pop-up menu.
    QString caption;
    QStringList items;
  };

  /// The commands that all editions share.
  static TMenuPlan Standard();

  const std::vector<TMenu>& Menus() const { return fMenus; }

  void Add(TMenu menu) { fMenus.push_back(std::move(menu)); }
  // These throw for an unknown menu.
  void Prepend(const QString& menu, const QStringList& items);
  void Append(const QString& menu, const QStringList& items);
  void InsertAfter(const QString& menu, const QString& item, const QStringList& items);
  /// Takes the items out of the menu, as where a group of an edition stands for them.
  void Remove(const QString& menu, const QStringList& items);

private:
  QStringList& ItemsOf(const QString& menu);

  std::vector<TMenu> fMenus;
};

}  // namespace salvent
