#include "ui/shell/plugins/UICustomizer.h"

#include <QFile>

#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "settings/access/AccessManager.h"
#include "store/VynData.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

/// The store types that an added column may have.
const std::pair<const char*, TVynDataType> ColumnTypes[] = {
    {"Boolean", dtBoolean},
    {"Int32", dtInteger},
    {"Int64", dtInt64},
    {"UInt32", dtCardinal},
    {"UInt64", dtUInt64},
    {"Char", dtChar},
    {"Double", dtDouble},
    {"Currency", dtCurrency},
    {"DateTime", dtDateTime},
    {"Date", dtDate},
    {"Time", dtTime},
    {"String", dtAnsiString},
    {"WideString", dtWideString},
    {"MemoString", dtMemoString},
    {"Fixed", dtFixed},
};

TVynDataType ColumnType(const QString& name) {
  for (const auto& [typeName, type] : ColumnTypes) {
    if (name.compare(typeName, Qt::CaseInsensitive) == 0) return type;
  }
  throw Exception(Format("Unknown column type \"%s\"", name));
}

QStringList FromCommaText(const QString& text) {
  QStringList items = text.split(u',', Qt::SkipEmptyParts);
  for (QString& item : items) item = item.trimmed();
  items.removeAll(QString());
  return items;
}

}  // namespace

bool TUICustomizer::Customize(TfmBaseMain& form, TVynStore& store, TKelmaIface* iface) {
  const QString role = AccessManager().UserRoleSafe();
  if (role.isEmpty() || role == fUserRole) return false;
  Reset(form);
  fUserRole = role;
  return CustomizeForRole(role, form, store, iface);
}

bool TUICustomizer::CustomizeForRole(const QString& role, TfmBaseMain& form, TVynStore& store, TKelmaIface* iface) {
  try {
    if (!QFile::exists(DescriptionPath)) return false;
    const TXmlNode root = LoadXmlFile(DescriptionPath);
    if (root.Name() != "CustomizeUI") return false;
    const TXmlNode section = root.FindChild("Role", "Id", role);
    if (!section) return false;
    if (iface) {
      for (const TXmlNode& element : section.Children("IfaceEnum")) CustomizeIfaceEnum(*iface, element);
      for (const TXmlNode& element : section.Children("IfaceTable")) CustomizeIfaceMessage(*iface, false, element);
      for (const TXmlNode& element : section.Children("IfaceTransaction")) CustomizeIfaceMessage(*iface, true, element);
    }
    for (const TXmlNode& element : section.Children("VynTable")) CustomizeVynTable(store, element);
    for (const TXmlNode& element : section.Children("Action")) CustomizeAction(form, element);
    for (const TXmlNode& element : section.Children("Const")) CustomizeConst(element);
    return true;
  } catch (const std::exception& error) {
    throw Exception(Format("%s [CustomizeUI]", ExceptionMessage(error)));
  }
}

namespace {

/// A caption without a hint leaves no description behind.
template <class Object>
void Describe(Object& object, const TXmlNode& element, const QString& caption,
              const std::function<QString(const QString&, const QString&)>& localize) {
  if (element.HasAttr("Caption")) {
    object.Caption = localize(element.GetAttr("Caption"), caption);
    object.Description.clear();
  }
  if (element.HasAttr("Hint")) object.Description = localize(element.GetAttr("Hint"), {});
}

}  // namespace

void TUICustomizer::CustomizeIfaceEnum(TKelmaIface& iface, const TXmlNode& element) {
  TKelmaEnumType* type = iface.Types.Find(element.NeedAttr("Name"));
  if (!type) return;
  for (const TXmlNode& item : element.Children("Enum")) {
    if (TKelmaEnumConst* constant = type->Find(item.NeedAttr("Id"))) {
      Describe(*constant, item, constant->Caption, &TUICustomizer::LocalizeStr);
    }
  }
}

void TUICustomizer::CustomizeIfaceMessage(TKelmaIface& iface, bool transaction, const TXmlNode& element) {
  TKelmaMessage* message = (transaction ? iface.Transactions : iface.Tables).Find(element.NeedAttr("Name"));
  if (!message) return;
  Describe(*message, element, message->Caption, &TUICustomizer::LocalizeStr);
  const TKelmaFields& fields = transaction ? message->Input : message->Output;
  for (const TXmlNode& item : element.Children("Field")) {
    if (TKelmaField* field = fields.Find(item.NeedAttr("Name"))) {
      Describe(*field, item, field->Caption, &TUICustomizer::LocalizeStr);
    }
  }
}

