#include "ui/transactions/framework/TransConfirmationDialog.h"

#include <algorithm>

#include <QHeaderView>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText ConfirmWithParams{"ConfirmWithParams", "Do you really want to %s with the following parameters?"};
constexpr TText ConfirmNoParams{"ConfirmNoParams", "Do you really want to %s?"};
constexpr TText ConfirmMoreObjects{"ConfirmMoreObjects", "and %d more"};

constexpr int MaxRows = 100;
constexpr int MaxShownRows = 20;
/// The objects named under a question; more are counted.
constexpr int MaxNamedObjects = 10;
constexpr int IconSize = 32;
constexpr int SubjectWidthInDigits = 56;

const TKelmaMessage* FindTransaction(const QString& name) {
  return TUlmarManager::Instance() ? TUlmarManager::Instance()->FindTransaction(name) : nullptr;
}

bool IsOneOf(const QString& name, std::initializer_list<const char*> names) {
  return std::ranges::any_of(names, [&](const char* other) { return SameText(name, other); });
}

bool IsPassword(const TKelmaMessage& transaction, const TKelmaField& field) {
  return IsOneOf(transaction.Name, {"CHANGE_PASSWORD", "OPR_USER_PASSWORD", "SET_USER_PASSWORD"}) &&
         EndsText(u"PW", field.Name);
}

}  // namespace

TdlgTransConfirmation::TdlgTransConfirmation(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Confirmation");
  Ok->setText("&Yes");
  SetButtonResult(Ok, mrYes);
  Cancel->setText("&No");
  SetButtonResult(Cancel, mrNo);
  SetDefaultButton(Cancel);
  for (QWidget* optional : std::initializer_list<QWidget*>{Stop, DontShow, DoubleCheck}) optional->hide();
  WhenChanged({DoubleCheck}, &TdlgTransConfirmation::UpdateActions);

  reSubject->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ParamList->setColumnCount(2);
  ParamList->setHeaderHidden(true);
  ParamList->setRootIsDecorated(false);
  ParamList->setUniformRowHeights(true);
  ParamList->setAlternatingRowColors(true);
  ParamList->setSelectionMode(QAbstractItemView::NoSelection);
  ParamList->setFocusPolicy(Qt::NoFocus);
  ParamList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ParamList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  const Row subject{Aligned(Img, Qt::AlignTop), Space(), Grow(Wrapped(reSubject, SubjectWidthInDigits))};
  SetLayout(Column{Inside(DirectionIndicator, subject, FormMargin), ParamList,
                   Buttons{DontShow, DoubleCheck, Stretch(), Ok, Cancel, Stop}});
  Cancel->setFocus();
}

TModalResult TdlgTransConfirmation::Ask(const QString& prompt, const QString& transName, const TVynParams& params,
                                        TConfirmFlags flags, const TConfirmOptions& options) {
  const bool forced = flags * TConfirmFlags{cfForce, cfBreak, cfConfirm} == cfForce;
  QString subject = (params.Count() > 0 ? ConfirmWithParams : ConfirmNoParams)(prompt);
  if (!options.objects.isEmpty()) {
    // One more name takes no more room than the line that would count it.
    const qsizetype named = options.objects.size() <= MaxNamedObjects + 1 ? options.objects.size() : MaxNamedObjects;
    subject += QStringLiteral("\n\n") + options.objects.first(named).join(u'\n');
    if (named < options.objects.size())
      subject += u'\n' + Format(ConfirmMoreObjects(), static_cast<int>(options.objects.size() - named));
  }
  if (!options.note.isEmpty()) subject += QStringLiteral("\n\n") + options.note;
  SetSubject(subject, forced ? mtWarning : mtConfirmation);
  HelpContext = options.helpContext;
  ShowParams(transName, params);
  Stop->setVisible(flags.Has(cfBreak));
  if (!options.dontShowText.isEmpty()) DontShow->setText(options.dontShowText);
  DontShow->setVisible(options.dontShow);
  DoubleCheck->setVisible(!options.dontShow && flags.Has(cfConfirm));
  UpdateActions();

  const QPointer<QCheckBox> dontShow = DontShow;
  const TModalResult answer = ShowModal();
  if (options.dontShow) *options.dontShow = dontShow && dontShow->isChecked();
  return answer == mrCancel ? mrNo : answer;
}

void TdlgTransConfirmation::View(TDateTime time, const QString& transName, const TVynParams& params,
                                 TTransactionStatus status, const QString& resultText) {
  SetCaption(TText{"ShowTransaction", "Transaction Parameters"}());
  const TKelmaMessage* transaction = FindTransaction(transName);
  const QString timeText = time == 0 ? QString() : TimeToStr(time) + "  ";
  const TMsgDlgTypeEx failure = status == tsError ? mtError : mtConfirmation;
  SetSubject(Format("%s%s\n%s", timeText, transaction ? transaction->Caption : transName, resultText),
             status == tsSuccess ? mtInformation : failure);
  Ok->hide();
  Cancel->setText(TText{"CloseButton", "Close"}());
  ShowParams(transName, params);
  ShowModal();
}

