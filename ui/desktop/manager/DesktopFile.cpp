#include <algorithm>
#include <new>

#include <QScopedValueRollback>

#include "foundation/xml/XmlUtils.h"
#include "platform/Text.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/ParamsXml.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/desktop/manager/Curtain.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/manager/SheetNames.h"

// A desktop file is Layout > Board > (Sheets > Sheet | TopOne) > window. An old one has a single board's content
// directly under the root, and calls TopOne "Global".
namespace salvent {
namespace {

constexpr std::int64_t AnyOrderMethod = -1;

/// A desk that this terminal supplies is drawn for a sheet of one size, and marks the windows that reach its right and
/// bottom edges with "snapright" and "snapbottom", which a saved desktop never writes. Its windows open as the file
/// says, and the sheet then holds them to the drawing, so that they share any larger sheet as drawn. A window whose
/// place in the drawing is damaged to no size has no part in it, and stays where it opened.
class TDrawnDesk {
public:
  explicit TDrawnDesk(const TXmlNode& sheet) {
    bool right = false;
    bool bottom = false;
    for (const TXmlNode& window : sheet.Children()) {
      const TXmlNode position = window.Child("Position");
      if (!position || window.GetBoolAttr("Closed") || Drawn(position).isEmpty()) continue;
      fDrawing |= Drawn(position);
      right = right || position.GetBoolAttr("snapright");
      bottom = bottom || position.GetBoolAttr("snapbottom");
    }
    // The drawing is of the whole sheet, from its corner.
    fDrawing = right && bottom ? QRect(QPoint(), fDrawing.bottomRight()) : QRect();
  }

  /// Notes where the drawing puts the window that `node` has opened.
  void Opened(const TXmlNode& node, const TfrBaseChild& child) const {
    const QRect drawn = Drawn(node.Child("Position"));
    if (fDrawing.isNull() || drawn.isEmpty() || !child.Frame() || !child.Frame()->Layer()) return;
    child.Frame()->Layer()->SetDrawnBounds(child.Frame(), drawn);
  }

  void Fit(TMDILayer& layer) const {
    if (!fDrawing.isNull()) layer.FitDrawing(fDrawing);
  }

private:
  static QRect Drawn(const TXmlNode& position) {
    QRect bounds;
    if (position) LoadBounds(position, bounds, true);
    return bounds;
  }

  /// The sheet that the desk is drawn for; null for a desk that isn't drawn.
  QRect fDrawing;
};

/// A window of the user's desktop that is kept unopened, as a saved desktop writes it: without the marks of a drawn
/// desk, which would have the next logon take the desktop, whose other windows the sheet has since placed, for a
/// drawing again, and move them once more.
TXmlNode AsSaved(const TXmlNode& window) {
  if (const TXmlNode position = window.Child("Position")) {
    for (const char* mark : {"snapright", "snapbottom"}) position.RemoveAttr(mark);
  }
  return window;
}

/// The most recently used window goes last, so that it is on top again.
void SaveWindows(const TXmlNode& node, const TQRALayer& layer) {
  for (int index = layer.Count() - 1; index >= 0; --index) {
    TfrBaseChild* child = ChildByFrame(layer.MRU(index));
    if (child && !child->Class().LayoutName.isEmpty()) {
      child->SaveLayout(node.AppendElement(child->Class().LayoutName), lmComplete);
    }
  }
  CopyChildren(layer.Storage, node);
}

void SaveSheet(const TXmlNode& node, const TQRALayer& layer) {
  node.SetAttr("Name", layer.Caption());
  if (!layer.SuppliedName.isEmpty() && layer.Caption() == SuppliedSheetName(layer.SuppliedName)) {
    node.SetAttr("Supplied", layer.SuppliedName);
  }
  if (!layer.AutoID()) node.SetAttr("ID", layer.IDText());
  if (layer.FileName().isEmpty()) {
    node.SetIntAttr("Icon", layer.Icon());
  } else {
    node.SetAttr("FileName", layer.FileName());
  }
  SaveWindows(node, layer);
}

void SaveBoard(const TXmlNode& node, const TQRABoard& board) {
  if (SupportedMarketTypes.Count() > 1 && board.Market != mktAnything) SaveMarket(node, board.Market);
  if (!board.Visible()) {
    CopyChildren(board.Layout, node);
    if (board.Layout.HasAttr("Active")) node.SetAttr("Active", board.Layout.GetAttr("Active"));
    return;
  }
  const TXmlNode sheets = node.AppendElement("Sheets");
  sheets.SetBoolAttr("ShowLayerCaptions", Settings().Profile().ShowLayerCaptions);
  for (int index = 1; index < board.Count(); ++index) SaveSheet(sheets.AppendElement("Sheet"), *board.Layer(index));
  SaveWindows(node.AppendElement("TopOne"), *board.Layer(0));
  node.SetIntAttr("Active", board.Active() - 1);
}

bool IsLegacy(const TXmlNode& root) {
  return root.Child("Global") || root.Child("Sheets") || !root.Child("Board");
}

std::vector<TXmlNode> BoardNodes(const TXmlNode& root, TMDILoadMode mode) {
  return mode == mdiNormal && IsLegacy(root) ? std::vector{root} : root.Children("Board");
}

TXmlNode OnTopNode(const TXmlNode& board) {
  return board.Child("TopOne") ? board.Child("TopOne") : board.Child("Global");
}

int CountWindows(const std::vector<TXmlNode>& boards) {
  int total = 0;
  for (const TXmlNode& board : boards) {
    std::vector<TXmlNode> sheets = board.Child("Sheets").Children("Sheet");
    sheets.resize(std::min<std::size_t>(sheets.size(), MaxSheets));
    sheets.push_back(OnTopNode(board));
    int count = 0;
    for (const TXmlNode& sheet : sheets) count += std::min(sheet.ChildCount(), MaxWindowsPerSheet);
    total += std::min(count, MaxWindows);
  }
  return total;
}

}  // namespace

/// One reading of a desktop file.
class TDesktopReader {
public:
  TDesktopReader(TMDIManager& manager, TMDILoadMode mode) : fManager(manager), fMode(mode) {}

