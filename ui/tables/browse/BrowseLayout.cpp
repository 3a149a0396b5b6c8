#include <algorithm>

#include "platform/Exceptions.h"
#include "store/VynData.h"
#include "store/criteria/ParamsXml.h"
#include "store/criteria/VynFilter.h"
#include "store/views/VynOrder.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/controls/styles/StylesXml.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/look/DefaultFont.h"

// How a table window keeps itself in a layout: the template (columns, order, look) and the user's filter.
namespace salvent {
namespace {

QString AlignmentName(TColumnAlignment alignment) {
  switch (alignment) {
    case caLeft: return "left";
    case caRight: return "right";
    case caCenter: return "center";
    case caDefault: return {};
  }
  return {};
}

TColumnAlignment AlignmentOf(const QString& name) {
  if (name == "left") return caLeft;
  if (name == "right") return caRight;
  return name == "center" ? caCenter : caDefault;
}

/// An order that names a column the table has lost since it was stored, or no column at all, can't be shown.
bool CanOrder(const TVynTable& table, const QString& order) {
  try {
    TVynOrderColumnList(table, order);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace

void TfrBaseBrowse::DoSaveLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseDisplay::DoSaveLayout(node, mode);
  SaveTemplate(node.AppendElement("Template"));
  if (mode != lmTemplate && fBrowseContext) SaveFilter(node, "Filter", fBrowseContext->GetFilter(), true);
}

void TfrBaseBrowse::DoLoadLayout(const TXmlNode& node, TLayoutMode mode) {
  TfrBaseDisplay::DoLoadLayout(node, mode);
  if (const TXmlNode pattern = node.Child("Template")) LoadTemplate(pattern);
  // A layout that sizes no column, as those of the desks that the program ships, leaves the columns to fit the first
  // rows in the user's language, as a window without a layout does. One whose widths are only a start, as those of a
  // module's own sheet, or of a window that the user has not shaped, widens them still for the rows that they cut.
  const std::vector<TVynGridColumn*> columns = Grid->Columns().Items();
  if (std::ranges::none_of(columns, [](const TVynGridColumn* column) { return column->CustomWidth(); })) {
    fFitDue = true;
    FitCaptionsWhileEmpty();
  } else if (const TXmlNode pattern = node.Child("Template"); pattern && pattern.GetBoolAttr("GrowToFit")) {
    fWidenDue = true;
    Grid->GrowToFit = true;
  }
  if (mode != lmTemplate && fBrowseContext && node.Child("Filter")) {
    LoadFilter(node, "Filter", fBrowseContext->GetFilter(), false);
  }
}

void TfrBaseBrowse::SaveTemplate(const TXmlNode& node) const {
  const QString order = fUncheckedOrder  ? *fUncheckedOrder
                        : fView          ? fView->OrderBy()
                        : fBrowseContext ? fBrowseContext->GetOrder()
                                         : QString();
  if (!order.isEmpty()) node.SetAttr("Order", order);
  if (Grid->Options().Has(tgoCheckboxes)) node.SetBoolAttr("CheckMarks", true);
  if (Grid->HiliteStep() != 0) node.SetIntAttr("Bands", Grid->HiliteStep());
  if (!Grid->Options().Has(tgoRowLines)) node.SetBoolAttr("RowLines", false);
  if (!Grid->Options().Has(tgoColLines)) node.SetBoolAttr("ColLines", false);
  if (fHeaderWordWrap) node.SetBoolAttr("HeaderWordWrap", *fHeaderWordWrap);
  if (Grid->GrowToFit) node.SetBoolAttr("GrowToFit", true);
  if (Grid->font() != Grid->parentWidget()->font()) node.SetAttr("Font", Grid->font().toString());
  if (auto* styled = dynamic_cast<IVynStyledContext*>(GetContext().get())) {
    if (const TKelmaStyles& styles = styled->GetStyler().Styles(); styles.Customized()) {
      SaveStyles(node.AppendElement("Styles"), styles);
    }
  }
  for (const TVynGridColumn* column : Grid->Columns().Items()) {
    const TXmlNode element = node.AppendElement("Column");
    element.SetAttr("Name", column->Mapping());
    if (!column->Visible()) element.SetBoolAttr("Visible", false);
    if (column->CustomWidth()) element.SetIntAttr("Width", column->Width());
    if (!column->GrowToFit) element.SetBoolAttr("GrowToFit", false);
    if (!column->Caption().isEmpty()) element.SetAttr("Caption", column->Caption());
    if (const QString align = AlignmentName(column->Alignment()); !align.isEmpty()) element.SetAttr("Align", align);
  }
}

/// The columns that the template lists come first, in its order; a column that it doesn't know stays, hidden.
void TfrBaseBrowse::LoadTemplate(const TXmlNode& node) {
  const QStringList& hidden = fBrowseContext ? fBrowseContext->GetHiddenFields() : QStringList();
  Grid->BatchLayout([&] {
    const std::vector<TXmlNode> listed = node.Children("Column");
    if (!listed.empty()) {
      for (TVynGridColumn* column : Grid->Columns().Items()) column->SetVisible(false);
    }
    // A column that the table has lost since is left out.
    const TVynTable* shown = GetGridView() ? GetGridView()->Table() : SourceTable();
    fColumnsUnchecked = fColumnsUnchecked || (!shown && !listed.empty());
    int place = 0;
    for (const TXmlNode& element : listed) {
      const QString listed = element.GetAttr("Name");
      if (listed.isEmpty() || !IsFieldVisible(hidden, listed)) continue;
      const QString name = ShownField(shown, listed);
      if (shown && !shown->Columns().Find(name)) continue;
      TVynGridColumn* column = Grid->Columns().Find(name);
      if (!column) column = Grid->Columns().Add(name);
      column->SetIndex(place++);
      column->SetVisible(element.GetBoolAttr("Visible", true));
      column->SetWidth(element.GetIntAttr("Width"));
      column->GrowToFit = element.GetBoolAttr("GrowToFit", true);
      column->SetCaption(element.GetAttr("Caption"));
      column->SetAlignment(AlignmentOf(element.GetAttr("Align")));
    }
    Grid->SetOption(tgoCheckboxes, node.GetBoolAttr("CheckMarks"));
    Grid->SetHiliteStep(node.GetIntAttr("Bands"));
    Grid->SetOption(tgoRowLines, node.GetBoolAttr("RowLines", true));
    Grid->SetOption(tgoColLines, node.GetBoolAttr("ColLines", true));
    if (node.HasAttr("HeaderWordWrap")) {
      fHeaderWordWrap = node.GetBoolAttr("HeaderWordWrap");
      TTavroHeaderOptions header = Grid->Header().Options;
      header.Set(thoWordWrap, *fHeaderWordWrap);
      Grid->SetHeaderOptions(header);
    }
    if (QFont font; node.HasAttr("Font") && font.fromString(node.GetAttr("Font"))) {
      KeepSchemeSize(font);
      Grid->setFont(font);
    }
  });
  if (auto* styled = dynamic_cast<IVynStyledContext*>(GetContext().get()); styled && node.Child("Styles")) {
    try {
      LoadStyles(node.Child("Styles"), styled->GetStyler().Styles());
    } catch (const EConvertError&) {
      // A damaged colour leaves the window in the colours of all tables, and the rest of the template stands.
    }
  }
  if (!node.HasAttr("Order") || !fBrowseContext || fBrowseContext->GetOptions().Has(boNoSorting)) return;
  const QString order = node.GetAttr("Order");
  const TVynTable* shown = GetGridView() ? GetGridView()->Table() : SourceTable();
  if (!shown) {
    fUncheckedOrder = order;
    return;
  }
  // The window keeps its own order rather than fail to open.
  if (!CanOrder(*shown, order)) return;
  fUncheckedOrder.reset();
  fBrowseContext->SetOrder(order);
  if (fView) Guarded([&] { fView->SetOrderBy(order); });
}

void TfrBaseBrowse::MeetTableOfLayout(const TVynTable& table) {
  if (std::exchange(fColumnsUnchecked, false)) {
    const TVynGridColumns columns = Grid->Columns();
    for (int index = columns.Count() - 1; index >= 0; --index) {
      if (!table.Columns().Find(columns[index]->Mapping())) columns.Delete(index);
    }
  }
  if (const std::optional<QString> order = std::exchange(fUncheckedOrder, std::nullopt)) {
    if (fBrowseContext && CanOrder(table, *order)) fBrowseContext->SetOrder(*order);
  }
}

}  // namespace salvent
