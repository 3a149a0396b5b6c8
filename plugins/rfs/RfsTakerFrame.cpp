#include "plugins/rfs/RfsTakerFrame.h"

#include <QGridLayout>
#include <QPainter>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/QelClient.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "platform/Checked.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsModule.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/layout/FieldLayout.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr TText StopCaption{"RfsTaker", "StopCaption", "Cancel"};
constexpr TText StopConfirmation{"RfsTaker", "StopConfirmation", "Would you like to cancel Request for Stream?"};
constexpr TText SecurityGone{"RfsTaker", "SecurityGone", "%s is no longer offered: choose a security"};

constexpr const char* SecTypes[] = {"SPOT", "SWAP"};
constexpr const char* DefaultSecurity = "USDRUB___TOD";
constexpr int DefaultDuration = 30;
const QString CollapsedMark = QString(QChar(0x25BC));
const QString ExpandedMark = QString(QChar(0x25B2));

/// The gap between the rows of entry controls, and between the take buttons.
constexpr int RowGap = 4;
constexpr int TakeGap = ControlSpacing + 2;

QString YesNo(bool checked) {
  return checked ? "Y" : "N";
}

}  // namespace

QChar TfrRfsTaker::FirstChar(const Variant& value) {
  const QString text = VarToStr(value);
  return text.isEmpty() ? QChar() : text.front();
}

TmdlRFS& TfrRfsTaker::Module() {
  TmdlRFS* module = TmdlRFS::Instance();
  if (!module) throw Exception("The request-for-stream module is not running");
  return *module;
}

bool TfrRfsTaker::Connected() {
  const TmdlRFS* module = TmdlRFS::Instance();
  return module && module->Client() && module->Client()->State() == kcsConnected && module->Connected();
}

void TRfsPaintedButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (OnPaint) OnPaint(painter);
}

void TRfsPaintBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (OnPaint) OnPaint(painter);
}

