#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "store/VynFwd.h"
#include "store/model/VynPointer.h"
#include "store/tables/VynTable.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// One reminder of the user's own schedule: a new one to enter, or an existing one to read. It sends nothing.
class TdlgEventEdit : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgEventEdit(QObject* owner);

  /// Enters a new reminder into the table when `row` is null, and shows `row` otherwise. True when closed with OK.
  static bool Execute(TVynTable& table, TVynRecord* row);

  void SetTable(TVynTable* table) { fTable = table; }
  void SetRow(TVynRecord* row) { fRow = row; }
  bool ReadOnly() const { return fRow != nullptr; }

  void UpdateActions() override;
  /// Escape closes the dialog from the message too; Enter while OK waits for the message goes to it and tells so.
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void DoShow() override;
  void DoHide() override;
  /// OK waits while the time box refuses what was typed, and tells again what it takes.
  bool CloseQuery() override;

private:
  void Load();
  void Save(TVynRecord& row, bool fresh) const;

  QLabel* Time = Add<QLabel>("Time", "Time:");
  TTimeEdit* edTime = Add<TTimeEdit>("edTime");
  QLabel* Message = Add<QLabel>("Message", "Message:");
  QPlainTextEdit* meMessage = Add<QPlainTextEdit>("meMessage");
  QCheckBox* Urgent = Add<QCheckBox>("Urgent", "Urgent (display when fires)");

  TVynPointer<TVynTable> fTable;
  TVynRecord* fRow = nullptr;
};

}  // namespace salvent
