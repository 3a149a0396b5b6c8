#include "ui/tables/dialogs/BrowseSetupDialog.h"

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "store/VynData.h"
#include "ui/controls/basic/FontDialog.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/dialogs/BasePresetDialog.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

/// The text of an enumerated code that is listed, as the side's "Buy" of a book's "B": the same column to the user.
bool ListedAsCode(const TVynColumn& column, const QStringList& listed) {
  const TVynColumn* code = column.SourceField();
  const TVynTable* constants = column.MasterTable();
  return code && constants && constants->Name().startsWith("ENUM_", Qt::CaseInsensitive) &&
         listed.contains(code->Name(), Qt::CaseInsensitive);
}

constexpr int NameRole = Qt::UserRole;
constexpr int CaptionRole = Qt::UserRole + 1;
constexpr int DefaultCaptionRole = Qt::UserRole + 2;
constexpr int AlignRole = Qt::UserRole + 3;

constexpr TText SetUpCaption{"BrowseSetup", "CaptionOf", "Set Up: %s"};
constexpr TText ColumnsPage{"BrowseSetup", "ColumnsPage", "Columns"};
constexpr TText StylePage{"BrowseSetup", "StylePage", "Style"};
constexpr TText ColorsPage{"BrowseSetup", "ColorsPage", "Colors"};
constexpr TText FontCaption{"BrowseSetup", "FontCaption", "Font of the Table"};
constexpr TText AlignUsual{"BrowseSetup", "AlignUsual", "Usual"};
constexpr TText AlignLeft{"BrowseSetup", "AlignLeft", "Left"};
constexpr TText AlignRight{"BrowseSetup", "AlignRight", "Right"};
constexpr TText AlignCentre{"BrowseSetup", "AlignCentre", "Centre"};
constexpr std::array<const TText*, 4> AlignNames{&AlignUsual, &AlignLeft, &AlignRight, &AlignCentre};
constexpr std::array Alignments{caDefault, caLeft, caRight, caCenter};

/// The user's named templates of one kind of window.
class TdlgTemplatePresets final : public TdlgBasePresets {
  Q_OBJECT

public:
  TdlgTemplatePresets(QObject* owner, const QString& kind, const QString& code)
      : TdlgBasePresets(owner), fKind(kind), fCode(code) {
    SetCaption("Load Template|Save Template");
    Prompt->setText("Template name:");
    SetContent({AsDefault});
    OnDelete = [this](const QString& name) {
      Settings().Templates().Drop(fKind, fCode, name);
      Settings().Templates().Save();
      return true;
    };
    OnRename = [this](const QString& oldName, const QString& newName) {
      if (const TXmlNode node = Settings().Templates().Find(fKind, fCode, oldName, false, false)) {
        node.SetAttr("Name", newName);
        Settings().Templates().Save();
      }
    };
  }

  QCheckBox* AsDefault = Add<QCheckBox>("AsDefault", "&Open new windows with it");

protected:
  QStringList EnumItems() override { return Settings().Templates().Enum(fKind, fCode); }
  void DoShow() override {
    AsDefault->setVisible(SaveMode);
    TdlgBasePresets::DoShow();
  }

private:
  QString fKind;
  QString fCode;
};

}  // namespace

TdlgBrowseSetup::TdlgBrowseSetup(QObject* owner, TfrBaseBrowse& window) : TdlgBaseOkCancel(owner), fWindow(window) {
  SetCaption(SetUpCaption(window.Caption()));
  this->ColumnsPage->setWindowTitle(salvent::ColumnsPage());
  this->StylePage->setWindowTitle(salvent::StylePage());
  for (const TText* name : AlignNames) cbAlign->addItem((*name)());
  seBands->setRange(0, 20);
  lbColumns->setBuddy(Columns);
  Columns->setDragDropMode(QAbstractItemView::InternalMove);

  SetContent(Column{
      Grow(Tabs(Pages, {{ColumnsPage, Row{Grow(Column{lbColumns, Grow(MinSize(Columns, 36, 16)),
                                                      Grid{{lbTitle, Grow(edTitle)}, {lbAlign, Width(cbAlign, 10)}}}),
                                          Column{Space(fontMetrics().height() + ControlSpacing), btnUp, btnDown,
                                                 Space(), btnShowAll, Stretch()}}},
                        {StylePage, Column{Row{lbFont, Grow(FontSample), btnFont, btnDefaultFont}, Space(), cbRowLines,
                                           cbColLines, cbRowHilight, cbCheckMarks, cbKeepOnLast,
                                           Row{lbBands, Width(seBands, 4), lbBandsUnit}, Stretch()}}})),
      Row{btnSaveTemplate, btnLoadTemplate}});

  On(Columns, &QListWidget::currentRowChanged, [this] { ColumnChosen(); });
  WhenChanged({edTitle}, [this] { TitleEdited(); });
  On(cbAlign, &QComboBox::activated, [this](int index) {
    if (QListWidgetItem* item = Columns->currentItem()) item->setData(AlignRole, index);
  });
  WhenClicked(btnUp, [this] { MoveCurrent(-1); });
  WhenClicked(btnDown, [this] { MoveCurrent(1); });
  WhenClicked(btnShowAll, [this] {
    for (int row = 0; row < Columns->count(); ++row) Columns->item(row)->setCheckState(Qt::Checked);
  });
  WhenClicked(btnFont, &TdlgBrowseSetup::ChooseFont);
  WhenClicked(btnDefaultFont, [this] {
    fFont = fWindow.font();
    FontSample->setText(Format("%s, %d", fFont.family(), fFont.pointSize()));
  });
  WhenClicked(btnSaveTemplate, &TdlgBrowseSetup::SaveTemplate);
  WhenClicked(btnLoadTemplate, &TdlgBrowseSetup::LoadTemplate);
  AddStylesPage();
}

