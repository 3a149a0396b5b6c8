#include "ui/toolkit/helpers/TextFitting.h"

#include <QEvent>
#include <QLabel>
#include <QStringList>

namespace salvent {
namespace {

/// Keeps the whole text of a label that `ShowWithinWidth` fits, and fits it again as the label's width changes.
class TWidthFitter : public QObject {
public:
  explicit TWidthFitter(QLabel* label) : QObject(label), fLabel(label) {
    setObjectName(Name);
    label->installEventFilter(this);
  }

  static constexpr char Name[] = "WidthFitter";

  void Show(const QString& text) {
    fText = text;
    Fit();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A text that someone else has set since is his to show.
    if (watched == fLabel && event->type() == QEvent::Resize && fLabel->text() == fShown) Fit();
    return false;
  }

private:
  void Fit() {
    // Until the label shows, its window is still to be laid out around its whole text.
    const QRect room = fLabel->isVisible() ? fLabel->contentsRect() : QRect();
    QStringList lines = fText.split(u'\n');
    if (room.width() > 0) {
      for (QString& line : lines) line = ModifyStringWithEndEllipses(line, fLabel->fontMetrics(), room);
    }
    fShown = lines.join(u'\n');
    fLabel->setText(fShown);
    fLabel->setToolTip(fShown == fText ? QString() : fText);
  }

  QLabel* fLabel;
  QString fText;
  QString fShown;
};

}  // namespace

QString ModifyStringWithEndEllipses(const QString& text, const QFontMetrics& metrics, const QRect& rect,
                                    bool byHeight) {
  const auto fits = [&](const QString& candidate) {
    return byHeight ? metrics.boundingRect(rect, Qt::TextWordWrap, candidate).height() <= rect.height()
                    : metrics.horizontalAdvance(candidate) <= rect.width();
  };
  if (text.size() <= 1 || fits(text)) return text;

  qsizetype length = text.size() - 1;
  while (length > 1 && (text[length].isLowSurrogate() || !fits(text.left(length) + "..."))) --length;
  return text.left(length) + "...";
}

QString FitTextToRect(const QString& text) {
  return text.trimmed().replace("\r\n", "\n").replace(u'\r', u'\n');
}

void ShowWithinWidth(QLabel* label, const QString& text) {
  auto* fitter = static_cast<TWidthFitter*>(label->findChild<QObject*>(TWidthFitter::Name, Qt::FindDirectChildrenOnly));
  if (!fitter) {
    // The label takes the room beside it, so that a text fitted to a narrower width has it back when it grows. One
    // that ignores the width of its text, as a status line does, takes whatever room it is given already.
    if (label->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
      label->setSizePolicy(QSizePolicy::Expanding, label->sizePolicy().verticalPolicy());
    fitter = new TWidthFitter(label);
  }
  fitter->Show(text);
}

}  // namespace salvent
