#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "store/model/VynPointer.h"
#include "ui/controls/basic/CheckBox.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Sends a text message to a user, a firm, the firms of an exchange, a checked group of firms or everybody. A text
/// longer than the engine's message field goes as numbered parts, which the message viewer joins again. In packet
/// mode it edits a row of a message packet instead.
class TdlgSendMessage : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgSendMessage(const TTransDialogArgs& args);

  static QString Transaction() { return "MESSAGE_SEND"; }
  static QString FieldList() { return "URGENCY,TOALL,USERIDTO,FIRMIDTO,EXCHANGE,MESSAGE"; }
  static QString PacketTable() { return "SYS_PKT_MESSAGE_SEND"; }
  static QString DefaultTransName() { return Transaction(); }
  static TTransDialogOptions GetDialogOptions() { return TdlgBaseTE::GetDialogOptions() - tdoConfirmTransactions; }
  static QString ConfirmAction(TDialogMode) { return {}; }
  static QString ConfirmPrompt();
  /// Forgets the firms checked for a group, which otherwise outlive the dialog and the session.
  static void Reset();

  /// The texts to send: the whole text, or its numbered parts. Each part is at most `threshold` characters long.
  static QStringList SplitMessage(const QString& text, int threshold);

  /// The longest text of one message.
  int MessageSplitThreshold() const { return fMessageSplitThreshold; }
  /// Appends a row with these parameters to the packet table.
  void MakeRecord(const TVynParams& params);

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void SettingsChanged() override;

  /// The prompt of the question before a text is split.
  QString LongMessageConfirmation =
      "send a long message (which will be split into parts and some receivers may fail to handle it properly)";

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DoShow() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;
  void OkClick() override;
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  void InitRecipient(QRadioButton* radio, const Variant& value);
  void PopulateToList(bool preserveSelectedFirms);
  bool FirmVisible(const TVynRecord* row) const;
  bool AcceptToSubstr(const TVynRecord* row) const;
  bool AcceptGroupOfFirms(const TVynRecord* row) const;
  QString FirmOrder(bool showName) const;
  QString FirmFields() const;
  Variant Recipient() const;
  void IncrementalFilter();
  void UpdateTextLength();
  void UpdateSelFirmCount();
  void SelFirmCountClick();
  int CheckedFirmCount() const;
  std::vector<TVynRecord*> CheckedFirms() const;
  void SaveSelectedFirms();
  void LoadSelectedFirms();
  void SaveFirmsButtonClick();
  void LoadFirmsButtonClick();
  /// False when the user would rather not send a long text.
  bool SplitMessageIfNeeded(QStringList& texts);

  QGroupBox* Receiver = Add<QGroupBox>("Receiver", "To");
  QRadioButton* Firm = Add<QRadioButton>("Firm", "Firm");
  QRadioButton* User = Add<QRadioButton>("User", "User");
  QRadioButton* Exchange = Add<QRadioButton>("Exchange", "Exchange's Firms");
  QRadioButton* All = Add<QRadioButton>("All", "All");
  QRadioButton* GroupOfFirms = Add<QRadioButton>("GroupOfFirms", "Group of Firms");
  TVynLookupCombo* lcTo = Add<TVynLookupCombo>("lcTo");
  QLabel* MsgText = Add<QLabel>("MsgText", "Message text:");
  QPlainTextEdit* edMessage = Add<QPlainTextEdit>("edMessage");
  QLabel* TextLength = Add<QLabel>("TextLength");
  QCheckBox* WordWrap = Add<QCheckBox>("WordWrap", "Wrap words");
  QCheckBox* Urgency = Add<QCheckBox>("Urgency", "Urgent/Important");
  QWidget* pnFirmList = Add<QWidget>("pnFirmList");
  QLineEdit* FirmFilter = Add<QLineEdit>("FirmFilter");
  TVynGrid* FirmList = Add<TVynGrid>("FirmList");
  TKelmaCheckBox* SelFirmCount = Add<TKelmaCheckBox>("SelFirmCount", "Total selected firms:");
  QLabel* lbSelFirmCount = Add<QLabel>("lbSelFirmCount", "0");
  QToolButton* LoadFirmsButton = Add<QToolButton>("LoadFirmsButton");
  QToolButton* SaveFirmsButton = Add<QToolButton>("SaveFirmsButton");
  TKelmaSaveDialog* SaveDialog = Add<TKelmaSaveDialog>("SaveDialog");
  TKelmaOpenDialog* LoadDialog = Add<TKelmaOpenDialog>("LoadDialog");
  QTimer* SearchTimer = Add<QTimer>("SearchTimer");

  TVynViewPtr fView;
  bool fLocked = false;
  QString fFirmSubstr;
  QString fToSubstr;
  bool fToLocked = false;
  int fMessageSplitThreshold = 256;
  /// The memo takes no more.
  int fMaxLength = 256;
  QString fOrigGroupOfFirmsCaption;
  QColor fTextLengthDefFontColor;
  /// The parameters shown last, which the recipient radios take their value from.
  TVynParams fShown;
};

}  // namespace salvent
