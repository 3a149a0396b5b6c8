#include "ui/controls/actions/BrowseAction.h"

#include "platform/Text.h"
#include "store/VynData.h"
#include "store/criteria/VynFilter.h"
#include "ui/controls/actions/BaseContext.h"
#include "ui/controls/actions/BrowseStyler.h"

namespace salvent {
namespace {

/// Only keeps the styles, for a window that paints with them itself.
class TPlainStyler final : public TKelmaCustomStyler {
public:
  TPlainStyler() : TKelmaCustomStyler(nullptr, std::make_unique<TKelmaStyles>()) {}

protected:
  void ApplyStyles() override { Target()->update(); }
};

template <class Interface>
class TVynDisplayContext : public TVynContext<Interface> {
public:
  explicit TVynDisplayContext(TVynStyledAction& action)
      : TVynContext<Interface>(action), fColors(action.SharedColors()), fStyler(action.CreateStyler()) {
    fStyler->Styles().Items().Borrow(*fColors);
  }

  TKelmaCustomStyler& GetStyler() override { return *fStyler; }
  int GetImageIndex() const override { return this->Action() ? this->Action()->ImageIndex() : imgNone; }

private:
  std::shared_ptr<const TKelmaColorsCollection> fColors;
  std::unique_ptr<TKelmaCustomStyler> fStyler;
};

class TVynBrowseContext final : public TVynDisplayContext<IVynBrowseContext> {
public:
  explicit TVynBrowseContext(TVynBrowseAction& action)
      : TVynDisplayContext(action),
        fOptions(action.Options),
        fStore(fOptions.Has(boLateBinding) ? Stores().Find(action.Store) : Stores().GetStore(action.Store)),
        fTableName(action.Table),
        fTableToLoadName(action.TableToLoad.isEmpty() ? action.Table : action.TableToLoad),
        fTable(LookUp(action.Table)),
        fTableToLoad(action.TableToLoad.isEmpty() ? fTable.get() : LookUp(action.TableToLoad)),
        fFields(action.Fields),
        fHiddenFields(action.HiddenFields),
        fOrder(action.Order.isEmpty() && fTable ? fTable->PrimaryKey() : action.Order),
        fCaptions(action.Captions) {
    if (action.Actions) fItems = action.Actions->Items;
  }

  TVynStore* GetStore() const override { return fStore; }
  // A late-bound window may be made before its session has tables, and finds them once they have come.
  TVynTable* GetTable() const override {
    if (!fTable && fOptions.Has(boLateBinding)) fTable = LookUp(fTableName);
    return fTable;
  }
  void SetTable(TVynTable* table) override {
    if (table) fTable = table;
  }
  TVynTable* GetTableToLoad() const override {
    if (!fTableToLoad && fOptions.Has(boLateBinding)) fTableToLoad = LookUp(fTableToLoadName);
    return fTableToLoad;
  }
  QStringList& GetFields() override { return fFields; }
  QStringList& GetHiddenFields() override { return fHiddenFields; }
  TVynFilter& GetFilter() override { return fFilter; }
  TVynActionItems& GetItems() override { return fItems; }
  const QString& GetOrder() const override { return fOrder; }
  void SetOrder(const QString& order) override { fOrder = order; }
  TVynBrowseOptions GetOptions() const override { return fOptions; }
  QString GetColumnCaption(const QString& field) const override {
    for (const TColumnCaption& column : fCaptions) {
      if (SameText(field, column.field)) return column.caption();
    }
    return {};
  }

private:
  TVynTable* LookUp(const QString& name) const {
    if (!fStore || name.isEmpty()) return nullptr;
    return fOptions.Has(boLateBinding) ? fStore->Tables().Find(name) : fStore->Tables().GetTable(name);
  }

  TVynBrowseOptions fOptions;
  TVynPointer<TVynStore> fStore;
  QString fTableName;
  QString fTableToLoadName;
  mutable TVynPointer<TVynTable> fTable;
  mutable TVynPointer<TVynTable> fTableToLoad;
  QStringList fFields;
  QStringList fHiddenFields;
  QString fOrder;
  TVynFilter fFilter;
  TVynActionItems fItems;
  std::vector<TColumnCaption> fCaptions;
};

class TVynWebViewContext final : public TVynDisplayContext<IVynWebViewContext> {
public:
  explicit TVynWebViewContext(TVynWebViewAction& action) : TVynDisplayContext(action), fLocation(action.Location) {}

  const QString& GetLocation() const override { return fLocation; }

private:
  QString fLocation;
};

}  // namespace

TVynStyledAction::TVynStyledAction(QObject* owner, const TContextInfo& info,
                                   const std::vector<TKelmaColorsInfo>& colors)
    : TVynContextAction(owner, info) {
  for (const TKelmaColorsInfo& set : colors) fColors->Add(set);
}

QStringList TVynStyledAction::ColorCaptions() const {
  QStringList captions;
  for (const TKelmaColors& set : *fColors) captions.append(set.Caption());
  return captions;
}

void TVynStyledAction::SetColorCaptions(const QStringList& captions) {
  for (int index = 0; index < std::min<qsizetype>(captions.size(), fColors->Count()); ++index) {
    Colors()[index].SetCaption(captions[index]);
  }
}

std::unique_ptr<TKelmaCustomStyler> TVynStyledAction::CreateStyler() {
  return std::make_unique<TPlainStyler>();
}

TVynBrowseAction::TVynBrowseAction(QObject* owner, const TContextInfo& info, const TBrowseInfo& browse)
    : TVynStyledAction(owner, info, browse.colors),
      Table(browse.table),
      Store(browse.store),
      TableToLoad(browse.tableToLoad),
      Fields(SplitCommaText(browse.fields)),
      HiddenFields(SplitCommaText(browse.hiddenFields)),
      Order(browse.order),
      Options(browse.options),
      Actions(browse.actions),
      Captions(browse.captions),
      OnFormat(browse.onFormat),
      OnRender(browse.onRender),
      OnGetText(browse.onGetText),
      OnOptimize(browse.onOptimize) {}

PVynContext TVynBrowseAction::CreateContext() {
  return std::make_shared<TVynBrowseContext>(*this);
}

std::unique_ptr<TKelmaCustomStyler> TVynBrowseAction::CreateStyler() {
  return std::make_unique<TVynBrowseStyler>(*this);
}

PVynContext TVynChartAction::CreateContext() {
  return std::make_shared<TVynDisplayContext<IVynChartContext>>(*this);
}

PVynContext TVynWebViewAction::CreateContext() {
  return std::make_shared<TVynWebViewContext>(*this);
}

}  // namespace salvent
