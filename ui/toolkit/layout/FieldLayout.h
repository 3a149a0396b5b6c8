#pragma once

#include <QLayout>

namespace salvent {

/// A label and its editor, side by side. The label's column is as wide as AlignFieldLabels() makes it.
class TFieldLayout : public QLayout {
public:
  static constexpr int LabelGap = 8;

  /// The label may be null.
  TFieldLayout(QWidget* label, QLayout* editor);
  ~TFieldLayout() override;

  /// The width that the label needs, with the gap after it.
  int NeededLabelWidth() const;
  void SetLabelWidth(int width);

  void addItem(QLayoutItem* item) override { fLabel = item; }
  int count() const override { return (fLabel ? 1 : 0) + (fEditor ? 1 : 0); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

  QSize sizeHint() const override { return SizeAround(fEditor ? fEditor->sizeHint() : QSize(0, 0)); }
  QSize minimumSize() const override { return SizeAround(fEditor ? fEditor->minimumSize() : QSize(0, 0)); }
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override { return fEditor && fEditor->hasHeightForWidth(); }
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;

private:
  int LabelWidth() const;
  QSize SizeAround(QSize editor) const;

  QLayoutItem* fLabel = nullptr;
  QLayoutItem* fEditor = nullptr;
  int fLabelWidth = 0;
};

/// Lines up the editors of the fields that lie one below the other in a window or panel. Forms do so by themselves.
void AlignFieldLabels(QWidget* container);

}  // namespace salvent
