#include "ui/desktop/manager/SheetNames.h"

#include <QRegularExpression>

#include "platform/Text.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDILayer.h"

namespace salvent {

QString NormalizeName(QString name) {
  static const QRegularExpression blanks(R"([ \x{A0}]+)");
  return name.replace(blanks, " ");
}

bool CanSheetBeRenamed(const TMDIBoard& board, const TMDILayer* layer, const QString& name) {
  const QString wanted = NormalizeName(name);
  for (int index = 0; index < board.Count(); ++index) {
    const TMDILayer* other = board.Item(index);
    if (other != layer && AnsiSameText(NormalizeName(other->Caption()), wanted)) return false;
  }
  return true;
}

QString GetUniqueSheetName(const TMDIBoard& board, const TMDILayer* layer, const QString& name) {
  QString unique = name;
  for (int number = 1; !CanSheetBeRenamed(board, layer, unique); ++number) unique = Format("%s (%d)", name, number);
  return unique;
}

QString StripRecordCount(QString caption) {
  // The digits may be grouped by any locale's separator.
  static const QRegularExpression count(R"(^([ *\[{]*)\d+(?:[ \x{A0},.]\d{3})* - )");
  return caption.replace(count, "\\1");
}

QString EscapeMnemonics(QString text) {
  return text.replace(u'&', "&&");
}

QString SuppliedSheetName(const QString& english) {
  return english == DefaultSheetName.english ? DefaultSheetName() : Translate("SuppliedSheets", english, english);
}

TXmlNode WithSuppliedSheetNames(TXmlNode layout) {
  for (const TXmlNode& board : layout.Children("Board")) {
    for (const TXmlNode& sheets : board.Children("Sheets")) {
      for (const TXmlNode& sheet : sheets.Children("Sheet")) {
        if (const QString name = sheet.GetAttr("Name"); !name.isEmpty()) sheet.SetAttr("Supplied", name);
      }
    }
  }
  return layout;
}

}  // namespace salvent
