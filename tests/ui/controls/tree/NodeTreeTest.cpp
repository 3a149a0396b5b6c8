#include <random>

#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

#include "ui/controls/tree/TextNodeTree.h"
#include "ui/controls/tree/TreeUtils.h"

namespace salvent {
namespace {

using enum TCheckState;
using enum TTreeOption;
using testing::ElementsAre;

/// A shown tree of names, in a window that has room for a second one.
struct NodeTree : testing::Test {
  using TTree = TDataNodeTree<QString>;

  NodeTree() {
    window.resize(600, 200);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    tree->setFocus();
  }

  TTree* MakeTree(int left) {
    auto* made = new TTree(&window);
    made->setGeometry(left, 0, 300, 200);
    made->Header().SetColumns({{.text = "Name", .width = 150}, {.text = "Value", .width = 100}});
    made->OnGetText = [](TTreeNode* node, int) { return TTree::GetNodeData(node); };
    made->OnNewText = [](TTreeNode* node, int, const QString& text) { TTree::GetNodeData(node) = text; };
    return made;
  }

  void Add(const QStringList& names, TTreeNode* parent = nullptr) {
    for (const QString& name : names) tree->AddChild(parent, name);
  }

  std::string Rows() {
    QStringList names;
    for (int row = 0; row < tree->VisibleCount(); ++row) {
      TTreeNode* node = tree->GetNode(row);
      names << tree->Text(node, 0) + (tree->Selected(node) ? "*" : "");
    }
    return names.join(' ').toStdString();
  }

  QPoint At(int row, int x = 100) { return {x, tree->visualItemRect(tree->GetNode(row)).center().y()}; }
  void Click(QPoint point, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, keys, point);
  }
  void Press(Qt::Key key) { QTest::keyClick(window.focusWidget(), key); }
  void Type(const QString& text) {
    for (const QChar character : text) QTest::keyClicks(window.focusWidget(), character);
  }