TfrRfsTaker::TfrRfsTaker(QWidget* owner) : TfrRfsBaseAction(owner) {
  SecTypeButton->setPopupMode(QToolButton::MenuButtonPopup);
  SecTypeButton->setMenu(SecTypeMenu);
  SecTypeButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (TVynLookupCombo* combo : {SecCode, TrdAcc, ClientCode}) TTextLimit::Set(combo, 12);
  SecCode->SetKeyField("SECCODE");
  SecCode->SetListFields("SHORTNAME;SECNAME");
  SecCode->SetStyle(lcsDropDownList);
  SecCode->setPlaceholderText("Security");
  SetUpAccountBoxes(TrdAcc, ClientCode, BrokerRef);
  FaceValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cbAmount->setEditable(true);
  cbAmount->setInsertPolicy(QComboBox::NoInsert);
  cbAmount->addItems(RfsAmountPresets({}, false, false));
  cbAmount->setCurrentIndex(0);
  cbAmount->lineEdit()->installEventFilter(this);
  cbDuration->setEditable(true);
  cbDuration->setInsertPolicy(QComboBox::NoInsert);
  cbDuration->addItems({"30", "60", "120"});
  BothSide->setChecked(true);
  Anonymous->setChecked(true);
  Anonymous->setEnabled(false);

  RfsStatus->setVisible(false);
  TakeSell->TextAlignment = Qt::AlignLeft;
  TakeBuy->TextAlignment = Qt::AlignRight;
  // The buttons share the window's width whatever their texts: a long status wraps, and a long caption takes a
  // smaller font.
  for (QPushButton* button : {RfsStatus, TakeSell, TakeBuy}) {
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  }
  TakeSell->installEventFilter(this);
  TakeSell->OnPaint = [this](QPainter& painter) { DrawButton(painter, *TakeSell, fSellPrice); };
  TakeBuy->OnPaint = [this](QPainter& painter) { DrawButton(painter, *TakeBuy, fBuyPrice); };
  RfsStatus->OnPaint = [this](QPainter& painter) { PaintStatus(painter); };
  Spread->setFixedSize(fontMetrics().height() * 4, fontMetrics().height() * 4);
  Spread->setVisible(false);
  Spread->OnPaint = [this](QPainter& painter) {
    painter.setPen(QPen(QColor(0xC0C0C0), 1));
    painter.setBrush(Spread->palette().color(QPalette::Highlight));
    painter.drawEllipse(QRectF(Spread->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  };
  lbSpread->setAlignment(Qt::AlignCenter);
  Notice->setWordWrap(true);
  Notice->setVisible(false);
  Notice->setFrameShape(QFrame::StyledPanel);
  Notice->setMargin(ControlSpacing / 2);
  Notice->setAutoFillBackground(true);
  QPalette warning = Notice->palette();
  warning.setColor(QPalette::WindowText, QColor(0xB00000));
  warning.setColor(QPalette::Window, warning.color(QPalette::Base));
  Notice->setPalette(warning);
  TakeArea->installEventFilter(this);
  InstallLayout(Spread, Grow(lbSpread), 0);
  auto* take = new QGridLayout(TakeArea);
  take->setContentsMargins(0, 0, 0, 0);
  take->setHorizontalSpacing(TakeGap);
  take->addWidget(TakeSell, 0, 0);
  take->addWidget(TakeBuy, 0, 1);
  take->addWidget(RfsStatus, 0, 0, 1, 2);
  take->addWidget(Spread, 0, 0, 1, 2, Qt::AlignCenter);

  Quotes->setVisible(false);
  Quotes->setFixedHeight(fontMetrics().height() * 5);
  Quotes->OnPaint = [this](QPainter& painter) { PaintQuotes(painter); };
  ExpandButton->setText(CollapsedMark);
  ExpandButton->setAutoRaise(true);
  ExpandButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A thin strip along the foot of the window, as the small font of its arrow needs.
  QFont arrow = ExpandButton->font();
  arrow.setPointSizeF(arrow.pointSizeF() * 3 / 4);
  ExpandButton->setFont(arrow);
  ExpandButton->setFixedHeight(QFontMetrics(arrow).height());
  // The panel keeps its room while no auction runs, so that the button stays where it is.
  QSizePolicy session(QSizePolicy::Expanding, QSizePolicy::Preferred);
  session.setRetainSizeWhenHidden(true);
  RfsSession->setSizePolicy(session);

  // The window fits the place that the default sheet gives it, 370 x 319 with its header, in either language: the
  // rows stand close, and the two columns share the width. The instrument and the account share the first row by
  // themselves, so that the instrument's code, whole, takes room from the account where the window is narrow rather
  // than widen the window beyond what three of them have on a small laptop's sheet.
  const Grid controls(
      {{Span(Spaced(Row{Grow(Spaced(Row{SecTypeButton, Grow(SecCode)}, RowGap)), Grow(TrdAcc)}, TFieldLayout::LabelGap),
             2)},
       {Span(Row{SettleDate, SettleDate2, Stretch(), FaceValue}, 2)},
       {BrokerRef, ClientCode},
       {Row{Amount, Grow(cbAmount)}, Spaced(Row{BuySide, SellSide, BothSide}, RowGap)},
       {Row{Duration, Grow(cbDuration)}, Row{Anonymous, FullAmount}}});
  auto* grid = static_cast<QGridLayout*>(controls.layout);
  grid->setVerticalSpacing(RowGap);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  InstallLayout(ControlsPanel, controls, 0);
  SetLayout(
      Column{Spaced(Column{ControlsPanel, Grow(TakeArea), Row{Grow(RfsSession), StartStop}, Quotes}, ControlSpacing),
             ExpandButton},
      ControlSpacing);
  layout()->setContentsMargins(ControlSpacing, ControlSpacing, ControlSpacing, 0);
  layout()->setSpacing(RowGap / 2);

  InitializeSecTypes();
  fQuotebookLink.OnHandle = [this](TVynView* view, const TVynEvent& event) {
    if (event.Reason != evSourceChange && event.Reason != evStatusChange && !event.Origin) return;
    if (!view) fQuotebookHandle = 0;
    Quotes->update();
  };

  WhenClicked(StartStop, &TfrRfsTaker::StartStopClick);
  On(SecCode, &TVynLookupCombo::OnChange, &TfrRfsTaker::SecCodeChange);
  On(TrdAcc, &TVynLookupCombo::OnChange, [this] {
    RememberChoice();
    DoUpdateControls();
  });
  On(cbAmount, &QComboBox::currentTextChanged, [this] {
    AmountEdited();
    RememberChoice();
    DoUpdateControls();
  });
  On(cbDuration, &QComboBox::currentTextChanged, [this] {
    DurationEdited();
    RememberChoice();
    DoUpdateControls();
  });
  for (QWidget* control :
       std::initializer_list<QWidget*>{ClientCode, BrokerRef, BuySide, SellSide, BothSide, Anonymous, FullAmount}) {
    ConnectChange(control, this, [this] { RememberChoice(); });
  }
  On(cbAmount->lineEdit(), &QLineEdit::editingFinished, &TfrRfsTaker::AmountExit);
  // An auction without a duration lasts the default one, which the box then shows; a number of seconds is shown
  // without the spaces that came with it.
  On(cbDuration->lineEdit(), &QLineEdit::editingFinished, [this] {
    const QString seconds = cbDuration->currentText().trimmed();
    if (seconds.isEmpty()) {
      cbDuration->setEditText(QString::number(DefaultDuration));
    } else if (seconds != cbDuration->currentText() && IsSeconds(seconds)) {
      cbDuration->setEditText(seconds);
    }
  });
  WhenClicked(TakeBuy, [this] {
    if (RfsSession->HasOffer()) TakeAuction(u'B', RfsSession->BestOffer());
  });
  WhenClicked(TakeSell, [this] {
    if (RfsSession->HasBid()) TakeAuction(u'S', RfsSession->BestBid());
  });
  WhenClicked(ExpandButton, [this] { SetExpanded(!fExpanded); });
  WhenClicked(SecTypeButton,
              [this] { ChooseSecType(fSecType == TSecType::stSwap ? TSecType::stSpot : TSecType::stSwap); });
  // What the trader does in the window himself: the window's own choice, from its desktop, gives way to it. A security
  // that he chooses is told apart from the window's own as it shows.
  const auto chose = [this] { fTraderChose = true; };
  for (QLineEdit* edit :
       std::initializer_list<QLineEdit*>{cbAmount->lineEdit(), cbDuration->lineEdit(), BrokerRef, TrdAcc, ClientCode}) {
    On(edit, &QLineEdit::textEdited, chose);
  }
  for (QComboBox* box : {cbAmount, cbDuration}) On(box, &QComboBox::activated, chose);
  for (TVynLookupCombo* combo : {TrdAcc, ClientCode}) {
    On(combo, &TVynLookupCombo::OnCloseUp, [this](bool accept) { fTraderChose = fTraderChose || accept; });
  }
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{BuySide, SellSide, BothSide, Anonymous, FullAmount}) {
    WhenClicked(button, chose);
  }
  RfsSession->OnUpdateAuctionInfo = [this](const TVynRecord* row) { UpdateAuctionInfo(row); };
}

TfrRfsTaker::~TfrRfsTaker() {
  // A running auction is stopped without asking; its answer finds no window.
  try {
    StopAuction(false);
  } catch (const std::exception&) {
    // The session may have gone with the program.
  }
  fQuotebookLink.SetView(nullptr);
  StopObservingSecurities();
  FreeVynLookup(SecCode);
  FreeVynLookup(TrdAcc);
  FreeVynLookup(ClientCode);
}

void TfrRfsTaker::Loaded() {
  TfrRfsBaseAction::Loaded();
  sStopCaption = StopCaption();
  sStopConfirmation = StopConfirmation();
  sBuyCaption = TakeBuy->text();
  sSellCaption = TakeSell->text();
  sSettleDatePrompt = SettleDate->text();
  SettleDate->clear();
  sFaceValuePrompt = FaceValue->text();
  FaceValue->clear();
  sGetPriceCaption = StartStop->text();
  InitializeFonts();
  UpdateBuySell();
  // The window takes the room that its longest texts need, so that no state of it is cut.
  StartStop->setMinimumWidth(
      std::max(StartStop->sizeHint().width(), StartStop->fontMetrics().horizontalAdvance(sStopCaption) + 24));
}

void TfrRfsTaker::InitializeSecTypes() {
  SecTypeButton->setText(SecTypes[static_cast<int>(fSecType)]);
  SecTypeMenu->clear();
  const TmdlRFS* module = TmdlRFS::Instance();
  const bool exchange = module && module->IsRfsDavuzi();
  for (const TSecType type : {TSecType::stSpot, TSecType::stSwap}) {
    if (type == TSecType::stSwap && exchange) continue;
    QAction* item = SecTypeMenu->addAction(SecTypes[static_cast<int>(type)]);
    On(item, &QAction::triggered, [this, type] { ChooseSecType(type); });
  }
}

void TfrRfsTaker::ChooseSecType(TSecType type) {
  fTraderChose = true;
  SetSecType(type);
}

void TfrRfsTaker::SetSecType(TSecType type) {
  if (type == fSecType) return;
  fSecType = type;
  SecTypeButton->setText(SecTypes[static_cast<int>(type)]);
  UpdateSecCode();
}

/// The list of the type's securities, and in it the one that the trader wants, else the first. One that the list lacks
/// yet is chosen when it comes in, and nothing is chosen meanwhile.
void TfrRfsTaker::UpdateSecCode(const QString& wanted) {
  const TRfsSecsTable* secs = TmdlRFS::Instance() ? TmdlRFS::Instance()->SecsTable() : nullptr;
  if (!secs) return;
  QChar swapFlag;
  switch (fSecType) {
    case TSecType::stSpot: swapFlag = u'N'; break;
    case TSecType::stSwap: swapFlag = u'Y'; break;
    default: throw Exception("Unknown RFS-security type filter");
  }
  TVynViewPtr view =
      secs->Table()->Select("SHORTNAME", {}, [swapFlag, swap = secs->cSwap](TVynView*, TVynRecord* row, bool& accept) {
        accept = accept && swap && row->AsChar(swap) == swapFlag;
      });
  Variant chosen =
      wanted.isEmpty() && !view->Records().IsEmpty() ? view->Records()[0]->GetDataC(secs->cSecCode) : Variant();
  for (const TVynRecord* row : view->Records()) {
    if (!wanted.isEmpty() && row->AsString(secs->cSecCode) == wanted) chosen = row->GetDataC(secs->cSecCode);
  }
  SecCode->SetListSource(std::move(view));
  // The instrument's code shows whole in the least room that the window takes.
  KeepRoomFor(SecCode, SecCode->ListTexts());
  if (!chosen.IsEmpty() || !wanted.isEmpty()) ShowSecurity(chosen.IsEmpty() ? Variant(wanted) : chosen);
}

void TfrRfsTaker::ShowSecurity(const Variant& code) {
  fShownSecCode = VarToStr(code);
  SecCode->SetKeyValue(code);
}

void TfrRfsTaker::DoInitializeLayout(const TVynParams& params) {
  const QString expanded = VarToStr(params.Get("$Expanded"));
  if (!expanded.isEmpty()) SetExpanded(expanded.trimmed() == "1");
}

void TfrRfsTaker::DoInitializeControls() {
  TfrRfsBaseAction::DoInitializeControls();
  TmdlRFS& module = Module();
  TVynStore* store = module.Store();
  if (!store) return;
  const QScopedValueRollback restoring(fRestoring, true);
  ObserveSecurities();
  module.LoadTable("SECURITIES", {}, {this, &TfrRfsTaker::SecsLoaded});
  UpdateSecCode(VarToStr(fChosen.Get("SECCODE")));

  const QString firm = TmdlRFS::UlmarManager().FirmID();
  const bool exchange = module.IsRfsDavuzi();
  TVynTable* mainAccounts = module.MainStore() ? module.MainStore()->Tables().Find("TRDACC") : nullptr;
  module.LoadTable("TRDACC", {}, {this, &TfrRfsTaker::TrdAccLoaded});
  // The trading session's accounts say which of the firm's accounts the user may trade on; the list follows them.
  if (mainAccounts) {
    fMainAccounts = mainAccounts->Select();
    fMainAccounts->SetInfo(TmdlRFS::UlmarManager().LoadTable("TRDACC", {}, false, {this, [this](TKelmaJob& job) {
                                                                                     if (TrdAcc->ListSource())
                                                                                       TrdAcc->ListSource()->Refresh();
                                                                                     TrdAccLoaded(job);
                                                                                   }}));
  }
  if (TVynTable* accounts = store->Tables().Find("TRDACC")) {
    TrdAcc->SetListFields(ExistingFields(*accounts, AccountFields));
    const TVynPointer<TVynTable> known(mainAccounts);
    TrdAcc->SetListSource(
        accounts->Select("TRDACCID", {}, [firm, exchange, known](TVynView*, TVynRecord* row, bool& accept) {
          if (!accept || row->AsString("FIRMID") != firm) {
            accept = false;
            return;
          }
          accept = exchange || (known && known->Records().Find({row->GetDataN("TRDACCID"), firm}));
        }));
  }

  if (!exchange) {
    TUlmarManager& manager = TmdlRFS::UlmarManager();
    const TTableHandle handle = manager.LoadTable("CLIENTCODES", {}, false, {this, &TfrRfsTaker::ClientCodeLoaded});
    if (TVynTable* codes = module.MainStore() ? module.MainStore()->Tables().Find("CLIENTCODES") : nullptr) {
      TVynViewPtr view = codes->Select("CLIENTCODE", {}, [firm](TVynView*, TVynRecord* row, bool& accept) {
        accept = accept && row->AsString("FIRMID") == firm;
      });
      view->SetInfo(handle);
      ClientCode->SetListFields(ExistingFields(*codes, ClientFields));
      ClientCode->SetListSource(std::move(view));
    }
  } else {
    FreeVynLookup(ClientCode);
  }

  RfsSession->InitializeControls();
  GetReadyToStart();
  if (DisplayCount() == 1 && ContextParams()) DisplayParams(*ContextParams());
  fQuotebookView = CreateQuotebookView();
  fQuotebookLink.SetView(fQuotebookView.get());
}

const TVynParams* TfrRfsTaker::ShownParams() const {
  // A session may go before its securities came, as it may for a window of a sheet out of sight: nothing was chosen.
  // A security that the trader chose before the window's first lists came stays, as all that he chose with it.
  return (DisplayCount() == 1 && !fTraderChose) || fChosen.Count() == 0 ? ContextParams() : &fChosen;
}

void TfrRfsTaker::SecsLoaded(TKelmaJob& job) {
  // The list's rows may have come only now.
  KeepRoomFor(SecCode, SecCode->ListTexts());
  const TVynParams* shown = ShownParams();
  const bool kept = shown == &fChosen;
  if (!kept && fTraderChose) {
    // The load has ended after the trader chose in the window, before it could keep his choice, as of a type whose
    // list was still empty: that stands, and the window's own security gives way to it.
    if (!SecCode->CurrentRow()) UpdateSecCode();
    return;
  }
  // A load that failed tells nothing of the window's own parameters; what the trader chose stands all the same.
  const QString wanted = shown && (job.Success || kept) ? VarToStr(shown->Get("SECCODE")) : QString();
  const QString code = wanted.isEmpty() ? QString(DefaultSecurity) : wanted;
  const TRfsSecsTable* secs = TmdlRFS::Instance() ? TmdlRFS::Instance()->SecsTable() : nullptr;
  const TVynRecord* security = secs ? secs->Find(code) : nullptr;
  if (!security && kept && !wanted.isEmpty()) {
    // The list that a failed load left may bring it yet, and the window waits for it with nothing chosen.
    if (!job.Success) return;
    // The trader's security has gone while the session was away: he is told, and no other takes its place unseen.
    ShowSecurity({});
    ShowNotice(Format(SecurityGone(), wanted));
    return;
  }
  if (!security) {
    // The list was empty when the window made it: it takes its first security now.
    if (!SecCode->CurrentRow()) UpdateSecCode();
    return;
  }
  const QScopedValueRollback restoring(fRestoring, kept);
  SetSecType(secs->IsSwap(security) ? TSecType::stSwap : TSecType::stSpot);
  ShowSecurity(code);
  // The amounts of the security, come anew, may have replaced the one that the trader had chosen; one that he is
  // typing stays.
  QString amount = VarToStr(fChosen.Get("QUANTITY"));
  std::int64_t quantity = 0;
  if (kept && !cbAmount->lineEdit()->hasFocus() && StrToQuantity(amount, quantity)) {
    cbAmount->setEditText(amount);
  }
}

void TfrRfsTaker::TrdAccLoaded(TKelmaJob& job) {
  if (!job.Success || TrdAcc->CurrentRow()) return;
  const TVynParams* shown = ShownParams();
  Variant value = shown ? shown->Get("ACCOUNT") : Variant(Null);
  if (VarToStr(value).isEmpty()) value = GetDefaultAccount();
  if (!VarToStr(value).isEmpty()) {
    TrdAcc->SetKeyValue(value);
  } else if (TrdAcc->ListSource() && !TrdAcc->ListSource()->Records().IsEmpty()) {
    TrdAcc->SetKeyValue(TrdAcc->ListSource()->Records()[0]->GetDataN("TRDACCID"));
  }
}

void TfrRfsTaker::ClientCodeLoaded(TKelmaJob& job) {
  const TVynParams* shown = ShownParams();
  if (!job.Success || !shown) return;
  // It fills the box only where the trader has left it empty while the list was loading.
  const Variant code = shown->Get("CLIENTCODE");
  if (!VarToStr(code).isEmpty() && VarToStr(ClientCode->Value()).isEmpty()) ClientCode->SetValue(code);
}

void TfrRfsTaker::ObserveSecurities() {
  TQelClient* client = Module().Client();
  TKelmaMessage* secs = client && client->Market() ? client->Market()->Tables.Find("SECURITIES") : nullptr;
  if (secs == fObservedSecs) return;
  StopObservingSecurities();
  if (!secs) return;
  const QPointer<TfrRfsTaker> alive = this;
  fSecsObserver = std::make_shared<TMessageObserver>(
      [alive](TKelmaMessage*, TVynRecord* row, TUpdateReason, TUpdateMoment moment, std::uint32_t) {
        if (alive && moment == umAfter && row && row == alive->SecCode->CurrentRow()) alive->SecCodeChange();
      },
      true);
  secs->AppendObserver(fSecsObserver);
  fObservedSecs = secs;
}

void TfrRfsTaker::StopObservingSecurities() {
  // A session that came back has a table of its own, and the old one went with its observers.
  const TmdlRFS* module = TmdlRFS::Instance();
  TQelClient* client = module ? module->Client() : nullptr;
  TKelmaMessage* secs = client && client->Market() ? client->Market()->Tables.Find("SECURITIES") : nullptr;
  if (fObservedSecs && fObservedSecs == secs) secs->RemoveObserver(fSecsObserver);
  fObservedSecs = nullptr;
  fSecsObserver.reset();
}

void TfrRfsTaker::SecCodeChange() {
  const TmdlRFS* module = TmdlRFS::Instance();
  const TRfsSecsTable* secs = module ? module->SecsTable() : nullptr;
  const TVynRecord* row = secs ? SecCode->CurrentRow() : nullptr;
  if (row) {
    SettleDate->setText(Format("%s %s", sSettleDatePrompt, row->Format(secs->cSettleDate)));
    TDateTime second = 0;
    SettleDate2->setText(secs->GetSettleDate2(row, second) ? "/ " + DateToStr(second) : QString());
    const TFixed face = row->AsFixed(secs->cFaceValue);
    FaceValue->setText(face != TFixed(1, 0) ? Format("%s %s", sFaceValuePrompt, FixedToStr(face)) : QString());
    SetLotSize(row->AsInteger(secs->cLotSize));
    SetFaceUnit(row->AsString(secs->cFaceUnit));
    fPair = Format("%s/%s", fFaceUnit, row->AsString(secs->cCurrID));
    SetIsSwap(secs->IsSwap(row));
    fIsExtMaker = secs->IsExtMaker(row);
    fIsOunce = TRfsSecsTable::IsOunce(row);
    fIsMetal = TRfsSecsTable::IsMetal(row);
    const TVynColumn* decimals = row->Table()->Columns().Find("DECIMALS");
    fDecimals = decimals && !row->GetIsNullC(decimals) ? row->AsInteger(decimals) : -1;
  } else {
    SettleDate->clear();
    SettleDate2->clear();
    FaceValue->clear();
    SetLotSize(0);
    SetFaceUnit({});
    fPair.clear();
    SetIsSwap(false);
    fIsExtMaker = fIsOunce = fIsMetal = false;
    fDecimals = -1;
  }
  // An amount that came before the security, from a saved desktop, or that the trader typed is written the security's
  // way now, and one being typed when the box is left; one of the last security's own gives way to the new one's.
  if (row && !cbAmount->lineEdit()->hasFocus() && cbAmount->findText(cbAmount->currentText()) < 0) {
    QString amount = cbAmount->currentText();
    std::int64_t quantity = 0;
    if (StrToQuantity(amount, quantity) && amount != cbAmount->currentText()) cbAmount->setEditText(amount);
  }
  UpdateAmounts();
  if (row) {
    if (row->AsString(secs->cSecCode) != fShownSecCode) fTraderChose = true;
    if (fNoticeSide.isNull()) ShowNotice({});
    RememberChoice();
  }
  AmountEdited();
  DoUpdateControls();
}

/// The window is whole only while it has the securities of a session: one that has gone leaves its lists behind.
void TfrRfsTaker::RememberChoice() {
  const TmdlRFS* module = TmdlRFS::Instance();
  if (fRestoring || !module || !module->SecsTable() || !SecCode->CurrentRow()) return;
  TVynParams chosen;
  GatherParams(chosen, false);
  // The lists that come from the exchange may be empty for a while: what was chosen in them stays.
  for (const char* name : {"ACCOUNT", "CLIENTCODE"}) {
    if (VarToStr(chosen.Get(name)).isEmpty()) chosen.Put(name, fChosen.Get(name));
  }
  fChosen = std::move(chosen);
}

void TfrRfsTaker::SetFaceUnit(const QString& unit) {
  if (unit == fFaceUnit) return;
  fFaceUnit = unit;
  UpdateBuySell();
}

void TfrRfsTaker::SetIsSwap(bool on) {
  if (on == fIsSwap) return;
  fIsSwap = on;
  UpdateBuySell();
}

void TfrRfsTaker::DisplayParams(const TVynParams& params) {
  if (const Variant code = params.Get("SECCODE"); !VarToStr(code).isEmpty()) ShowSecurity(code);
  if (const Variant account = params.Get("ACCOUNT"); !VarToStr(account).isEmpty()) TrdAcc->SetValue(account);
  if (const Variant client = params.Get("CLIENTCODE"); !VarToStr(client).isEmpty()) ClientCode->SetValue(client);
  BrokerRef->setText(VarToStr(params.Get("BROKERREF")));
  QString duration = VarToStr(params.Get("DURATION"));
  const int preset = cbDuration->findText(duration);
  // A stored duration that is no number of seconds is none.
  if (preset >= 0 || duration.isEmpty() || !IsSeconds(duration)) {
    cbDuration->setCurrentIndex(std::max(preset, 0));
  } else {
    cbDuration->setEditText(duration);
  }
  QString amount = VarToStr(params.Get("QUANTITY"));
  std::int64_t quantity = 0;
  if (StrToQuantity(amount, quantity)) cbAmount->setEditText(amount);
  switch (FirstChar(params.Get("DIRECTION")).unicode()) {
    case u'B': BuySide->setChecked(true); break;
    case u'S': SellSide->setChecked(true); break;
    default: BothSide->setChecked(true); break;
  }
  FullAmount->setChecked(FirstChar(params.Get("FULLAMOUNT")) == u'Y');
  Anonymous->setChecked(FirstChar(params.Get("ANONYMOUS")) != u'N');
}

void TfrRfsTaker::GatherParams(TVynParams& params, bool visible) const {
  const auto put = [&](const QString& name, const Variant& value) { params.Put(name, value).SetVisible(visible); };
  const TRfsSecsTable* secs = TmdlRFS::Instance() ? TmdlRFS::Instance()->SecsTable() : nullptr;
  if (const TVynRecord* row = secs ? SecCode->CurrentRow() : nullptr) {
    put("SECBOARD", row->AsString(secs->cSecBoard));
    put("SECCODE", row->AsString(secs->cSecCode));
  } else {
    params.Put("SECBOARD", Null);
    params.Put("SECCODE", Null);
  }
  put("DIRECTION", QString(BuySide->isChecked() ? u'B' : SellSide->isChecked() ? u'S' : u' '));
  QString amount = cbAmount->currentText();
  std::int64_t quantity = 0;
  StrToQuantity(amount, quantity);
  // A lot of 0 can't be divided by: the start is abandoned with the error, and nothing is sent.
  if (visible) quantity = CheckedDiv(quantity, static_cast<std::int64_t>(fLotSize));
  put("QUANTITY", quantity);
  bool number = false;
  int duration = cbDuration->currentText().trimmed().toInt(&number);
  if (!number) duration = DefaultDuration;
  put("DURATION", duration);
  put("ACCOUNT", TrdAcc->KeyValue());
  put("CLIENTCODE", TTextLimit::Value(VarToStr(ClientCode->Value())));
  put("BROKERREF", TTextLimit::Value(BrokerRef->text()));
  put("FULLAMOUNT", YesNo(FullAmount->isChecked()));
  put("ANONYMOUS", YesNo(Anonymous->isChecked()));
}

void TfrRfsTaker::DoSaveParams(TVynParams& params) {
  GatherParams(params, false);
  if (fExpanded) {
    TVynParam& expanded = params.Put("$Expanded", 1);
    expanded.SetVisible(false);
  } else {
    params.Delete("$Expanded");
  }
}

void TfrRfsTaker::DoUpdateControls() {
  const bool idle = TransCount() == 0;
  const bool on = idle && fAuctionID != 0 && !RfsSession->Changing();
  const bool off = idle && fAuctionID == 0;
  const TmdlRFS* module = TmdlRFS::Instance();
  const bool exchange = module && module->IsRfsDavuzi();
  const bool ext = fIsExtMaker;

  for (QWidget* control :
       std::initializer_list<QWidget*>{SecTypeButton, SecCode, TrdAcc, cbAmount, cbDuration, BothSide}) {
    control->setEnabled(off);
  }
  ClientCode->setEnabled(off && !exchange);
  BrokerRef->setEnabled(off && !exchange);
  BuySide->setEnabled(off && !ext);
  SellSide->setEnabled(off && !ext);
  Anonymous->setEnabled(off && !ext && !exchange);
  if (ext) {
    BothSide->setChecked(true);
    Anonymous->setChecked(true);
    FullAmount->setChecked(false);
  }
  FullAmount->setEnabled(off && !ext);
  TakeBuy->setEnabled(on && fDirection != u'S' && !exchange);
  TakeSell->setEnabled(on && fDirection != u'B' && !exchange);

  QString amount = cbAmount->currentText();
  std::int64_t quantity = 0;
  const bool start = idle && SessionReady() && SecCode->CurrentRow() && TrdAcc->CurrentRow() &&
                     StrToQuantity(amount, quantity) && !DurationRefused() && !FindRefusedBox(this);
  if (!start && StartStop->isEnabled() && StartStop->hasFocus()) focusNextChild();
  StartStop->setEnabled(start);
  RfsSession->UpdateControls(fAuctionID != 0 || Transaction() == trStart);
}

int TfrRfsTaker::LeastScrolledHeight() const {
  return layout()->contentsMargins().top() + StartStop->sizeHint().height() + ControlSpacing;
}

void TfrRfsTaker::SetExpanded(bool value) {
  if (value == fExpanded) return;
  fExpanded = value;
  ExpandButton->setText(value ? ExpandedMark : CollapsedMark);
  Quotes->setVisible(value);
  // The desktop's window keeps its size, the quote book scrolling into sight within it; any other grows by the quote
  // book and shrinks back.
  if (DisplayOf(*this)) return;
  QWidget* container = nullptr;
  try {
    container = Container();
  } catch (const Exception&) {
    return;
  }
  const int change = (Quotes->height() + ControlSpacing) * (value ? 1 : -1);
  container->resize(container->width(), container->height() + change);
}

}  // namespace salvent