/// The window's own colours, over those of all tables.
void TdlgBrowseSetup::AddStylesPage() {
  auto* styled = dynamic_cast<IVynStyledContext*>(fWindow.GetContext().get());
  auto* scheme = styled ? styled->GetStyler().Scheme() : nullptr;
  if (!scheme) return;
  fStyles = &styled->GetStyler().Styles();
  fStylesBefore = fStyles->CreateLike();
  fStylesBefore->Assign(*fStyles);
  frmStyles = Add<TfrStyleScheme>("frmStyles");
  frmStyles->Init(*scheme, *fStyles, false);
  frmStyles->OnChange = [this] {
    fStyles->Assign(*frmStyles->GetStyles());
    fChanged = true;
  };
  auto* page = new QWidget;
  page->setObjectName("StylesPage");
  InstallLayout(page, Grow(frmStyles), FormMargin);
  Pages->addTab(page, ColorsPage());
}

void TdlgBrowseSetup::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!FindRefusedBox(this));
}

bool TdlgBrowseSetup::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgBrowseSetup::AddCustomSheet(const QString& name, const QString& caption, QWidget* control) {
  auto* page = new QWidget;
  page->setObjectName(name);
  page->setWindowTitle(caption);
  control->setParent(page);
  InstallLayout(page, Column{control, Stretch()}, FormMargin);
  control->show();
  Pages->addTab(page, caption);
}

bool TdlgBrowseSetup::Execute(const QString& page) {
  DisplayWindow();
  fWindow.InitPropertySheets(*this);
  for (int index = 0; index < Pages->count(); ++index) {
    if (!page.isEmpty() && Pages->widget(index)->objectName().compare(page + "Page", Qt::CaseInsensitive) == 0) {
      Pages->setCurrentIndex(index);
    }
    if (!page.isEmpty() && Pages->widget(index)->objectName().compare(page, Qt::CaseInsensitive) == 0) {
      Pages->setCurrentIndex(index);
    }
  }
  if (ShowModal() != mrOk) {
    if (fStyles && frmStyles->Modified()) fStyles->Assign(*fStylesBefore);
    return false;
  }
  if (frmStyles) frmStyles->Save();
  ApplyToWindow();
  fWindow.SavePropertySheets();
  return true;
}

QListWidgetItem* TdlgBrowseSetup::AddColumnItem(const TColumnChoice& choice, bool shown) {
  auto* item = new QListWidgetItem(choice.caption.isEmpty() ? choice.defaultCaption : choice.caption, Columns);
  item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
  item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  item->setData(NameRole, choice.name);
  item->setData(CaptionRole, choice.caption);
  item->setData(DefaultCaptionRole, choice.defaultCaption);
  item->setData(AlignRole, choice.align);
  item->setToolTip(choice.name);
  return item;
}

/// The grid's columns in their order, then the table's other columns that may be shown.
void TdlgBrowseSetup::DisplayWindow() {
  Columns->clear();
  TVynGrid& grid = *fWindow.Grid;
  QStringList listed;
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    const int align = int(std::ranges::find(Alignments, column->Alignment()) - Alignments.begin());
    AddColumnItem({column->Mapping(), column->Caption(), column->DefaultCaption(), align}, column->Visible());
    listed.append(column->Mapping());
  }
  if (const TVynTable* table = fWindow.SourceTable()) {
    const QStringList& hidden = fWindow.GetBrowseContext()->GetHiddenFields();
    for (const TVynColumn* column : table->Columns()) {
      if (!column->Visible() || listed.contains(column->Name(), Qt::CaseInsensitive) || ListedAsCode(*column, listed) ||
          !IsFieldVisible(hidden, column->Name())) {
        continue;
      }
      AddColumnItem({column->Name(), {}, column->DisplayLabel(), 0}, false);
    }
  }
  Columns->setCurrentRow(0);

  fFont = grid.font();
  FontSample->setText(Format("%s, %d", fFont.family(), fFont.pointSize()));
  cbRowLines->setChecked(grid.Options().Has(tgoRowLines));
  cbColLines->setChecked(grid.Options().Has(tgoColLines));
  cbRowHilight->setChecked(grid.Options().Has(tgoRowHilight));
  cbCheckMarks->setChecked(grid.Options().Has(tgoCheckboxes));
  cbKeepOnLast->setChecked(grid.Options().Has(tgoKeepOnLast));
  seBands->setValue(grid.HiliteStep());
}

