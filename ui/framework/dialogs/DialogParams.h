#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QColor>
#include <QFont>
#include <QStringList>

#include "platform/FlagSet.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace salvent {

/// A block of extra controls in a task dialog. One that is given a pointer edits the caller's variable, and writes it
/// only when the dialog is accepted.
class TDialogParameter {
public:
  virtual ~TDialogParameter() = default;

  /// Makes the control, whose least size is what the block needs. It calls `changed` when InputAllowed() may differ.
  virtual QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) = 0;
  virtual QWidget* FocusableControl() const { return nullptr; }
  virtual bool InputAllowed() const { return true; }
  /// What the block adds to the dialog's copied text.
  virtual QString ToText() const = 0;
  virtual void WriteBack() const {}
};

using TDialogParameterPtr = std::unique_ptr<TDialogParameter>;

/// A text of many lines.
class TdpMemo : public TDialogParameter {
public:
  explicit TdpMemo(QString text, bool wordWrap = false) : fText(std::move(text)), fWordWrap(wordWrap) {}
  TdpMemo(QString* text, bool wordWrap) : fText(*text), fTarget(text), fWordWrap(wordWrap) {}

  /// The room for a text of that extent.
  static QSize MinSize(QSize text);

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QString ToText() const override { return fText + "\r\n"; }
  void WriteBack() const override;

private:
  QString fText;
  QString* fTarget = nullptr;
  bool fWordWrap;
  QPlainTextEdit* fMemo = nullptr;
};

/// A report of lines that each give a name, a tab and a value, as a failed job's is: the names in a column and each
/// value beside its own, wrapped to the room so that a long one shows whole. A line without a tab spans both columns.
class TdpDetails : public TDialogParameter {
public:
  explicit TdpDetails(QString text) : fText(std::move(text)) {}

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QString ToText() const override { return fText + "\r\n"; }

private:
  QString fText;
};

class TdpCheckbox : public TDialogParameter {
public:
  TdpCheckbox(QString caption, bool* state, bool editable = true)
      : fCaption(std::move(caption)), fState(state), fEditable(editable) {}

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QString ToText() const override;
  void WriteBack() const override;

private:
  QString fCaption;
  bool* fState;
  bool fEditable;
  QCheckBox* fCheckBox = nullptr;
};

/// One line of text.
class TdpEdit : public TDialogParameter {
public:
  explicit TdpEdit(QString text) : fText(std::move(text)) {}
  /// A `maxLength` of 0 sets no limit.
  TdpEdit(QString* text, int maxLength, bool emptyOk)
      : fText(*text), fTarget(text), fMaxLength(maxLength), fEmptyOk(emptyOk) {}

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QWidget* FocusableControl() const override;
  bool InputAllowed() const override;
  QString ToText() const override { return fText + "\r\n"; }
  void WriteBack() const override;

private:
  QString fText;
  QString* fTarget = nullptr;
  int fMaxLength = 0;
  bool fEmptyOk = true;
  QLineEdit* fEdit = nullptr;
};

/// A list whose lines are split into columns at their tabs.
class TdpListView : public TDialogParameter {
public:
  TdpListView(QStringList lines, std::vector<Qt::Alignment> alignments)
      : fLines(std::move(lines)), fAlignments(std::move(alignments)) {}

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QString ToText() const override { return fLines.join(u'\n') + "\r\n"; }

private:
  QStringList fLines;
  std::vector<Qt::Alignment> fAlignments;
};

/// Several blocks, one below the other.
class TDialogParameterArray : public TDialogParameter {
public:
  template <class... Items>
  explicit TDialogParameterArray(std::unique_ptr<Items>... items) {
    (Add(std::move(items)), ...);
  }

  void Add(TDialogParameterPtr item) { fItems.push_back(std::move(item)); }

  QWidget* CreateControl(QWidget* host, const std::function<void()>& changed) override;
  QWidget* FocusableControl() const override;
  bool InputAllowed() const override;
  QString ToText() const override;
  void WriteBack() const override;

private:
  std::vector<TDialogParameterPtr> fItems;
};

/// Changes to the font of one of a task dialog's texts.
struct TFontCustomizer {
  enum class TStyle { Bold, Italic, Underline, StrikeOut };

  void Update(QWidget& text) const;

  FlagSet<TStyle> style;
  std::optional<int> size;
  std::optional<QColor> color;
};

/// The fonts, colour and size of one task dialog.
struct TdpCustomizer {
  // 0 or less leaves the size to the dialog.
  int DialogWidth = 0;
  int DialogHeight = 0;
  QColor Color = Qt::white;
  Qt::Alignment Alignment = Qt::AlignLeft;
  std::optional<TFontCustomizer> MainInstFont;
  std::optional<TFontCustomizer> BodyTextFont;
};

}  // namespace salvent