  /// The windows of a user's desktop that couldn't be opened; their elements stay on their sheets.
  QStringList Unopened;

  void Read(const TXmlNode& root) {
    const TSnappingPause pause(fManager.Snapping());
    const QScopedValueRollback keepInside(fManager.Snapping().KeepInside, false);
    const TCurtainScope curtain(fManager, mdiLoading, CountWindows(BoardNodes(root, fMode)));
    fManager.SetActive(-1);
    if (fMode == mdiNormal) {
      const QStringList deleted = LoadStrings(root, "DeletedLayers", "ID");
      fManager.fDeletedLayers = {deleted.begin(), deleted.end()};
      for (int index = 0; index < fManager.Count(); ++index) fManager.Board(index)->Layout = {};
    }

    RunAndFinish([&] { ReadBoards(root); }, [this] { ShowASheetOnEveryBoard(); });
  }

private:
  void ReadBoards(const TXmlNode& root) {
    if (fMode == mdiNormal && IsLegacy(root)) {
      TQRABoard* visible = fManager.FindFirstVisible();
      ReadBoard(root, visible ? *visible : *fManager.Board(0));
    } else {
      for (const TXmlNode& node : root.Children("Board")) ReadOrKeepBoard(node);
    }
  }

  /// Also on those that the file doesn't mention, or whose reading failed.
  void ShowASheetOnEveryBoard() {
    for (int index = 0; index < fManager.Count(); ++index) {
      TQRABoard* board = fManager.Board(index);
      board->Empty();
      if (board->Active() == 0) board->SetActive(1);
    }
  }

  void ReadOrKeepBoard(const TXmlNode& node) {
    TQRABoard* board = fManager.BoardOfMarket(LoadMarket(node, mktAnything));
    if (!board || fOutOfMemory) return;
    if (board->Visible()) {
      ReadBoard(node, *board);
    } else if (fMode == mdiNormal) {
      board->Layout = node.Clone();
    }
  }

  void ReadBoard(const TXmlNode& node, TQRABoard& board) {
    board.SetActive(0);
    ReadWindows(OnTopNode(node), *board.Layer(0));

    const TXmlNode sheets = node.Child("Sheets");
    if (bool& captions = Settings().Profile().ShowLayerCaptions; fMode == mdiNormal) {
      captions = sheets.GetBoolAttr("ShowLayerCaptions", captions);
    }
    int active = board.Count() - 1;
    for (const TXmlNode& sheet : sheets.Children("Sheet")) {
      const int existing = board.FindLayer(SheetID(sheet));
      const bool reuses = existing > 0 && fMode != mdiNormal;
      if (fOutOfMemory || (!reuses && !board.CanAdd(false))) break;
      if (existing > 0) active = existing - 1;
      if (!reuses) {
        ReadWindows(sheet, AppendSheet(sheet, board));
      } else if (fMode == mdiReplaceExisting) {
        board.Layer(existing)->Clear();
        ReadWindows(sheet, *board.Layer(existing));
      }
    }
    board.Empty();

    active = node.Child("Active") ? LoadInteger(node.Child("Active"), active) : node.GetIntAttr("Active", active);
    board.SetActive(active >= 0 && active < board.Count() - 1 ? active + 1 : 1);
  }

  /// A sheet of the user's desktop whose identity is damaged comes back under a new one: only the sheets that the
  /// program supplies are found again by theirs, and theirs are never damaged.
  QString SheetID(const TXmlNode& sheet) const {
    const QString id = sheet.GetAttr("ID");
    return fMode == mdiNormal && !TMDIBoard::IsLayerID(id) ? QString() : id;
  }

