#include "settings/valuesets/ExternalValueSet.h"

#include <utility>

#include "settings/valuesets/ValueSetFileLoader.h"
#include "store/VynData.h"

namespace salvent {

TExternalValueSet::TExternalValueSet(TValueSetInfo info, QStringList linkedTables)
    : TValueSet(std::move(info)), fLinkedTables(std::move(linkedTables)) {}

void TExternalValueSet::SetFileName(const QString& name) {
  if (name == fFileName) return;
  fFileName = name;
  fAutoLoad = !name.isEmpty();
  MarkModified();
}

void TExternalValueSet::SetAutoLoad(bool autoLoad) {
  if (std::exchange(fAutoLoad, autoLoad) != autoLoad) MarkModified();
}

TValueSetLoadResult TExternalValueSet::LoadFromFile(QObject* form, const QString& fileName, TVynStore& store) const {
  return TValueSetFileLoader(Info(), store, form, fileName).Load();
}

void TExternalValueSet::Unload(TVynStore& store) {
  Clear();
  store.Tables().GetTable(Info().table)->Clear();
}

void TExternalValueSet::Load(const TXmlNode& element) {
  TValueSet::Load(element);
  SetFileName(element.GetAttr("FileName"));
}

void TExternalValueSet::Save(const TXmlNode& element) const {
  TValueSet::Save(element);
  if (fAutoLoad && !fFileName.isEmpty()) element.SetAttr("FileName", fFileName);
}

void TExternalValueSet::CopyFrom(const TValueSet& source) {
  TValueSet::CopyFrom(source);
  if (const auto* external = dynamic_cast<const TExternalValueSet*>(&source)) {
    SetFileName(external->fFileName);
    SetAutoLoad(external->fAutoLoad);
  }
}

std::unique_ptr<TValueSet> TExternalValueSet::CreateAlike() const {
  return std::make_unique<TExternalValueSet>(Info(), fLinkedTables);
}

}  // namespace salvent
