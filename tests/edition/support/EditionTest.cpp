#include "tests/edition/support/EditionTest.h"

#include "edition/Edition.h"
#include "edition/MainForm.h"
#include "market/settings/CXSettings.h"

namespace test {

using namespace salvent;

EditionTest::EditionTest() {
  RegisterEdition();
  Options = EditionOptions();
  TestSettings.MakeManager = [](const QString& programFolder) {
    return std::make_unique<TCXSettingsManager>("Salvent", programFolder);
  };
  TestSettings.Restart();
}

TfmBaseMain* EditionTest::CreateMainForm() {
  return Create<TfmMain>(nullptr, Options);
}

}  // namespace test
