#include "ui/framework/dialogs/DialogParams.h"

#include <algorithm>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTreeWidget>

#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/layout/Layout.h"
#include "ui/toolkit/look/DefaultFont.h"

namespace salvent {
namespace {

constexpr int GapBetweenControls = 8;

bool IsEmptyString(const QString& text) {
  return std::ranges::all_of(text, [](QChar c) { return c == u' ' || c == QChar::Nbsp; });
}

void AskForOnly(QWidget* control, QSize size) {
  control->setMinimumWidth(size.width());
  control->setFixedHeight(size.height());
  control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

}  // namespace

QSize TdpMemo::MinSize(QSize text) {
  constexpr int border = 6;
  constexpr int scrollBar = 16;
  const int height = text.height() + (text.width() >= 234 ? scrollBar : 0);
  return {std::clamp(text.width(), 80, 250) + border, std::clamp(height, 70, 150) + border};
}

QWidget* TdpMemo::CreateControl(QWidget* host, const std::function<void()>&) {
  fMemo = new QPlainTextEdit(fText, host);
  fMemo->setObjectName("Memo");
  fMemo->setReadOnly(!fTarget);
  fMemo->setTabChangesFocus(true);
  fMemo->setLineWrapMode(fWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  const int margins = 2 * static_cast<int>(fMemo->document()->documentMargin());
  AskForOnly(fMemo, MinSize(fMemo->fontMetrics().size(0, fText) + QSize(margins, margins)));
  return fMemo;
}

void TdpMemo::WriteBack() const {
  if (fTarget && fMemo) *fTarget = fMemo->toPlainText();
}

QWidget* TdpDetails::CreateControl(QWidget* host, const std::function<void()>&) {
  auto* panel = new QWidget(host);
  panel->setObjectName("Details");
  std::vector<TLayoutItems> rows;
  const auto label = [panel](const QString& text, const char* name) {
    auto* shown = new QLabel(text, panel);
    shown->setObjectName(name);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return shown;
  };
  for (const QString& line : fText.split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts)) {
    const qsizetype tab = line.indexOf(u'\t');
    QLabel* value = label(tab < 0 ? line : line.mid(tab).trimmed(), "Value");
    if (tab < 0) {
      rows.push_back({Span(Wrapped(value), 2)});
    } else {
      rows.push_back({Aligned(label(line.left(tab), "Name"), Qt::AlignTop), Grow(Wrapped(value))});
    }
  }
  return Inside(panel, Grid(rows)).widget;
}

QWidget* TdpCheckbox::CreateControl(QWidget* host, const std::function<void()>&) {
  fCheckBox = new QCheckBox(fCaption, host);
  fCheckBox->setObjectName("CheckBox");
  fCheckBox->setChecked(fState && *fState);
  fCheckBox->setEnabled(fEditable);
  return fCheckBox;
}

QString TdpCheckbox::ToText() const {
  const bool checked = fCheckBox ? fCheckBox->isChecked() : fState && *fState;
  return (!fState ? "[?] " : checked ? "[X] " : "[ ] ") + fCaption + "\r\n";
}

void TdpCheckbox::WriteBack() const {
  if (fEditable && fState && fCheckBox) *fState = fCheckBox->isChecked();
}

QWidget* TdpEdit::CreateControl(QWidget* host, const std::function<void()>& changed) {
  fEdit = new QLineEdit(fText, host);
  fEdit->setObjectName("Edit");
  fEdit->setReadOnly(!fTarget);
  TTextLimit::Set(fEdit, fMaxLength);
  fEdit->setMinimumWidth(std::max(70, fEdit->fontMetrics().horizontalAdvance(fEdit->text())));
  fEdit->selectAll();
  ConnectChange(fEdit, host, changed);
  return fEdit;
}

QWidget* TdpEdit::FocusableControl() const {
  return fTarget ? fEdit : nullptr;
}

bool TdpEdit::InputAllowed() const {
  if (fEdit && TTextLimit::Exceeded(fEdit)) return false;
  return fEmptyOk || (fEdit && !IsEmptyString(fEdit->text()));
}

void TdpEdit::WriteBack() const {
  if (fTarget && fEdit) *fTarget = fEdit->text();
}

QWidget* TdpListView::CreateControl(QWidget* host, const std::function<void()>&) {
  auto* list = new QTreeWidget(host);
  list->setObjectName("ListView");
  list->setHeaderHidden(true);
  list->setRootIsDecorated(false);
  list->setColumnCount(std::max(1, static_cast<int>(fAlignments.size())));
  list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  for (const QString& line : fLines) {
    auto* item = new QTreeWidgetItem(list, line.split(u'\t'));
    for (int column = 0; column < std::ssize(fAlignments); ++column) {
      item->setTextAlignment(column, fAlignments[column] | Qt::AlignVCenter);
    }
  }
  AskForOnly(list, {300, 100});
  return list;
}

QWidget* TDialogParameterArray::CreateControl(QWidget* host, const std::function<void()>& changed) {
  auto* panel = new QWidget(host);
  TLayoutItems controls;
  for (const auto& item : fItems) controls.emplace_back(item->CreateControl(panel, changed));
  return Inside(panel, Spaced(Column(controls), GapBetweenControls)).widget;
}

QWidget* TDialogParameterArray::FocusableControl() const {
  const auto item = std::ranges::find_if(fItems, &TDialogParameter::FocusableControl);
  return item == fItems.end() ? nullptr : (*item)->FocusableControl();
}

bool TDialogParameterArray::InputAllowed() const {
  return std::ranges::all_of(fItems, &TDialogParameter::InputAllowed);
}

QString TDialogParameterArray::ToText() const {
  QString text;
  for (const auto& item : fItems) text += u' ' + item->ToText();
  return text;
}

void TDialogParameterArray::WriteBack() const {
  for (const auto& item : fItems) item->WriteBack();
}

void TFontCustomizer::Update(QWidget& text) const {
  QFont font = text.font();
  if (size) SetFontSize(font, *size);
  font.setBold(style.Has(TStyle::Bold));
  font.setItalic(style.Has(TStyle::Italic));
  font.setUnderline(style.Has(TStyle::Underline));
  font.setStrikeOut(style.Has(TStyle::StrikeOut));
  text.setFont(font);
  if (color) SetTextColor(&text, *color);
}

}  // namespace salvent