  TQRALayer& AppendSheet(const TXmlNode& node, TQRABoard& board) {
    QString fileName = node.GetAttr("FileName");
    int icon = fileName.isEmpty() ? node.GetIntAttr("Icon", -1) : -1;
    try {
      if (!fileName.isEmpty()) icon = fManager.PageImages().LoadExternalPageIcon(fileName);
    } catch (const EStreamError&) {
      fileName.clear();
    }
    // A sheet without a name has the default one, which the terminal names as it names those that it supplies.
    const QString name = Trim(node.GetAttr("Name"));
    QString supplied = Trim(node.GetAttr("Supplied"));
    if (supplied.isEmpty() && name.isEmpty()) supplied = DefaultSheetName.english;
    const QString caption = GetUniqueSheetName(board, nullptr, supplied.isEmpty() ? name : SuppliedSheetName(supplied));
    auto& layer = static_cast<TQRALayer&>(*board.Append(caption, icon, SheetID(node)));
    layer.SetFileName(fileName);
    layer.SuppliedName = supplied;
    return layer;
  }

  void ReadWindows(const TXmlNode& node, TQRALayer& layer) {
    const QScopedValueRollback loading(fManager.fLoadingLayer, &layer);
    const TDrawnDesk drawn(node);
    for (const TXmlNode& window : node.Children()) {
      if (fOutOfMemory) return;
      fManager.fCurtain->Step();
      if (window.GetBoolAttr("Closed")) {
        layer.Storage.AppendChild(window.Clone());
      } else if (const TfrBaseChild* child = OpenOrDropWindow(window)) {
        drawn.Opened(window, *child);
      } else if (fMode == mdiNormal) {
        // A desktop is the user's work: what this terminal, or this user, can't open now goes back into the file.
        layer.Storage.AppendChild(AsSaved(window.Clone()));
        Unopened << WindowName(window);
      }
    }
    drawn.Fit(layer);
  }

  /// The caption of the window's command where the terminal has it, else the window's kind and code.
  QString WindowName(const TXmlNode& node) const {
    const QString code = node.GetAttr("Code");
    if (code.isEmpty()) return node.Name();
    if (const TVynContextAction* action = fManager.Host().FindContextAction(code)) {
      if (const QString caption = action->DisplayCaption(); !caption.isEmpty()) return QString("\"%1\"").arg(caption);
    }
    return QString("%1 \"%2\"").arg(node.Name(), code);
  }

  /// One window that fails doesn't cost the user the rest of the desktop. The window opened; null when none did.
  TfrBaseChild* OpenOrDropWindow(const TXmlNode& node) {
    QPointer<TfrBaseChild> child;
    try {
      child = AppendWindow(node);
      if (!child) return nullptr;
      child->Display();
      if (child && child->Frame()) child->Frame()->Layer()->SetActive(child->Frame());
      return child;
    } catch (const std::exception& error) {
      fOutOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
      Free(child);
      return nullptr;
    }
  }

  TfrBaseChild* AppendWindow(const TXmlNode& node) {
    const TChildClass* factory = TfrBaseChild::GetChildFactory(node.Name());
    if (!factory) return nullptr;
    const QString code = node.GetAttr("Code");
    PVynContext context;
    if (!code.isEmpty()) {
      TVynContextAction* action = fManager.Host().FindContextAction(code);
      const TVynMarketTypes market = fManager.GetActiveBoard()->Market;
      if (!action || !AccessManager().Accessible(action, market, AnyOrderMethod)) return nullptr;
      context = action->Prepare();
    }
    const TChildClass& childClass = factory->GetChildClass(code);
    if (!context && childClass.Behaviour.Has(cbContextRequired)) return nullptr;
    return fManager.AppendChild(&childClass, context, node, true);
  }

  TMDIManager& fManager;
  TMDILoadMode fMode;
  bool fOutOfMemory = false;
};

void TMDIManager::Save(const TXmlNode& root) const {
  for (int index = 0; index < Count(); ++index) SaveBoard(root.AppendElement("Board"), *Board(index));
  root.SetIntAttr("Board", Active());
  DropChild(root, "DeletedLayers");
  SaveStrings(root, {fDeletedLayers.begin(), fDeletedLayers.end()}, "DeletedLayers", "ID");
}

QStringList TMDIManager::Load(const TXmlNode& root, TMDILoadMode mode) {
  if (Count() == 0) return {};
  TDesktopReader reader(*this, mode);
  RunAndFinish([&] { reader.Read(root); }, [&] { ActivateBoard(root.GetIntAttr("Board", -1)); });
  return reader.Unopened;
}

void TMDIManager::CheckLayout(const TXmlNode& root) const {
  if (Count() == 0) return;
  for (const TXmlNode& board : BoardNodes(root, mdiNormal)) {
    for (const TXmlNode& sheet : board.Child("Sheets").Children("Sheet")) Item(0)->FindLayer(sheet.GetAttr("ID"));
    LoadInteger(board.Child("Active"), 0);
  }
}

}  // namespace salvent
