#pragma once

#include <QStringList>

#include "admin/frames/AdminInputFrames.h"
#include "store/model/VynPointer.h"
#include "ui/transactions/dialogs/DualListDialog.h"

namespace salvent {

class TKelmaJob;

/// Names, board by board, the firms that are the user's firm's partners. Each move sends one transaction for each
/// firm, one after another; the firms change sides once the exchange's relations say so. Firms that have named the
/// user's firm stand out in bold.
class TdlgPartners : public TdlgDualList {
  Q_OBJECT

public:
  explicit TdlgPartners(const TTransDialogArgs& args);

  void UpdateActions() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

  bool IsMyPartner(const QString& firm) const;
  bool AmPartnerOf(const QString& firm) const;

protected:
  void FormCreate() override;
  void DoShow() override;
  void DisplayParams(TVynParams& params) override;
  bool IsAvailable(const TVynRecord* row) const override;
  bool IsSelection(const TVynRecord* row) const override;
  void ModifySelection(TVynGrid& grid, TUpdateSelectionMode mode, bool all) override;

private:
  QString CurrentBoard() const;
  const TVynRecord* Relation(const QString& firm, const QString& partner) const;
  void LoadRelations();
  void RelationsLoaded();
  void ExecuteNext();
  void OnExecuted(TKelmaJob& job);
  void FormatFirm(const TVynGrid& grid, TCellCanvas& canvas, QPoint cell) const;

  TfrmTransElemBoard* frmBoard = Add<TfrmTransElemBoard>("frmBoard");

  TVynPointer<TVynTable> Firms;
  TVynPointer<TVynColumn> FirmID;
  TVynPointer<TVynColumn> cFirmType;
  TVynPointer<TVynTable> Relations;
  QStringList Pending;
  QString WhatToDo;
  QString LastFirm;
  int fHandled = 0;
  bool fViewsMade = false;
};

}  // namespace salvent
