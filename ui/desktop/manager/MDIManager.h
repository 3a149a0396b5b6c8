#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QPointer>
#include <QStringList>

#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/PageImages.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDISystem.h"
#include "ui/toolkit/forms/KeyStroke.h"

class QToolBar;

namespace salvent {

class TCurtain;
class TSheetButtons;
class TVynContextAction;

enum class TMDIStatus {
  mdiRegular,
  mdiLoading,
  mdiClosing,  ///< Windows are being closed in bulk.
};
using enum TMDIStatus;

/// What becomes of a sheet whose identity the board has already.
enum class TMDILoadMode {
  mdiNormal,  ///< A whole desktop, onto an empty one.
  mdiSkipExisting,
  mdiReplaceExisting,
};
using enum TMDILoadMode;

enum class TLayerChoice { Next, Previous, First, Last, Back };

/// What the desktop manager asks of the main window.
class IMDIManagerHost {
public:
  virtual ~IMDIManagerHost() = default;

  /// Null when there is none.
  virtual TVynContextAction* FindContextAction(const QString& code) = 0;
  virtual TAction* GetGoToWindowAction() = 0;
  /// The position in the toolbar of the item that the sheet buttons follow; -1 puts them first.
  virtual int GetToolBarStartIndex() const = 0;
};

/// Arranges the child windows on the sheets of one board for each supported market. It decides whether and where a
/// window opens, which layout it starts with and which number it gets.
class TMDIManager : public TMDISystem {
public:
  /// The boards fill `parent`; the toolbar gets a button for each sheet of the board that shows.
  TMDIManager(IMDIManagerHost& host, QWidget* parent, QToolBar* toolbar);
  ~TMDIManager() override;

  /// Without it every board is visible.
  std::function<bool(TVynMarketType market)> OnGetBoardVisible;
  /// The layout of a closing window has been stored.
  std::function<void(const TXmlNode& layout, TfrBaseChild& child)> OnStoreOnFrameClose;
  std::function<void(TfrBaseChild& copy)> OnAfterChildCopy;
  /// The desktop is in its regular state again, after windows have been loaded or closed.
  std::function<void()> OnActivityEnded;

  TMDIStatus Status() const { return fStatus; }
  IMDIManagerHost& Host() const { return fHost; }
  TPageImages& PageImages() { return fPageImages; }

  // The whole desktop.

  /// Closes every window and deletes every sheet.
  void Clear();
  /// Gives the boards that have no sheet the default one, and shows a board.
  void Empty();
  /// Appends the boards to the root element of a desktop file.
  void Save(const TXmlNode& root) const;
  /// Returns the windows of a desktop loaded in mode mdiNormal that couldn't be opened, by element name and code. Their
  /// elements are kept on their sheets and saved with them.
  QStringList Load(const TXmlNode& root, TMDILoadMode mode);
  /// Throws what would end Load half-way, so that a damaged file can be refused before the desktop is cleared.
  void CheckLayout(const TXmlNode& root) const;
  /// Whether the user has deleted the sheet with this identity.
  bool LayerWasDeleted(const QString& id) const { return fDeletedLayers.contains(id); }

  /// Covers the desktop and takes the status, unless it is covered. `count` is the range of the progress, if any.
  void ShowCurtain(TMDIStatus status, int count = 0);
  void HideCurtain();

  // Boards and sheets.

  TQRABoard* Board(int index) const { return static_cast<TQRABoard*>(Item(index)); }
  /// While a desktop is loading, these two are the ones being filled.
  TQRABoard* GetActiveBoard() const;
  TQRALayer* GetActiveLayer() const;
  TQRABoard* BoardOfMarket(TVynMarketType market) const;
  TQRABoard* FindFirstVisible() const;
  /// The first visible board takes the place of one that is hidden or doesn't exist.
  void ActivateBoard(int index);
  void SwitchToMarket(TVynMarketType market);
  QColor GetColor() const;
  void SetColor(const QColor& color);

  /// Asks for the name and icon of a new sheet, which goes last for the index -1. Null when the user declines.
  TMDILayer* AppendLayer(TMDIBoard* board, int index = -1);
  void DeleteLayer(TMDILayer* layer);
  /// Makes the sheet buttons anew.
  void UpdateLayers();
  bool CanChooseLayer(TLayerChoice choice) const;
  void ChooseLayer(TLayerChoice choice);
  /// Alt+1 to Alt+9 choose a sheet. Returns whether the key was one of them.
  bool DialogKey(const TKeyStroke& stroke);

