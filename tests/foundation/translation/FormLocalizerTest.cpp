#include <QObject>

#include <gmock/gmock.h>

#include "foundation/translation/FormLocalizer.h"
#include "foundation/translation/TextSources.h"
#include "platform/Exceptions.h"

namespace salvent {

class TfrSample : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString text MEMBER Text)
  Q_PROPERTY(QStringList items MEMBER Items)
  Q_PROPERTY(QObjectList columns MEMBER Columns)
  Q_PROPERTY(QObject* header MEMBER Header)

public:
  explicit TfrSample(QObject* owner = nullptr, const QString& name = {}) : QObject(owner) { setObjectName(name); }

  QString Text;
  QStringList Items;
  QObjectList Columns;
  QObject* Header = nullptr;
};

class TfrmDerivedSample : public TfrSample {
  Q_OBJECT
};

namespace {

using testing::ElementsAre;

struct FormLocalizer : testing::Test {
  FormLocalizer() { texts.Replace("Variables", "bankacc", "bank"); }

  TKelmaResourceTranslator texts;
  TFormLocalizer localizer{texts};
  TfrmDerivedSample form;
};

TEST_F(FormLocalizer, FollowsKeyPathsAndLetsDescendantsWin) {
  TfrSample list(&form, "List"), inner(&list, "Inner"), header, first, second(nullptr, "Event time");
  list.Header = &header;
  header.Columns = {&first, &second};
  texts.Replace("Sample", "Caption", "base");
  texts.Replace("Sample", "list.Text", "${Bankacc}\\_list");
  for (const auto& [key, text] : {std::pair{"Text", "derived"},
                                  {"List.Items.Strings", "a\\nb"},
                                  {"List.Header.Columns.0.Text", "by index"},
                                  {"List.Header.Columns.Eventtime.Text", "by ident"},
                                  {"List.Header.Columns.9.Text", "out of range"},
                                  {"Inner.Text", "not owned by the form"}}) {
    texts.Replace("DerivedSample", key, text);
  }

  localizer.Localize(form, &TfrSample::staticMetaObject);

  EXPECT_THAT((QStringList{form.Text, list.Text, first.Text, second.Text, inner.Text}),
              ElementsAre("derived", "Bank list", "by index", "by ident", ""));
  EXPECT_THAT(list.Items, ElementsAre("a", "b"));
}

TEST_F(FormLocalizer, ExpandsVariablesInPropertiesButNotInTheName) {
  TfrSample column(nullptr, "${name}");
  column.Text = "${BANKACC}";
  form.Items = {"a ${bankacc}", "b"};
  form.Columns = {&column};

  localizer.ExpandClassVars(form);

  EXPECT_EQ(column.Text, "BANK");
  EXPECT_THAT(form.Items, ElementsAre("a bank", "b"));
  form.Text = "${open";
  EXPECT_THROW(localizer.ExpandClassVars(form), Exception);
}

}  // namespace
}  // namespace salvent

#include "FormLocalizerTest.moc"