void TUICustomizer::CustomizeVynTable(TVynStore& store, const TXmlNode& element) {
  TVynTable* table = store.Tables().Find(element.NeedAttr("Name"));
  if (!table) return;
  if (element.HasAttr("Caption")) table->SetCaption(LocalizeStr(element.GetAttr("Caption"), table->Caption()));

  for (const TXmlNode& item : element.Children("Column")) {
    TVynColumn* column = table->Columns().Find(item.NeedAttr("Name"));
    if (!column) continue;
    if (item.HasAttr("Caption")) {
      column->SetDisplayLabel(LocalizeStr(item.GetAttr("Caption"), column->DisplayLabel()));
      column->SetDescription({});
    }
    if (item.HasAttr("Hint")) column->SetDescription(LocalizeStr(item.GetAttr("Hint"), {}));
    if (item.HasAttr("Visible")) column->SetVisibility(item.GetBoolAttr("Visible") ? viRegular : viNothing);
  }

  // A column that fails is given up without a word, and keeps what was done to it.
  for (const TXmlNode& item : element.Children("AddColumn")) {
    try {
      const QString name = item.NeedAttr("Name");
      const TVynDataType type = ColumnType(item.NeedAttr("Type"));
      TVynColumn* column = table->Columns().Add(name, type);
      column->SetLength(item.GetIntAttr("Size", column->Length()));
      column->SetDecimals(item.GetIntAttr("Precision", column->Decimals()));
      if (item.GetBoolAttr("ZeroEmpty")) column->SetAttributes(column->Attributes() + caZeroEmpty);
      column->SetDisplayLabel(LocalizeStr(item.GetAttr("Caption"), {}));
      column->SetDescription(LocalizeStr(item.GetAttr("Hint"), {}));
      column->SetExpression(item.GetAttr("Expression"));
    } catch (const std::exception&) {
    }
  }

  for (const TXmlNode& item : element.Children("Row")) {
    TVynView* view = table->GetDefaultView(true);
    const QString keyValue = item.NeedAttr("KeyValue");
    const QString keyColumn = item.NeedAttr("KeyColumn");
    const int row = view->Find({Variant(keyValue)}, keyColumn);
    if (row < 0) continue;
    TVynRecord* record = view->Records()[row];
    record->Edit();
    try {
      for (const TXmlNode& data : item.Children("Data")) {
        const TVynColumn* column = table->Columns().Find(data.NeedAttr("Column"));
        if (!column) continue;
        QString value = LocalizeStr(data.NeedAttr("Value"), record->AsString(column));
        if (column->Length() > 0) value.truncate(column->Length());
        record->SetDataC(column, value);
      }
    } catch (...) {
      record->Post();
      throw;
    }
    record->Post();
  }
}

TAction* TUICustomizer::FindAction(TfmBaseMain& form, const QString& name) {
  QObject* component = form.FindComponent(name);
  if (!component) return form.FindAction(name);
  auto* action = qobject_cast<TAction*>(component);
  if (!action) throw Exception(Format("The component \"%s\" is not an action", name));
  return action;
}

void TUICustomizer::CustomizeAction(TfmBaseMain& form, const TXmlNode& element) {
  TAction* action = FindAction(form, element.NeedAttr("Name"));
  if (!action) return;
  auto* browse = qobject_cast<TVynBrowseAction*>(action);
  fPreservedActions.try_emplace(action->objectName(), action->text(), action->Hint(),
                                browse ? browse->Fields.join(u',') : QString(),
                                browse ? browse->HiddenFields.join(u',') : QString());
  if (element.HasAttr("Caption")) {
    action->setText(LocalizeStr(element.GetAttr("Caption"), action->text()));
    action->SetHint({});
  }
  if (element.HasAttr("Hint")) action->SetHint(LocalizeStr(element.GetAttr("Hint"), {}));
  if (!browse) return;
  if (element.HasAttr("Fields")) browse->Fields = FromCommaText(element.GetAttr("Fields"));
  if (element.HasAttr("HiddenFields")) {
    QString value = element.GetAttr("HiddenFields");
    // "+" adds to the fields hidden already.
    if (value.startsWith(u'+')) {
      const QString current = browse->HiddenFields.join(u',');
      value = current + (current.isEmpty() ? "" : ",") + value.mid(1);
    }
    browse->HiddenFields = FromCommaText(value);
  }
}

void TUICustomizer::CustomizeConst(const TXmlNode& element) {
  const QString section = element.NeedAttr("Section");
  const QString ident = element.NeedAttr("Ident");
  const QString text = LocalizeStr(element.NeedAttr("Text"), {});
  if (text.isEmpty()) return;
  const bool existed = Translator().Contains(section, ident);
  const QString previous = Translator().Replace(section, ident, text);
  fPreservedConsts.try_emplace({section, ident}, previous, !existed);
}

QString TUICustomizer::LocalizeStr(const QString& value, const QString& fallback) {
  if (!value.startsWith(u'$')) return value;
  return Translator().Translate("CustomizeUI.xml", value.mid(1), fallback);
}

void TUICustomizer::Reset(TfmBaseMain& form) {
  for (const auto& [name, preserved] : std::exchange(fPreservedActions, {})) {
    TAction* action = FindAction(form, name);
    if (!action) continue;
    action->setText(preserved.Caption);
    action->SetHint(preserved.Hint);
    if (auto* browse = qobject_cast<TVynBrowseAction*>(action)) {
      browse->Fields = FromCommaText(preserved.Fields);
      browse->HiddenFields = FromCommaText(preserved.HiddenFields);
    }
  }
  for (const auto& [key, preserved] : std::exchange(fPreservedConsts, {})) {
    if (preserved.Empty) {
      Translator().Delete(key.first, key.second);
    } else {
      Translator().Replace(key.first, key.second, preserved.Text);
    }
  }
  fUserRole.clear();
}

}  // namespace salvent
