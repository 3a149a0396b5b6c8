#pragma once

#include <QAction>
#include <QFrame>
#include <QTabBar>
#include <QToolButton>

#include "ui/transactions/framework/BaseTERepeatDialog.h"

namespace salvent {

/// What a direction tab stands for.
struct TBuySellTab {
  QChar BuySellCode;  ///< Sent as BUYSELL.
  QChar ColorCode;    ///< The direction whose colour the dialog takes.
};

/// An engine dialog whose direction is chosen by the tabs Buy and Sell. Its content lies on a panel of that colour.
class TdlgBaseTEBuySell : public TdlgBaseTERepeat {
  Q_OBJECT
  Q_PROPERTY(QString IcebergOrder MEMBER fIcebergOrder)
  Q_PROPERTY(QString IcebergPacket MEMBER fIcebergPacket)

public:
  explicit TdlgBaseTEBuySell(const TTransDialogArgs& args);

  QChar GetDirection() const { return GetBuySellTab(BuySell->currentIndex()).BuySellCode; }
  QChar GetDirectionColorCode() const { return GetBuySellTab(BuySell->currentIndex()).ColorCode; }
  /// Null characters for a tab that doesn't exist.
  TBuySellTab GetBuySellTab(int index) const;

  void GatherParams(TVynParams& params) override;
  QString WindowMenuCaption() const override;
  void SettingsChanged() override;
  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void SetContent(const TLayoutItem& content) override;
  void SetBuySellTab(int index, TBuySellTab tab);
  /// Shows the selected direction.
  virtual void IndicateBuySell();
  virtual bool IsIcebergOrder() const { return false; }

  void Loaded() override;
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  bool HasBuySell() const override { return BuySell->count() > 1; }
  bool CanToggleBuySell() const override { return IsEntering() && HasBuySell(); }
  void ToggleBuySell() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  QTabBar* BuySell = Add<QTabBar>("BuySell");
  /// These two hold the texts of the tabs.
  QAction* BuyTab = Add<QAction>("BuyTab", "Buy");
  QAction* SellTab = Add<QAction>("SellTab", "Sell");
  QFrame* BuySellPanel = Add<QFrame>("BuySellPanel");
  QToolButton* RepeatLink = Add<QToolButton>("RepeatLink");

private:
  void AddDirectionTab(QAction* text, QChar direction);
  /// -1 when there is none.
  int IndexOfDirection(QChar direction) const;
  void BuySellChange();
  void UpdateOkCaption();

  QString fOrigOkCaption;
  QString fIcebergOrder = "Enter Iceberg Order";
  QString fIcebergPacket = " (Iceberg)";
};

}  // namespace salvent
