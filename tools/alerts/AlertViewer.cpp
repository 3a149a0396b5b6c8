#include "tools/alerts/AlertViewer.h"

#include <QHeaderView>

#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageIndex.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

TdlgViewAlert* gInstance = nullptr;

/// The header shows these; the list leaves them out.
const QStringList SkipFields{"NAME", "TIME", "URGENCY.TEXT"};

}  // namespace

TdlgViewAlert::TdlgViewAlert(QObject* owner) : TdlgViewRecord(owner) {
  setObjectName("dlgViewAlert");
  SetCaption("Alert");
  gInstance = this;
  MailImage->setPixmap(Images().Icon(imgAlertLog).pixmap(24, 24));
  MailImage->setFixedSize(24, 24);
  Urgency->setPixmap(RenderImages().Icon(riUrgent).pixmap(32, 32));
  Urgency->setFixedSize(32, 32);
  Urgency->hide();
  SetBoldValues({laAlert, laTime});
  lvAlert->setColumnCount(2);
  lvAlert->setHeaderHidden(true);
  lvAlert->setRootIsDecorated(false);
  lvAlert->setFocusPolicy(Qt::NoFocus);
  lvAlert->setSelectionMode(QAbstractItemView::NoSelection);
  lvAlert->header()->setStretchLastSection(true);
  lvAlert->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  SetContent(Column{Row{MailImage, Grid{{Alert, laAlert}, {Time, laTime}}, Stretch(), Urgency},
                    Grow(MinSize(lvAlert, 56, 6))});
}

TdlgViewAlert::~TdlgViewAlert() {
  if (gInstance == this) gInstance = nullptr;
}

TdlgViewAlert* TdlgViewAlert::Existing() {
  return gInstance;
}

TdlgViewAlert* TdlgViewAlert::Instance() {
  if (!gInstance) Create<TdlgViewAlert>(MainForm());
  return gInstance;
}

void TdlgViewAlert::UpdateContents() {
  lvAlert->clear();
  const TVynRecord* row = CurrentRow();
  if (!row || IndexOfRow() < 0) {
    laAlert->clear();
    laTime->clear();
    Urgency->hide();
  } else {
    laAlert->setText(row->Format("NAME").trimmed());
    laTime->setText(row->Format("TIME"));
    Urgency->setVisible(row->AsString("URGENCY").trimmed() == "U");
    const TVynColumnList& columns = row->Table()->Columns();
    for (int index = 0; index < columns.Count(); ++index) {
      const TVynColumn* column = columns[index];
      if (!column->Visible() || SkipFields.contains(column->Name(), Qt::CaseInsensitive)) continue;
      lvAlert->addTopLevelItem(new QTreeWidgetItem({column->DisplayLabel(), row->Format(column).trimmed()}));
    }
  }
  TdlgViewRecord::UpdateContents();
}

void TdlgViewAlert::MarkAsRead(TVynRecord* row) {
  if (!row) return;
  row->SetRowFlags(row->RowFlags() - rfHighlight);
  if (OnRead) OnRead(*row);
}

}  // namespace salvent
