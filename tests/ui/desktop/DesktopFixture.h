#pragma once

#include <QLineEdit>

#include <gmock/gmock.h>

#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/ui/desktop/support/FakeShell.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/desktop/modules/TEBaseActionsModule.h"

namespace salvent {

/// A window that has a context and shows nothing of it.
class TfrSample : public TfrBaseChild, public IVynDisplay, public ILinkTarget {
  Q_OBJECT

public:
  explicit TfrSample(QWidget* owner) : TfrBaseChild(owner) {
    SetLayout(Column{Add<QLineEdit>("Edit")});
    resize(300, 200);
  }

  static QString LayoutName() { return "Table"; }
  static TChildBehaviour Behaviour() { return cbContextRequired; }

  PVynContext GetContext() const override { return fContext; }
  void SetContext(const PVynContext& context) override {
    if (context->GetSource() == "Broken") throw Exception("This window can't open");
    fContext = context;
    SetCaption(context->GetCaption());
  }
  void CopyToClipboard(bool) override {}
  void CopyParams(TVynParams& params) override { params = fContext->GetParams(); }
  void FillParams(TVynParams& params) override { MergeParams(params, fContext->GetParams()); }
  std::int64_t GetMethods() const override { return 0; }
  QString LayoutCode() const override { return fContext->GetSource(); }
  std::int64_t GetViewID() const override { return ViewID; }
  TVynParams& LinkParams() override { return Links; }

  TVynParams Links;
  std::int64_t ViewID = 0;

private:
  PVynContext fContext;
};

class TmdlSample : public TmdlTEBaseActions {
  Q_OBJECT

public:
  using TmdlTEBaseActions::TmdlTEBaseActions;

  TVynBrowseAction* Limits = Browse("Limits", {.caption = "Limits", .shortcut = "F9"}, {});
  TVynExecuteAction* SetLimit =
      Transact("SetLimit", {.params = {{"USERID", "%%USERID"}}, .onUpdate = VynExecuteActionUpdate()},
               {.transaction = "SET_LIMIT", .browsers = {Limits}});
};

struct DesktopFixture : test::WindowTest {
  DesktopFixture() { TfrBaseChild::RegisterFactory(ClassOf<TfrSample>()); }

  /// Opens a window even when one like it is open.
  TfrSample* OpenAnother(TVynBrowseAction* action) {
    auto* window = static_cast<TfrSample*>(desktop.AppendChild(&ClassOf<TfrSample>(), action->Prepare(), {}, true));
    if (window) window->Display();
    return window;
  }

  TMDILayer* AddSheet(const QString& name, const QString& id = {}) {
    TMDILayer* layer = board.Append(name, 1, id);
    board.SetActive(layer->Index());
    return layer;
  }

  /// As "Sheet: window, window", for each sheet but an empty always-on-top one.
  QStringList Sheets() const {
    QStringList sheets;
    for (int index = board.Item(0)->Count() > 0 ? 0 : 1; index < board.Count(); ++index) {
      QStringList captions;
      for (const TMDIFrame* frame : board.Item(index)->Frames()) captions.append(frame->Caption());
      sheets.append((index == 0 ? "Top" : board.Item(index)->Caption()) + ": " + captions.join(", "));
    }
    return sheets;
  }

  TXmlNode Saved() const {
    const TXmlNode root = TXmlNode::Create("Layout");
    desktop.Save(root);
    return root;
  }

  ScopedSettings settings{"user"};
  TVynStore store{"TE"};
  TmdlSample* module = Create<TmdlSample>();
  FakeShell* shell = Open<FakeShell>(&store);
  TMDIManager& desktop = shell->MDIManager();
  TQRABoard& board = *desktop.GetActiveBoard();
  TVynBrowseAction* orders = shell->Browse("Orders", {.caption = "&Orders...", .image = imgOrders}, {});
  TVynBrowseAction* trades = shell->Browse("Trades", {.caption = "Trades", .image = imgTrades}, {});
};

}  // namespace salvent
