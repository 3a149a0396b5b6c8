#include "store/model/VynStrings.h"

#include "platform/Format.h"
#include "store/model/VynList.h"
#include "store/tables/VynColumn.h"

namespace salvent {

TVynSharedText* TVynSharedText::Create(QByteArrayView text, TVynDictionary* dictionary) {
  auto* shared = new TVynSharedText;
  shared->fText.assign(text.begin(), text.end());
  shared->fDictionary = dictionary;
  return shared;
}

TVynSharedText* TVynSharedText::AddRef() {
  ++fReferences;
  return this;
}

void TVynSharedText::Release() {
  if (--fReferences > 0) return;
  if (fDictionary) fDictionary->fTexts.erase(fText);
  delete this;
}

TVynSharedText* TVynDictionary::Refer(QByteArrayView text) {
  const auto found = fTexts.find(std::string_view(text.begin(), text.end()));
  if (found != fTexts.end()) return found->second->AddRef();
  TVynSharedText* shared = TVynSharedText::Create(text, this);
  fTexts.emplace(shared->fText, shared);
  return shared;
}

void TVynDictionary::Clear() {
  for (const auto& [text, shared] : fTexts) shared->fDictionary = nullptr;
  fTexts.clear();
}

int TVynDictionary::Memory() const {
  constexpr int BucketBytes = 8, EntryBytes = 16, TextOverhead = 17;
  int bytes = BucketBytes * fSize + EntryBytes * Count();
  for (const auto& [text, shared] : fTexts) bytes += text.empty() ? 0 : static_cast<int>(text.size()) + TextOverhead;
  return bytes;
}

TVynDictionary* TVynStringManager::GetDictionary(const TVynColumn* column) {
  if (const auto cached = column->fVocabulary.lock()) return cached.get();
  if (column->Dictionary().isEmpty()) return nullptr;

  const QString name = column->Dictionary().section(u':', 0, 0);
  CheckAsciiName(name);
  std::shared_ptr<TVynDictionary>& dictionary = fDictionaries[name];
  if (!dictionary) {
    const int size = StrToIntDef(column->Dictionary().section(u':', 1), 0);
    dictionary = std::make_shared<TVynDictionary>(size > 0 ? size : TVynDictionary::DefaultSize);
  }
  column->fVocabulary = dictionary;
  return dictionary.get();
}

TVynSharedText* TVynStringManager::ReferString(const TVynColumn* column, QByteArrayView text) {
  TVynDictionary* dictionary = GetDictionary(column);
  return dictionary ? dictionary->Refer(text) : TVynSharedText::Create(text);
}

}  // namespace salvent
