#pragma once

#include <cstdint>
#include <functional>

#include "platform/Xml.h"
#include "settings/SettingsObserver.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/framework/forms/BaseFrame.h"
#include "ui/framework/mdi/MDIChild.h"
#include "ui/framework/mdi/PanelHeader.h"
#include "ui/framework/menus/MenuItems.h"

namespace salvent {

class TfrBaseChild;

enum class TChildBehaviourOption {
  cbContextRequired,
  cbDuplicatable,
  cbAlwaysOnTop,      ///< A new window opens on the always-on-top sheet, while that has room.
  cbNoInstanceIndex,  ///< The caption never shows the window's number.
  cbCustomSortOrder,
};
using enum TChildBehaviourOption;
using TChildBehaviour = FlagSet<TChildBehaviourOption>;

enum class TLayoutMode {
  lmComplete,  ///< A window of a desktop file.
  lmTemplate,  ///< Only the size, and what descendants add.
  lmLastUsed,  ///< For the next window of the same kind: all but the window's number.
};
using enum TLayoutMode;

/// A class of child windows: `ClassOf<TfrOrders>()`. The class answers by static functions of the members' names.
struct TChildClass : TClassOf<TfrBaseChild, QWidget*> {
  template <class T>
  void Describe() {
    TClassOf::Describe<T>();
    LayoutName = T::LayoutName();
    Behaviour = T::Behaviour();
    Singleton = &T::Singleton;
  }

  /// Has the windows of that code made of another class. The first registration of a code stays.
  /// This and GetChildClass throw EListError while no factory has this class's layout name.
  void RegisterChild(const QString& code, const TChildClass& childClass) const;
  /// The class registered for the code, else the factory's own.
  const TChildClass& GetChildClass(const QString& code) const;

  QString LayoutName;
  TChildBehaviour Behaviour;
  TfrBaseChild* (*Singleton)() = nullptr;
};

/// The base of every window of the desktop. TMDIManager::AppendChild makes one, and it ends with its frame.
class TfrBaseChild : public TfrBase, public IMDIChild, public ISettingsObserver {
  Q_OBJECT

public:
  using TClass = TChildClass;

  explicit TfrBaseChild(QWidget* owner);

  /// The window's element in desktop files, and the name of its factory. Empty for a window that is not saved.
  static QString LayoutName() { return {}; }
  static TChildBehaviour Behaviour() { return {}; }
  /// A class that allows only one window answers the open one.
  static TfrBaseChild* Singleton() { return nullptr; }

  // The registry. Names and codes ignore letter case; an unknown one gives null.
  static void RegisterFactory(const TChildClass& factoryClass);
  static const TChildClass* GetChildFactory(const QString& layoutName);
  static const TChildClass* FindChildClass(const QString& code);

  /// The class that the window was opened as; not known yet while it is constructed.
  const TChildClass& Class() const;
  /// Null until the window is placed.
  TMDIFrame* Frame() const { return fFrame; }
  /// Null for a window that is no display, or has no context.
  PVynContext DisplayContext() const;

  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& caption);
  /// The caption of a window that adds the count of its records to it, the caption without the count, and the
  /// caption that its sheet makes room for (`TMDIFrame::FittedCaption`), the caption itself when null.
  void SetCaption(const QString& caption, const QString& uncounted, const QString& fitted = {});
  /// The window's number among those of the same kind and context; 0 for none.
  int InstanceIndex() const { return fInstanceIndex; }
  void SetInstanceIndex(int index);
  int DisplayCount() const { return fDisplayCount; }

  /// The engine's handle of the table that the window shows.
  virtual std::int64_t GetViewID() const { return 0; }
  virtual void SetViewID(std::int64_t /*id*/) {}
  /// The code of the action whose context the window shows.
  virtual QString LayoutCode() const { return {}; }
  virtual QString LayoutCodeShort() const { return LayoutCode(); }
  /// That of the window's board.
  virtual TVynMarketType Market() const;

  /// Shows the frame.
  virtual void Display();
  /// Brings the open window to the user's attention. The context may be null.
  virtual void Activate(const PVynContext& context);
  virtual void RequestUpdate() {}
  void SettingsChanged() override {}
  /// Whether too little of the frame lies on its sheet: any of it off the sheet where snapping keeps frames inside.
  bool OutOfScreen() const;
  /// The same with any of it off the sheet (`whole`), or most of it.
  bool OutOfScreen(bool whole) const;

  void SaveLayout(const TXmlNode& node, TLayoutMode mode);
  /// An error is shown to the user, and the window keeps what was read so far.
  void LoadLayout(const TXmlNode& node, TLayoutMode mode);
  /// Called for a new window for which no layout was found.
  virtual void SetDefaultLayout() {}

  QWidget* Interior() override { return this; }
  void SetFrame(TMDIFrame* frame) override;

protected:
  /// The window has got its frame. The base gives that the images and the window's present size.
  virtual void FrameSetup();
  // An override calls these first, then handles its own elements.
  virtual void DoSaveLayout(const TXmlNode& node, TLayoutMode mode);
  virtual void DoLoadLayout(const TXmlNode& node, TLayoutMode mode);

  /// The menu of the frame's header.
  QMenu* CaptionMenu = Add<QMenu>("CaptionMenu");

private:
  friend class TMDIManager;

  void BuildCaptionMenu();
  void CaptionMenuPopup();
  void FitCascaded();
  void ChangeHeader(const std::function<void(TPanelHeader&)>& change);
  void MoveHeader(THeaderPosition position);
  void UpdateCaption();

  TCmdSubmenuItem* MoveToSheet = Add<TCmdSubmenuItem>("MoveToSheet", "Move To Sheet");
  QMenu* WinHeader = Add<QMenu>("WinHeader", "Window Header");
  TAction* CaptionTop = AddAction("CaptionTop", {.caption = "Top", .groupIndex = 1});
  TAction* CaptionLeft = AddAction("CaptionLeft", {.caption = "Left", .groupIndex = 1});
  TAction* CaptionHide = AddAction("CaptionHide", {.caption = "Hide", .groupIndex = 1});
  TAction* CaptionTiny = AddAction("CaptionTiny", {.caption = "Tiny"});

  const TChildClass* fClass = nullptr;
  TMDIFrame* fFrame = nullptr;
  QString fCaption;
  QString fUncountedCaption;
  QString fFittedCaption;
  int fInstanceIndex = 0;
  int fDisplayCount = 0;
  /// The size that the window opens at where nothing shapes it.
  QSize fDesignSize;
  /// The size that the window opened at before it gave way to a small sheet, and the size that it gave way to. While it
  /// keeps the latter, which the user didn't choose, a window of its kind opened after it opens at the former. A saved
  /// desktop keeps the size that shows: the windows of a desktop that loads don't give way, and would reach past the
  /// sheet.
  QSize fUnfittedSize;
  QSize fFittedSize;
};

/// The child window that a frame hosts, or null.
TfrBaseChild* ChildByFrame(const TMDIFrame* frame);

}  // namespace salvent