  QWidget window;
  TTree* tree = MakeTree(0);
};

TEST_F(NodeTree, InitialisesOnlyTheNodesThatAreShownOrAskedFor) {
  std::vector<int> initialised;
  tree->OnInitNode = [&](TTreeNode* node, TTreeNodeInitStates&) { initialised.push_back(node->Index()); };
  tree->SetRootNodeCount(5000);
  EXPECT_EQ(tree->VisibleCount(), 5000);

  tree->GetNode(4999);
  EXPECT_THAT(initialised, ElementsAre(4999));

  tree->grab();
  EXPECT_THAT(initialised.size(), testing::AllOf(testing::Gt(8u), testing::Lt(20u)));
}

TEST_F(NodeTree, HitsTheRightRowFarDownALongTree) {
  tree->SetRootNodeCount(200'000);
  tree->OnGetText = [](TTreeNode* node, int) { return QString::number(node->Index()); };
  Press(Qt::Key_End);
  Press(Qt::Key_PageUp);
  const int row = tree->VisibleIndex(tree->FocusedNode());
  ASSERT_GT(row, 70'000);
  Click(At(row - 1));
  EXPECT_EQ(tree->FocusedNode()->Index(), row - 1);
  EXPECT_EQ(tree->GetNodeAt(At(row - 1)), tree->FocusedNode());
}

TEST_F(NodeTree, MakesChildrenWhenOpenedAndHonoursARefusalToCollapse) {
  tree->OnInitNode = [](TTreeNode* node, TTreeNodeInitStates& states) {
    TTree::GetNodeData(node) = (node->Parent() ? "c" : "p") + QString::number(node->Index());
    if (!node->Parent()) states.Include(TTreeNodeInitState::ivsHasChildren);
  };
  tree->OnInitChildren = [](TTreeNode* node) { return node->Index() == 0 ? 2 : 0; };
  tree->SetRootNodeCount(2);

  Click(At(0, 6));
  EXPECT_EQ(Rows(), "p0 c0 c1 p1");
  tree->FullExpand();
  EXPECT_FALSE(tree->GetNode(3)->HasChildren());

  Click(At(0));
  Press(Qt::Key_Right);
  EXPECT_EQ(Rows(), "p0 c0* c1 p1");
  tree->OnCollapsing = [](TTreeNode*) { return false; };
  Press(Qt::Key_Left);
  Press(Qt::Key_Left);
  EXPECT_EQ(Rows(), "p0* c0 c1 p1");
  tree->OnCollapsing = nullptr;
  Press(Qt::Key_Left);
  EXPECT_EQ(Rows(), "p0* p1");
}

TEST_F(NodeTree, WalksTheRowsAsShownPastHiddenAndClosedNodes) {
  // a (open: a1, a2 hidden, a3)  b (closed: b1)  c
  Add({"a", "b", "c"});
  TTreeNode* a = tree->GetNode(0);
  TTreeNode* b = tree->GetNode(1);
  Add({"a1", "a2", "a3"}, a);
  Add({"b1"}, b);
  tree->SetExpanded(a, true);
  TTreeNode* a2 = tree->GetChild(a, 1);
  tree->SetVisible(a2, false);
  TTreeNode* b1 = tree->GetChild(b, 0);
  ASSERT_EQ(Rows(), "a a1 a3 b c");

  auto name = [&](TTreeNode* node) { return node ? tree->Text(node, 0).toStdString() : "-"; };
  struct Step {
    TTreeNode* from;
    std::string next, previous;
  };
  for (const Step& step : {Step{a, "a1", "-"}, Step{a2, "a3", "a1"}, Step{b, "c", "a3"}, Step{b1, "c", "b"}}) {
    SCOPED_TRACE(name(step.from));
    EXPECT_EQ(name(tree->GetNextVisible(step.from)), step.next);
    EXPECT_EQ(name(tree->GetPreviousVisible(step.from)), step.previous);
  }
  EXPECT_EQ(name(tree->GetFirstVisible(a)), "a1");
  EXPECT_EQ(name(tree->GetLastVisible(a)), "a3");
  EXPECT_EQ(name(tree->GetFirstVisible(b)), "-");
  EXPECT_EQ(name(tree->GetLastVisible()), "c");
  EXPECT_EQ(name(tree->GetNextVisibleSibling(tree->GetChild(a, 0))), "a3");
  EXPECT_EQ(name(tree->GetVisibleParent(b1)), "b");
  EXPECT_FALSE(tree->FullyVisible(b1));
  EXPECT_FALSE(tree->VisiblePath(b1));
  EXPECT_EQ(tree->CountVisibleChildren(a), 2);
  EXPECT_EQ(tree->TotalCount(), 7);

  EXPECT_LT(TTree::CompareNodePositions(a2, b), 0);
  EXPECT_GT(TTree::CompareNodePositions(b1, b), 0);
  tree->SetTreeOptions(toMultiSelect);
  tree->SetSelected(a, true);
  tree->SetSelected(b1, true);
  EXPECT_EQ(tree->GetNextSelected(a), b1);
  EXPECT_EQ(tree->GetNextSelected(b1), nullptr);
}

TEST_F(NodeTree, KeepsItsRowsWalksAndFocusWholeThroughRandomChanges) {
  tree->SetTreeOptions({toMultiSelect, toAutoSort});
  tree->OnCompareNodes = [](const TTreeNode* a, const TTreeNode* b, int) {
    return QString::compare(TTree::GetNodeData(a), TTree::GetNodeData(b));
  };
  tree->Header().SetSort(0);
  std::vector<TTreeNode*> freed;
  tree->OnFreeNode = [&](TTreeNode* node) { freed.push_back(node); };
  std::mt19937 random(7);
  const auto any = [&]() -> TTreeNode* {
    const int total = tree->TotalCount();
    TTreeNode* node = tree->GetFirst();
    for (int steps = total ? static_cast<int>(random() % total) : 0; node && steps > 0; --steps)
      node = tree->GetNext(node);
    return node;
  };
  for (int step = 0; step < 1500; ++step) {
    TTreeNode* node = any();
    switch (random() % 7) {
      case 0:
      case 1: tree->AddChild(random() % 3 ? node : nullptr, QString::number(random() % 50)); break;
      case 2:
        if (node) tree->DeleteNode(node);
        break;
      case 3:
        if (node) tree->ToggleNode(node);
        break;
      case 4:
        if (node) tree->SetVisible(node, !tree->IsVisible(node));
        break;
      case 5:
        if (node) tree->FocusAndSelect(node);
        break;
      case 6:
        if (node) tree->SetSelected(node, !tree->Selected(node));
        break;
    }
    SCOPED_TRACE(step);
    std::vector<TTreeNode*> walked;
    for (TTreeNode* row = tree->GetFirstVisible(); row; row = tree->GetNextVisible(row)) walked.push_back(row);
    ASSERT_EQ(std::ssize(walked), tree->VisibleCount());
    for (int row = 0; row < tree->VisibleCount(); ++row) {
      ASSERT_EQ(walked[row], tree->GetNode(row));
      ASSERT_EQ(tree->VisibleIndex(walked[row]), row);
      ASSERT_EQ(tree->GetPreviousVisible(walked[row]), row > 0 ? walked[row - 1] : nullptr);
    }
    ASSERT_EQ(tree->CountVisibleChildren(nullptr), tree->VisibleCount());
    if (TTreeNode* other = any(); other && !tree->FullyVisible(other)) {
      const auto after =
          std::ranges::find_if(walked, [&](TTreeNode* row) { return TTree::CompareNodePositions(row, other) > 0; });
      ASSERT_EQ(tree->GetNextVisible(other), after == walked.end() ? nullptr : *after);
      ASSERT_EQ(tree->GetPreviousVisible(other), after == walked.begin() ? nullptr : *std::prev(after));
    }
    ASSERT_EQ(std::ranges::count(freed, tree->FocusedNode()), 0);
    for (TTreeNode* selected : tree->GetSortedSelection()) ASSERT_EQ(std::ranges::count(freed, selected), 0);
    freed.clear();
  }
}

TEST_F(NodeTree, ReportsChangesOnceAtTheEndOfAnUpdateAndNeverAFreedNode) {
  std::vector<std::pair<TTreeNode*, TChangeReason>> changes;
  tree->OnStructureChange = [&](TTreeNode* node, TChangeReason reason) { changes.emplace_back(node, reason); };
  {
    const TTree::TUpdate update(tree);
    TTreeNode* parent = tree->AddChild(nullptr);
    tree->AddChild(parent);
    tree->DeleteNode(parent);
  }
  EXPECT_THAT(changes, ElementsAre(testing::Pair(nullptr, TChangeReason::crAccumulated)));
}

TEST_F(NodeTree, DeletingTheFocusedNodeLeavesNoFocusAndSelectsNoNeighbour) {
  Add({"a", "b", "c"});
  std::vector<TTreeNode*> focused;
  Click(At(1));
  tree->OnFocusChanged = [&](TTreeNode* node, int) { focused.push_back(node); };

  tree->DeleteNode(tree->FocusedNode());

  EXPECT_THAT(focused, ElementsAre(nullptr));
  EXPECT_EQ(Rows(), "a c");
  EXPECT_EQ(tree->GetNode(1)->Index(), 1);
}

TEST_F(NodeTree, ReportsTheFocusWithItsSelectionAndLetsItBeRefused) {
  Add({"a", "b", "c"});
  std::vector<std::string> seen;
  tree->OnFocusChanged = [&](TTreeNode*, int) { seen.push_back(Rows()); };
  tree->OnFocusChanging = [](TTreeNode* node, int) { return node->Index() < 2; };

  Click(At(0));
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  Click(At(2));

  EXPECT_THAT(seen, ElementsAre("a* b c", "a b* c"));
  EXPECT_EQ(Rows(), "a b* c");
}

TEST_F(NodeTree, SelectsRangesFromTheAnchorAndDeletesThemAsAList) {
  tree->SetTreeOptions(toMultiSelect);
  Add({"a", "b", "c", "d", "e"});
  // Shift makes the range the whole selection, Ctrl+Shift adds it; Ctrl and a plain click move the anchor.
  Click(At(0));
  Click(At(1), Qt::ShiftModifier);
  Click(At(3), Qt::ControlModifier);
  Click(At(4), Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Rows(), "a* b* c d* e*");
  Click(At(2), Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Rows(), "a* b* c* d* e*");
  Click(At(2), Qt::ShiftModifier);
  EXPECT_EQ(Rows(), "a b c* d* e");

  Click(At(1));
  Click(At(3), Qt::ShiftModifier);
  Click(At(2), Qt::ControlModifier);
  EXPECT_EQ(Rows(), "a b* c d* e");
  EXPECT_EQ(FirstSelected(tree), 1);
  EXPECT_EQ(FinalSelected(tree), 3);

  ClearSelectionAndFocus(tree);
  EXPECT_EQ(Rows(), "a c* e");
  SelectRange(tree, 0, 2);
  EXPECT_EQ(Rows(), "a* c* e");
  tree->SetVisible(tree->GetNode(0), false);
  QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(tree->SelectionCount(), 2);
}

TEST_F(NodeTree, PagesByTheRowsThatFitWhollyInTheView) {
  for (int row = 0; row < 30; ++row) Add({QString::number(row)});
  const int rowHeight = tree->visualItemRect(tree->GetNode(0)).height();
  const auto showRows = [&](double rows) {
    tree->resize(tree->width(), tree->height() - tree->viewport()->height() + int(rows * rowHeight));
  };
  const auto focused = [&] { return tree->VisibleIndex(tree->FocusedNode()); };
  showRows(5);
  Click(At(0));

  Press(Qt::Key_PageDown);
  EXPECT_EQ(focused(), 4);
  Press(Qt::Key_PageDown);
  EXPECT_EQ(focused(), 8);
  Press(Qt::Key_PageUp);
  EXPECT_EQ(focused(), 4);
  showRows(5.5);
  Press(Qt::Key_PageDown);
  EXPECT_EQ(focused(), 9);
}

TEST_F(NodeTree, SortsStablyAndKeepsSelectionHiddenNodesAndRowNumbers) {
  Add({"b1", "a1", "b2", "c1", "a2"});
  tree->OnCompareNodes = [](const TTreeNode* a, const TTreeNode* b, int) {
    return TTree::GetNodeData(a)[0].unicode() - TTree::GetNodeData(b)[0].unicode();
  };
  TTreeNode* focused = tree->GetNode(0);
  tree->FocusAndSelect(focused);
  tree->SetVisible(tree->GetNode(3), false);
  tree->SetTreeOptions(toAutoSort);

  tree->Header().SetSort(0);
  EXPECT_EQ(Rows(), "a1 a2 b1* b2");
  EXPECT_EQ(tree->VisibleIndex(focused), 2);
  tree->Header().SetSort(0, TSortDirection::sdDescending);
  Add({"b3"});
  EXPECT_EQ(Rows(), "b1* b2 b3 a1 a2");
  EXPECT_EQ(tree->GetNodeAt(At(0)), focused);
}

TEST_F(NodeTree, PassesChecksBetweenParentAndChildren) {
  tree->SetTreeOptions({toCheckSupport, toAutoTristateTracking});
  tree->OnInitNode = [](TTreeNode* node, TTreeNodeInitStates&) { node->InitCheck(TCheckType::ctTriStateCheckBox); };
  TTreeNode* parent = tree->AddChild(nullptr, "p");
  TTreeNode* first = tree->AddChild(parent, "a");
  TTreeNode* second = tree->AddChild(parent, "b");

  Click(At(0, 10));
  EXPECT_TRUE(parent->IsChecked() && first->IsChecked() && second->IsChecked());
  tree->SetCheckState(first, csUncheckedNormal);
  EXPECT_EQ(parent->CheckState(), csMixedNormal);

  tree->OnChecking = [&](TTreeNode* node, TCheckState&) { return node != second; };
  tree->SetCheckState(parent, csUncheckedNormal);
  EXPECT_EQ(parent->CheckState(), csMixedNormal);
}

TEST_F(NodeTree, EditsInPlace) {
  tree->SetTreeOptions({toEditable, toExtendedFocus, toEditReturnMovesDown});
  tree->OnEditing = [](TTreeNode*, int column) { return column == 1; };
  Add({"a", "b", "c"});

  Click(At(0));
  Type("1");
  EXPECT_FALSE(tree->IsEditing());

  Press(Qt::Key_Right);
  Type("12");
  Press(Qt::Key_Return);
  Type("3");
  Press(Qt::Key_Escape);
  EXPECT_EQ(Rows(), "12 b* c");

  Type("4");
  Press(Qt::Key_Down);
  Type("5");
  Click(At(0));
  EXPECT_EQ(Rows(), "12* 4 5");
  EXPECT_FALSE(tree->IsEditing());

  EXPECT_TRUE(tree->EditNode(tree->GetNode(1), 1));
  tree->Clear();
  EXPECT_FALSE(tree->IsEditing());
}

TEST_F(NodeTree, LeavingAnEditorThatWasNotChangedCancelsTheEdit) {
  tree->SetTreeOptions(toEditable);
  Add({"a", "b"});
  TTree* other = MakeTree(300);
  other->show();
  std::vector<std::string> events;
  tree->OnEdited = [&](TTreeNode* node, int) { events.push_back("edited " + tree->Text(node, 0).toStdString()); };
  tree->OnEditCancelled = [&](int) { events.push_back("cancelled"); };

  ASSERT_TRUE(tree->EditNode(tree->GetNode(0), 0));
  other->setFocus();
  ASSERT_TRUE(tree->EditNode(tree->GetNode(0), 0));
  Click(At(1));
  ASSERT_TRUE(tree->EditNode(tree->GetNode(0), 0));
  Type("x");
  other->setFocus();
  ASSERT_TRUE(tree->EditNode(tree->GetNode(1), 0));
  Press(Qt::Key_Return);

  EXPECT_THAT(events, ElementsAre("cancelled", "cancelled", "edited x", "edited b"));
  EXPECT_FALSE(tree->IsEditing());
}

TEST_F(NodeTree, RefusesAnEditWhoseEditorIsNotMade) {
  tree->SetTreeOptions(toEditable);
  Add({"a"});
  tree->OnCreateEditor = [](QWidget*, TTreeNode*, int) -> QLineEdit* { return nullptr; };
  QStringList errors;
  const TExceptionHandler former = SetExceptionHandler([&](const std::exception& error) { errors << error.what(); });

  EXPECT_FALSE(tree->EditNode(tree->GetNode(0), 0));
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_THAT(errors, ElementsAre("Edit link must not be nil."));
  SetExceptionHandler(former);
}

TEST_F(NodeTree, CanBeDestroyedWhileEditingWithoutCallingItsOwner) {
  tree->SetTreeOptions(toEditable);
  Add({"a"});
  Click(At(0));
  Type("1");
  tree->OnNewText = [](TTreeNode*, int, const QString&) { ADD_FAILURE(); };
  tree->OnFocusChanged = [](TTreeNode*, int) { ADD_FAILURE(); };
  tree->OnChange = [] { ADD_FAILURE(); };
  delete tree;
}

TEST_F(NodeTree, SearchesAsTheUserTypes) {
  Add({"Orders", "Trades", "Transfers"});
  tree->OnIncrementalSearch = [](TTreeNode* node, const QString& typed) {
    return TTree::GetNodeData(node).startsWith(typed, Qt::CaseInsensitive);
  };
  Type("tra");
  EXPECT_EQ(Rows(), "Orders Trades* Transfers");
  Type("n");
  EXPECT_EQ(Rows(), "Orders Trades Transfers*");
}

TEST_F(NodeTree, DragsItsSelectionOntoARowThatAcceptsIt) {
  tree->SetTreeOptions({toMultiSelect, toAutoDrag});
  Add({"a", "b", "c"});
  SelectRange(tree, 0, 2);
  TTree* target = MakeTree(300);
  target->SetRootNodeCount(3);
  target->show();
  std::vector<int> drops;
  target->OnDragOver = [&](TTextNodeTree* source, TTreeNode* node) { return source == tree && node->Index() == 2; };
  target->OnDragDrop = [&](TTextNodeTree*, TTreeNode* node) { drops.push_back(node->Index()); };

  for (const int row : {1, 2}) {
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, At(0));
    QTest::mouseMove(tree->viewport(), At(row, 400));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, At(row, 400));
  }

  EXPECT_THAT(drops, ElementsAre(2));
  EXPECT_EQ(Rows(), "a* b* c");
}

}  // namespace
}  // namespace salvent