void TdlgTransConfirmation::SetSubject(const QString& text, TMsgDlgTypeEx icon) {
  reSubject->setText(text);
  Img->setPixmap(TaskDialogIcon(icon).pixmap({IconSize, IconSize}, devicePixelRatioF()));
}

void TdlgTransConfirmation::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  Ok->setEnabled(!OwnVisible(DoubleCheck) || DoubleCheck->isChecked());
}

bool TdlgTransConfirmation::KeyDown(const TKeyStroke& stroke) {
  return AnswerByMnemonic(stroke, {Ok, Cancel}) || TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgTransConfirmation::ShowParams(const QString& transName, const TVynParams& params) {
  fParams = &params;
  fTransaction = params.Count() > 0 ? FindTransaction(transName) : nullptr;
  if (fTransaction) {
    fDecimals = fTransaction->GetDecimalsForParams(&params);
    QChar direction = GetBuySellColor(fTransaction, nullptr, {});
    for (int pass = 0; AddPass(pass, direction);) ++pass;
    SetBackColor(DirectionIndicator, EntryColor(direction, {}));
  }
  FitList();
}

/// Whether another pass is due. Each shows the next value of the repeated fields.
bool TdlgTransConfirmation::AddPass(int pass, QChar& direction) {
  const int rowsBefore = ParamList->topLevelItemCount();
  const auto add = [&](const TVynParam& param) {
    const TKelmaField* field = fTransaction->Input.Find(param.Name());
    if (!field) return AddSyntheticParam(param, pass);
    const bool repeated = field->Flags.Has(kffVarBlock);
    if (!repeated && SameText(field->Name, "BUYSELL")) {
      direction = GetBuySellColor(fTransaction, field, First(param.Value()));
    }
    const QString caption = GetParamName(param.Name(), field);
    const TVynValues& items = param.Items();
    if (!repeated || items.empty()) return pass > 0 || AddParameter(param, *field, caption, param.Value());
    if (pass >= std::ssize(items) || !items[pass].Visible) return true;
    return AddParameter(param, *field, Format("%s %d", caption, pass + 1), items[pass].Value);
  };
  for (const TVynParam& param : *fParams) {
    if (param.Enabled() && param.Visible() && !add(param)) break;
  }
  const int rows = ParamList->topLevelItemCount();
  return rows > rowsBefore && rows <= MaxRows;
}

bool TdlgTransConfirmation::AddParameter(const TVynParam& param, const TKelmaField& field, const QString& caption,
                                         const Variant& value) {
  if (IsPassword(*fTransaction, field)) return AddListItem(caption, "****");
  const bool asCode = param.Options().Has(poNoLookup) ||
                      (IsOneOf(field.Name, {"CPFIRMID", "FIRMID"}) && !Settings().Profile().ShowCpFirmName);
  return AddListItem(caption, asCode ? VarToStr(value) : GetDisplayValue(param.Name(), &field, value));
}

bool TdlgTransConfirmation::AddListItem(const QString& caption, QString value) {
  const bool full = ParamList->topLevelItemCount() >= MaxRows;
  value.replace("\r\n", " ").replace(u'\n', u' ');
  auto* item = new QTreeWidgetItem(ParamList, full ? QStringList{"..."} : QStringList{caption, value});
  QFont bold = ParamList->font();
  bold.setBold(true);
  item->setFont(1, bold);
  item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
  item->setToolTip(1, item->text(1));
  return !full;
}

QString TdlgTransConfirmation::GetParamName(const QString& name, const TKelmaField* field) const {
  return field && !field->Caption.isEmpty() ? field->Caption : name;
}

QString TdlgTransConfirmation::GetDisplayValue(const QString&, const TKelmaField* field, const Variant& value) const {
  return VarToStr(field ? field->LookupValue(value, fDecimals) : value);
}

QChar TdlgTransConfirmation::GetBuySellColor(const TKelmaMessage* transaction, const TKelmaField*,
                                             QChar direction) const {
  const bool sells = direction.isNull() && transaction && transaction->Name.endsWith("COMPLEX_NEGDEAL");
  return sells ? QChar(u'S') : direction;
}

void TdlgTransConfirmation::FitList() {
  const int rows = std::min(ParamList->topLevelItemCount(), MaxShownRows);
  ParamList->setVisible(rows > 0);
  if (rows > 0) ParamList->setFixedHeight(rows * ParamList->sizeHintForRow(0) + 2 * ParamList->frameWidth());
}

}  // namespace salvent
