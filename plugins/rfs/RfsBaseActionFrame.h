#pragma once

#include <array>
#include <optional>

#include <QColor>

#include "platform/Fixed.h"
#include "platform/Variant.h"
#include "store/criteria/VynParams.h"
#include "ui/framework/forms/BaseFrame.h"

class QAbstractButton;
class QLineEdit;
class QScrollArea;

namespace salvent {

class TVynLookupCombo;
class TVynTable;

/// The base of the request-for-stream windows of the taker and the maker. The window that hosts one lays it out, then
/// displays it with the parameters of its action or desktop; the frame finds beside them those that the user chose
/// last. It counts the transactions in flight, so that its controls can wait for their answers.
class TfrRfsBaseAction : public TfrBase {
  Q_OBJECT

public:
  /// A button's colours when it is idle, when the mouse is over it or it has the focus, and when it is pressed.
  using TButtonColors = std::array<QColor, 3>;

  explicit TfrRfsBaseAction(QWidget* owner = nullptr);

  /// With the parameters that the window was made with, before it is first displayed.
  void InitializeLayout(const TVynParams& params) { DoInitializeLayout(params); }
  /// Shows the parameters. The frame keeps a reference to them, which must outlive it.
  void Display(TVynParams& params);
  /// Lets the frame put what it keeps in the window's layout.
  void SaveParams(TVynParams& params) { DoSaveParams(params); }
  /// Keeps the parameters for the next window of the same kind.
  void SaveLastParams(const TVynParams& params) const;
  /// The session has dropped.
  void Disconnect() { DoUpdateControls(); }
  /// Whether the session is connected with its store and tables, so that a transaction can go.
  static bool SessionReady();

  /// A transaction of this kind has been sent; nested ones are counted, and only the outermost kind is kept.
  void BeginTransaction(int kind);
  void EndTransaction();
  int TransCount() const { return fTransCount; }
  /// The kind of the outermost transaction in flight; 0 for none.
  int Transaction() const { return fTransaction; }
  int DisplayCount() const { return fDisplayCount; }

  /// The window that the frame lies in: the desktop's frame of a child window, or else the form. Throws without one.
  QWidget* Container() const;
  QColor ContainerColor() const;
  /// Throws when the frame lies on no form.
  QWidget* ContainerForm() const;
  /// The colour of the button in its present state, from its three colours.
  static QColor GetButtonColor(const QAbstractButton& button, const TButtonColors& colors);
  /// The first trading account of the user's firm that the request-for-stream session also knows: of the firm's own
  /// kind ('M') where the accounts have kinds. Null when there is none.
  Variant GetDefaultAccount() const;

  /// The key under which SaveLastParams keeps the parameters; the class's name by default.
  virtual QString StorageName() const { return ClassName(); }

  /// Those of the fields of a list that the table has: an engine may leave some out, and a list that names one it
  /// lacks shows nothing.
  static QString ExistingFields(const TVynTable& table, const QString& fields);

  /// A price with as many decimals as its security has; with its own where that is unknown (negative).
  static QString PriceText(TFixed price, int decimals, bool thousands = false);
  /// "RFS service is temporarily unavailable"
  static QString ConnectionDropText();
  /// "You buy at %s" and "You sell at %s", of a deal's price.
  static QString BuyDealText();
  static QString SellDealText();

protected:
  /// The columns of the account and client lists, of those that the request-for-stream session's tables have.
  static constexpr const char* AccountFields = "TRDACCID;TRDACCTYPE.TEXT;DESCRIPTION";
  static constexpr const char* ClientFields = "CLIENTCODE;CLIENTTYPE;DETAILS;SUBDETAILS;QINVESTOR.TEXT";
  /// Gives the boxes of the trading account, the client code and the comment their lists, styles and prompts.
  static void SetUpAccountBoxes(TVynLookupCombo* trdAcc, TVynLookupCombo* clientCode, QLineEdit* brokerRef);

  virtual void DoInitializeLayout(const TVynParams& /*params*/) {}
  /// At the first showing.
  virtual void DoInitializeColors() {}
  /// At each Display, after the saved parameters have been read.
  virtual void DoInitializeControls() {}
  virtual void DoUpdateControls() {}
  virtual void DoSaveParams(TVynParams& /*params*/) {}

  void Loaded() override;
  void showEvent(QShowEvent* event) override;

  /// Those of the last Display; null before it.
  TVynParams* ContextParams() const { return fContextParams; }
  /// Those that SaveLastParams kept; empty before the first Display.
  const TVynParams& SavedParams() const { return fSavedParams; }
  /// The frame's size as it was declared.
  QSize OriginalSize() const { return fOriginalSize; }
  /// The area through which the window scrolls the frame's controls; null where it shows them whole.
  QScrollArea* ScrollingArea() const;
  /// The end of a control lower than the window's view that the view shows.
  enum class TSightEnd { Foot, Top };
  /// Scrolls the control into the window's sight, where the window scrolls the frame's controls: the whole of it where
  /// the window has room for it, else its foot, or its top; not while the user drags the window's scroll bar.
  void BringIntoSight(const QWidget& control, TSightEnd end = TSightEnd::Foot) const;
  /// Scrolls the controls that the user works next into the window's sight, where the window scrolls them: as the
  /// focus comes to the window from another, by the keys or the menus, but not by a click, which leaves the control
  /// clicked where it is, nor as it comes back with the program from another.
  virtual void BringButtonsIntoSight() {}

private:
  TVynParams* fContextParams = nullptr;
  TVynParams fSavedParams;
  QSize fOriginalSize;
  int fTransCount = 0;
  int fTransaction = 0;
  int fDisplayCount = 0;
  int fShowCount = 0;
  /// The last control of the program that held the focus is one of the window's.
  bool fHoldsFocus = false;
};

}  // namespace salvent
