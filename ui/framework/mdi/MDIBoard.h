#pragma once

#include <deque>
#include <memory>
#include <vector>

#include <QColor>
#include <QUuid>

#include "ui/framework/mdi/MDIEvent.h"
#include "ui/framework/mdi/MDIFactory.h"

namespace salvent {

class IMDIChild;
class TMDIPanel;

/// A row of sheets, one of which is shown. Sheet 0 lives as long as the board; its frames float above the sheet shown.
/// Boards come from `TMDISystem::Append` and `WorkingCopy`.
class TMDIBoard {
public:
  TMDIBoard();
  virtual ~TMDIBoard();
  Q_DISABLE_COPY_MOVE(TMDIBoard)

  /// Null for a working copy, as is the panel.
  TMDISystem* Owner() const { return fOwner; }
  TMDIPanel* Panel() const { return fPanel; }
  int Index() const;
  const TMDIFactory& Factory() const { return *fFactory; }

  /// The background; invalid when none is set.
  QColor Color() const { return fColor; }
  void SetColor(const QColor& color);

  int Count() const { return static_cast<int>(fItems.size()); }
  TMDILayer* Item(int index) const;
  int IndexOf(const TMDILayer* layer) const;
  /// The index of the sheet with this identity, or -1. A text that is neither empty nor a GUID is an EConvertError.
  int FindLayer(const QString& id) const;
  /// Whether a sheet can have the text as its identity: a GUID in braces.
  static bool IsLayerID(const QString& text);
  int FindLayer(QUuid id) const;
  TMDIFrame* FindFrame(const IMDIChild* child) const;

  virtual bool CanAdd(bool /*showWarning*/) { return true; }
  /// Without an `id` the sheet gets a new identity.
  TMDILayer* Append(const QString& caption, int icon, const QString& id = {});
  TMDILayer* Insert(int index, const QString& caption, int icon, const QString& id = {});
  /// Deletes a sheet with its frames. These two ignore sheet 0 and indexes out of range.
  void Delete(int index);
  void MoveTo(int oldIndex, int newIndex);
  /// Deletes every frame and every sheet but sheet 0.
  virtual void Clear();

  int Active() const { return IndexOf(fActive); }
  void SetActive(int index);
  bool CanGoBack() const { return !fVisits.empty(); }
  /// Returns to the sheet shown before, without recording the one that is left.
  void GoBack();

  /// A board without widgets on screen, whose frames stand for those of this one, to be edited and then assigned.
  std::unique_ptr<TMDIBoard> WorkingCopy() const;
  /// Makes the sheets and the places of the frames those of a working copy. Frames that it lacks are deleted.
  void Assign(const TMDIBoard& copy);

protected:
  /// Called once the board has its panel and sheet 0.
  virtual void AfterConstruction() {}

private:
  friend class TMDILayer;
  friend class TMDISystem;

  static std::unique_ptr<TMDIBoard> Create(std::shared_ptr<const TMDIFactory> factory, TMDIPanel* panel);
  static void CopyProperties(const TMDILayer& from, TMDILayer& to);

  void Notify(TMDIEventType type, int layer = -1, int frame = -1) const;
  void NotifySwitch() const;
  TMDILayer* InsertLayer(int index, std::unique_ptr<TMDILayer> layer);
  void PanelResized(bool firstSize);
  void AssignLayer(int index, const TMDILayer& source);
  void DeleteWhatIsMissingFrom(const TMDIBoard& copy);

  std::shared_ptr<const TMDIFactory> fFactory;
  TMDISystem* fOwner = nullptr;
  TMDIPanel* fPanel = nullptr;
  QColor fColor;
  std::vector<std::unique_ptr<TMDILayer>> fItems;
  TMDILayer* fActive = nullptr;
  /// The sheets shown before, oldest first.
  std::deque<TMDILayer*> fVisits;
  bool fReportsSwitches = true;
  bool fRecordsVisits = true;
};

}  // namespace salvent
