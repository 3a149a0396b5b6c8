#include "ui/toolkit/forms/Localization.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "foundation/translation/FormLocalizer.h"
#include "platform/Text.h"
#include "ui/toolkit/forms/Frame.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

/// Renames the items in place, so that the choice and the items' data stay.
bool SetItemTexts(QObject& control, const QStringList& texts) {
  auto* combo = qobject_cast<QComboBox*>(&control);
  auto* list = qobject_cast<QListWidget*>(&control);
  if (!combo && !list) return false;

  QAbstractItemModel* model = combo ? combo->model() : list->model();
  const int count = static_cast<int>(texts.size());
  if (model->rowCount() > count) model->removeRows(count, model->rowCount() - count);
  if (model->rowCount() < count) model->insertRows(model->rowCount(), count - model->rowCount());
  for (int row = 0; row < count; ++row) model->setData(model->index(row, 0), texts[row]);
  return true;
}

bool SetWidgetText(QWidget& widget, const QString& path, const QString& value) {
  if (widget.metaObject()->indexOfProperty(path.toLatin1()) >= 0) return false;
  if (SameText(path, u"Items.Strings")) return SetItemTexts(widget, SplitLines(value));

  if (SameText(path, u"Caption") || SameText(path, u"Text")) {
    SetCaption(&widget, qobject_cast<QGroupBox*>(&widget) ? value.trimmed() : value);
  } else if (SameText(path, u"Hint")) {
    widget.setToolTip(value);
  } else if (SameText(path, u"TextPrompt")) {
    widget.setProperty("placeholderText", value);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(&widget); memo && SameText(path, u"Lines.Strings")) {
    memo->setPlainText(value);
  } else {
    return false;
  }
  return true;
}

class TWidgetLocalizer : public TFormLocalizer {
protected:
  QObject* FindComponent(QObject& owner, const QString& name) const override {
    const auto* container = dynamic_cast<TComponentOwner*>(&owner);
    return container ? container->FindComponent(name) : TFormLocalizer::FindComponent(owner, name);
  }

  void ApplyPath(QObject& object, const QString& path, const QString& value) const override {
    // A child goes before a property, of which widgets have many with names such as "Size" or "Visible".
    if (QObject* child = path.contains(u'.') ? FindComponent(object, path.section(u'.', 0, 0)) : nullptr) {
      ApplyPath(*child, path.section(u'.', 1), value);
    } else if (auto* widget = qobject_cast<QWidget*>(&object); !widget || !SetWidgetText(*widget, path, value)) {
      TFormLocalizer::ApplyPath(object, path, value);
    }
  }
};

/// An editor's text is the user's, and holds no variables.
bool IsEditor(const QObject* component) {
  return qobject_cast<const QLineEdit*>(component) || qobject_cast<const QPlainTextEdit*>(component) ||
         qobject_cast<const QComboBox*>(component);
}

}  // namespace

void LocalizeContainer(QObject& container, const QMetaObject& lastClass) {
  const TWidgetLocalizer localizer;
  if (const auto* owner = dynamic_cast<TComponentOwner*>(&container)) {
    for (QObject* component : owner->Components()) {
      if (auto* frame = qobject_cast<TFrame*>(component)) {
        frame->Localize();
      } else if (!IsEditor(component)) {
        localizer.ExpandClassVars(*component);
      }
    }
  }
  localizer.ExpandClassVars(container);
  localizer.Localize(container, &lastClass);
}

}  // namespace salvent
