#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QAction>
#include <QColor>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "platform/DateTime.h"
#include "store/VynFwd.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/modules/SignalManager.h"

namespace salvent {

class TMDIManager;
class TSignalManager;
class TVynContextAction;
struct TSignalItemSettings;

/// How a signal item writes its counts into its caption.
enum class TCaptionStyle { csBothActiveTotal, csTotalEventsOnly, csJustText };
using enum TCaptionStyle;

/// Whether a separator goes before or after an item that is added.
enum class TSignalSeparator { spNone, spBefore, spAfter };
using enum TSignalSeparator;

/// The two phases of the button's flashing, and its rest.
enum class TSignalState { ssOff, ssOnUp, ssOnDown };
using enum TSignalState;

/// What the signals indicator needs of the window that owns it.
class ISignalManagerHost {
public:
  virtual ~ISignalManagerHost() = default;

  /// The engine session's clock, not the local one; 0 while it is unknown.
  virtual TDateTime SystemDateTime() const = 0;
  /// Goes before an item's caption.
  virtual QString SignalPrefixByAction(const TVynContextAction& action) const = 0;
  virtual TMDIManager* MDIManagerGetting() = 0;
};

/// Event ids in ascending order, without duplicates.
class TSortedList {
public:
  /// Whether the value is present; `index` is its position, or where it would go.
  bool Find(std::uint32_t value, int& index) const;
  /// The position of the value, which is added unless present.
  int Add(std::uint32_t value);
  int IndexOf(std::uint32_t value) const;
  bool Remove(std::uint32_t value);
  int Count() const { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  void Clear() { fItems.clear(); }

private:
  std::vector<std::uint32_t> fItems;
};

/// The item of one watched browse action in the signals menu: it counts the action's events and opens its window.
class TSignalItem : public QAction {
  Q_OBJECT

public:
  TSignalItem(TSignalManager& manager, TVynBrowseAction& action);

  TVynBrowseAction* Action() const { return fAction; }
  /// The item has events that call for attention; with reminder settings, also unacknowledged ones once their time
  /// has come.
  bool HasSignals() const;
  void UpdateEvent(std::uint32_t id, bool enable, bool silent);
  void ClearEvents();
  void ResetEvents();
  void UpdateItem();
  /// Opens the action's window, and acknowledges the events when the item resets by itself.
  void Click();

  int ActiveCount() const { return CurrentActive.Count(); }
  int TotalCount() const { return EverSignalled.Count(); }
  const QString& Caption() const { return ItemCaption; }

  bool fAutoReset = true;
  TCaptionStyle fStyle = csBothActiveTotal;
  int Position = 0;
  /// Reminder settings, not owned; may be null.
  TSignalItemSettings* fSettings = nullptr;
  TDateTime LastActivated = 0;
  /// When the current reminder delay began; 0 for none.
  TDateTime ActiveDelayed = 0;
  /// The separator that goes with the item.
  QPointer<QAction> Separator;

private:
  void ActionChange();

  TSignalManager& fManager;
  QPointer<TVynBrowseAction> fAction;
  QString fSourceCaption;  ///< The action's text that ItemCaption follows.
  QString ItemCaption;
  TSortedList EverSignalled;
  TSortedList CurrentActive;
};

/// The signals indicator: a menu with one item per watched browse action, and a toolbar button that shows how many
/// items have events and flashes while any has.
class TSignalManager : public QObject, public ISignalManager {
  Q_OBJECT

public:
  /// The toolbar button's text, colour and icon at this moment are its rest state; its menu becomes `menu`.
  TSignalManager(QMenu& menu, QToolButton& button, ISignalManagerHost& host);
  ~TSignalManager() override;

  /// Adds the action's item; false, changing nothing, when it has one.
  bool AppendEvent(TVynBrowseAction& action, TCaptionStyle style, TSignalItemSettings* settings, int position,
                   TSignalSeparator separator, bool autoReset);
  void DeleteEvent(TVynBrowseAction& action);
  void SignalEvent(TVynBrowseAction& action, const TVynRecord* row, bool silent) override;
  void RemoveEvent(TVynBrowseAction& action, const TVynRecord* row, bool forget) override;
  /// The same by the row's id, for a row that may be gone.
  void RemoveEvent(TVynBrowseAction& action, std::uint32_t rowID, bool forget);
  void ResetEvents(TVynBrowseAction& action) override;
  void ClearEvents(TVynBrowseAction& action) override;
  void ClearEvents();

  /// False ticks the flashing; true follows a change of the contents.
  void UpdateMenu(bool changed);
  /// Items keep their captions until the outermost EndUpdate().
  void BeginUpdate() { ++fUpdateCounter; }
  void EndUpdate();
  bool Updating() const { return fUpdateCounter != 0; }

  std::int64_t OrderMethods() const { return fOrderMethods; }
  void SetOrderMethods(std::int64_t methods);

  TSignalItem* Item(const TVynBrowseAction& action) const;
  /// In the order of the menu.
  std::vector<TSignalItem*> Items() const;
  TSignalItem* LastActiveItem() const { return fLastActiveItem; }
  int TotalActivated() const { return fTotalActivated; }
  TSignalState State() const { return fState; }
  ISignalManagerHost& Host() const { return fHost; }
  /// The item whose click runs its action at the moment, or null.
  static TSignalItem* Invoking();

  /// Runs after a click on the button has clicked the last active item, if there was one.
  std::function<void(bool itemClicked)> OnButtonClick;
  /// Runs when an event calls for attention anew: a new event that isn't silent, or the events of an item whose
  /// reminder has come round. Within an update it runs once, at the outermost EndUpdate().
  std::function<void()> OnSignalled;

  static constexpr QRgb FlashColor = 0xFFFF2B05;

private:
  friend class TSignalItem;

  void HandleMenuClick();
  void Signalled();
  void SetButtonColor(const QColor& color);
  void ShowToolbarColor(const QColor& color);
  void ResetToolbarColor();

  QMenu& fMenu;
  QToolButton& fButton;
  ISignalManagerHost& fHost;
  QMap<QString, TSignalItem*> fList;  ///< By the action's code, in upper case.
  QString SavedMenuCaption;
  QColor SavedMenuColor;
  QIcon fDefaultIcon;
  int fUpdateCounter = 0;
  TSignalState fState = ssOff;
  std::int64_t fOrderMethods = 0;
  bool InternalUpdate = false;
  QPointer<TSignalItem> fLastActiveItem;
  int fTotalActivated = 0;
  bool fSignalledInUpdate = false;
};

}  // namespace salvent
