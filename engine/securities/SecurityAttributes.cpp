#include "engine/securities/SecurityAttributes.h"

#include <QtEndian>

#include "platform/CodePages.h"

namespace salvent {

TKelmaSecurity TKelmaSecurity::Of(const QString& board, const QString& code) {
  return {.SecBoard = {ToAnsi(board)}, .SecCode = {ToAnsi(code)}};
}

void TKelmaSecurityProps::SetMinStep(TFixed step) {
  MinStepDecimals = std::max<int>(FixedCompact(step).Scale, 0);
}

TSecurityAttributeList::TKey TSecurityAttributeList::KeyOf(const TPaddedText<4>& board, const TPaddedText<12>& code) {
  return {std::uint64_t{qFromBigEndian<quint32>(board.data())} << 32 | qFromBigEndian<quint32>(code.data()),
          qFromBigEndian<quint64>(code.data() + 4)};
}

PSecurityAttributes TSecurityAttributeList::Add(const TKelmaSecurity& security, const TKelmaSecurityProps& props) {
  const TKey key = KeyOf(security.SecBoard, security.SecCode);
  const auto [item, added] = fItems.try_emplace(key, TSecurityAttributes{security, props});
  if (added) fItemsByKey.insert(key, &item->second);
  fSecUniqList.try_emplace(KeyOf({}, security.SecCode), &item->second);
  return &item->second;
}

void TSecurityAttributeList::Clear() {
  fSecUniqList.clear();
  fItemsByKey.clear();
  fItems.clear();
}

PSecurityAttributes TSecurityAttributeList::Find(const TKelmaSecurity& security) const {
  return fItemsByKey.value(KeyOf(security.SecBoard, security.SecCode));
}

PSecurityAttributes TSecurityAttributeList::FindBoard(const TKelmaSecurity& security) const {
  TPaddedText<12> lowestCode;
  lowestCode.fill('\0');
  const auto found = fItems.lower_bound(KeyOf(security.SecBoard, lowestCode));
  const bool onBoard = found != fItems.end() && found->second.Security.SecBoard.Text() == security.SecBoard.Text();
  return onBoard ? &found->second : nullptr;
}

PSecurityAttributes TSecurityAttributeList::FindSecUniq(const TKelmaSecurity& security) const {
  const auto found = fSecUniqList.find(KeyOf({}, security.SecCode));
  return found == fSecUniqList.end() ? nullptr : found->second;
}

}  // namespace salvent
