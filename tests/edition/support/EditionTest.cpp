#include "tests/edition/support/EditionTest.h"

#include "edition/Edition.h"
#include "edition/MainForm.h"

namespace test {

using namespace salvent;

EditionTest::EditionTest() {
  RegisterEdition();
  Options = EditionOptions();
}

TfmBaseMain* EditionTest::CreateMainForm() {
  return Create<TfmMain>(nullptr, Options);
}

}  // namespace test
