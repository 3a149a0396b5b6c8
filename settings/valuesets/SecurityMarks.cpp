#include "settings/valuesets/SecurityMarks.h"

#include "store/VynData.h"

namespace salvent {
namespace {

QString GetCode(const QString& board, const QString& code) {
  return board + ';' + code;
}

bool IsCheckMark(const QString& mark) {
  return mark.size() == 1 && mark[0] >= u'A' && mark[0] <= u'I';
}

}  // namespace

QString TSecurityPropertyList::CheckMark(const QString& board, const QString& code) const {
  const auto found = fMarks.find(GetCode(board, code));
  return found == fMarks.end() ? QString() : found->second;
}

void TSecurityPropertyList::Load(const TXmlNode& node) {
  const TXmlNode securities = node.Child("Securities");
  if (!securities) return;
  Clear();
  for (const TXmlNode& security : securities.Children("Security")) {
    const QString code = security.GetAttr("Code");
    const QString mark = security.GetAttr("Mark");
    if (code.contains(';') && IsCheckMark(mark)) fMarks.emplace(code, mark);
  }
}

void TSecurityPropertyList::Save(const TXmlNode& node, const TVynTable& securities) {
  for (const TVynRecord* row : securities.Records()) {
    const QString code = GetCode(VarToStr(row->GetDataN("SECBOARD")), VarToStr(row->GetDataN("SECCODE")));
    if (const Variant mark = row->GetDataN("SYS_CHECKMARK"); mark.IsNull()) {
      fMarks.erase(code);
    } else {
      fMarks[code] = mark.ToString();
    }
  }

  const TXmlNode list = node.EnsureChild("Securities");
  list.RemoveAllChildren();
  for (const auto& [code, mark] : fMarks) {
    const TXmlNode security = list.AppendElement("Security");
    security.SetAttr("Code", code);
    security.SetAttr("Mark", mark);
  }
}

}  // namespace salvent