  // Windows.

  /// Makes a window, for the caller to display. Null when an open window was activated instead, or a limit is reached.
  TfrBaseChild* AppendChild(const TChildClass* childClass, const PVynContext& context, const TXmlNode& layout = {},
                            bool forceNew = false);
  /// Opens a copy of the active window.
  void CopyChild();
  /// With a null sheet, asks for a new one. True when the window has moved and still shows.
  bool MoveToLayer(TMDIFrame* frame, TMDILayer* layer);
  bool CanMoveChild(const TMDILayer& layer) const;
  void SelectFrame(TMDIFrame* frame);

  /// The frame that holds the main window's focus; with `ifFormActive`, only while the main window is the active one.
  TMDIFrame* GetActiveFrame(bool ifFormActive = true) const;
  TfrBaseChild* GetActiveChild() const { return ChildByFrame(GetActiveFrame()); }
  /// The open windows, oldest first. An entry becomes null when its window goes.
  std::vector<QPointer<TfrBaseChild>> Children() const;

  /// Closes the windows that show the view with this handle, without remembering their layouts.
  void FailViews(std::int64_t viewID);
  void UpdateChildren();
  /// Closes the newest window.
  void LowResources();

  // Menus.

  /// Fills the menu with the sheets that the active window can go to.
  void PopulateMoveToLayerMenu(QMenu* menu);
  /// Appends the windows that show, and the way to the others, in place of those it has appended before.
  void PopulateLayerFramesMenu(QMenu* menu);
  /// Lets the user pick a window from the list of all.
  void ShowWindowList();

protected:
  void Handle(const TMDIEvent& event) override;

private:
  friend class TDesktopReader;

  void BoardSwitched(int index);
  void FrameOpened(TMDIFrame* frame);
  void FrameClosed(TMDIFrame* frame);
  int LayerIndexOf(TLayerChoice choice) const;
  void Inform(const QString& message, const QString& details) const;
  /// The frame that holds the control, if any.
  static TQRAFrame* FrameAround(QWidget* control);

  TQRALayer* LayerForNewChild(const TChildClass& childClass, bool hasLayout) const;
  TfrBaseChild* OpenChild(const TChildClass* childClass, const PVynContext& context, const TXmlNode& layout,
                          TLayoutMode mode, bool forceNew);
  /// The active board's sheets, with `first` before the others.
  std::vector<TQRALayer*> LayersFrom(TQRALayer* first) const;
  TfrBaseChild* FindSimilar(const TChildClass& childClass, IVynContext& context) const;
  void LoadInitialLayout(TfrBaseChild& child, TQRALayer& layer) const;
  TXmlNode FindLayout(TQRALayer& layer, const TfrBaseChild& child) const;
  std::vector<TfrBaseChild*> Twins(const TfrBaseChild& child) const;
  void StoreClosedLayout(TfrBaseChild& child, TQRALayer& layer);

  IMDIManagerHost& fHost;
  QWidget* fParent;
  TPageImages fPageImages;
  std::unique_ptr<TSheetButtons> fButtons;
  std::unique_ptr<TCurtain> fCurtain;
  TMDIStatus fStatus = mdiRegular;
  /// The open frames, oldest first.
  std::vector<TMDIFrame*> fFrames;
  std::set<QString> fDeletedLayers;
  /// The board that shows, or -1.
  int fCurrentBoard = -1;
  /// Null unless a sheet is being filled.
  TQRALayer* fLoadingLayer = nullptr;
  /// The frame that last had the keyboard focus, for the commands of a menu that the keyboard opens.
  QPointer<TQRAFrame> fFocusedFrame;
};

/// Keeps the desktop covered for a scope.
class TCurtainScope {
public:
  TCurtainScope(TMDIManager& manager, TMDIStatus status, int count = 0) : fManager(manager) {
    manager.ShowCurtain(status, count);
  }
  ~TCurtainScope() { fManager.HideCurtain(); }
  Q_DISABLE_COPY_MOVE(TCurtainScope)

private:
  TMDIManager& fManager;
};

}  // namespace salvent