void TdlgBrowseSetup::ApplyToWindow() {
  TVynGrid& grid = *fWindow.Grid;
  grid.BatchLayout([&] {
    for (int row = 0; row < Columns->count(); ++row) {
      const QListWidgetItem* item = Columns->item(row);
      const QString name = item->data(NameRole).toString();
      TVynGridColumn* column = grid.Columns().Find(name);
      const bool shown = item->checkState() == Qt::Checked;
      if (!column && !shown) continue;
      if (!column) column = grid.Columns().Add(name);
      column->SetIndex(std::min(row, grid.ColCount() - 1));
      column->SetVisible(shown);
      column->SetCaption(item->data(CaptionRole).toString());
      column->SetAlignment(Alignments.at(std::clamp(item->data(AlignRole).toInt(), 0, int(Alignments.size()) - 1)));
    }
    TTavroGridOptions options = grid.Options();
    options.Set(tgoRowLines, cbRowLines->isChecked());
    options.Set(tgoColLines, cbColLines->isChecked());
    options.Set(tgoRowHilight, cbRowHilight->isChecked());
    options.Set(tgoCheckboxes, cbCheckMarks->isChecked());
    options.Set(tgoKeepOnLast, cbKeepOnLast->isChecked());
    grid.SetOptions(options);
    grid.SetHiliteStep(seBands->value());
    if (fFont != grid.font()) grid.setFont(fFont);
  });
}

void TdlgBrowseSetup::MoveCurrent(int step) {
  const int row = Columns->currentRow();
  const int target = row + step;
  if (row < 0 || target < 0 || target >= Columns->count()) return;
  QListWidgetItem* item = Columns->takeItem(row);
  Columns->insertItem(target, item);
  Columns->setCurrentRow(target);
}

void TdlgBrowseSetup::ColumnChosen() {
  const QListWidgetItem* item = Columns->currentItem();
  edTitle->setEnabled(item);
  cbAlign->setEnabled(item);
  if (!item) return;
  const QSignalBlocker quiet(edTitle);
  const QString own = item->data(CaptionRole).toString();
  edTitle->setText(own.isEmpty() ? item->data(DefaultCaptionRole).toString() : own);
  cbAlign->setCurrentIndex(item->data(AlignRole).toInt());
}

void TdlgBrowseSetup::TitleEdited() {
  QListWidgetItem* item = Columns->currentItem();
  if (!item) return;
  const QString title = edTitle->text().trimmed();
  const QString fallback = item->data(DefaultCaptionRole).toString();
  item->setData(CaptionRole, title == fallback ? QString() : title);
  item->setText(title.isEmpty() ? fallback : title);
}

void TdlgBrowseSetup::ChooseFont() {
  const std::optional<QFont> font = salvent::ChooseFont(this, FontCaption(), fFont);
  if (!font) return;
  fFont = *font;
  FontSample->setText(Format("%s, %d", fFont.family(), fFont.pointSize()));
}

/// A template is the window's layout without its place: the columns, the order and the look that the dialog shows.
void TdlgBrowseSetup::SaveTemplate() {
  const QString kind = fWindow.Class().LayoutName;
  const QString code = fWindow.LayoutCode();
  const TOwned<TdlgTemplatePresets> dialog = CreateOwned<TdlgTemplatePresets>(this, kind, code);
  dialog->SaveMode = true;
  dialog->OnAppend = [&](const QString& name) {
    ApplyToWindow();
    TKelmaTemplates& templates = Settings().Templates();
    const bool asDefault = dialog->AsDefault->isChecked();
    // Whatever their names, so that none of the others stays a default.
    while (asDefault) {
      const TXmlNode other = templates.Find(kind, code, {}, true, false);
      if (!other) break;
      other.RemoveAttr("Default");
    }
    const TXmlNode node = templates.Find(kind, code, name, false, true);
    fWindow.SaveLayout(node, lmTemplate);
    node.SetAttr("Name", name);
    if (asDefault) node.SetBoolAttr("Default", true);
    templates.Save();
    return true;
  };
  dialog->ShowModal();
}

void TdlgBrowseSetup::LoadTemplate() {
  const QString kind = fWindow.Class().LayoutName;
  const QString code = fWindow.LayoutCode();
  const TOwned<TdlgTemplatePresets> dialog = CreateOwned<TdlgTemplatePresets>(this, kind, code);
  dialog->OnSelect = [&](const QString& name) {
    const TXmlNode node = Settings().Templates().Find(kind, code, name, false, false);
    if (!node) return false;
    fWindow.LoadLayout(node, lmTemplate);
    DisplayWindow();
    return true;
  };
  dialog->ShowModal();
}

}  // namespace salvent

#include "BrowseSetupDialog.moc"
