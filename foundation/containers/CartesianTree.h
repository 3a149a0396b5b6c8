#pragma once

#include <memory>
#include <random>
#include <utility>

#include "platform/Exceptions.h"

namespace salvent {

/// A sequence as an implicit treap. Insertion, deletion, lookup by position and the position of a node all take
/// logarithmic time. A node keeps its address until it is deleted.
template <class T>
class TCartesianTree {
public:
  class TNode {
  public:
    TNode(T value, unsigned weight) : Value(std::move(value)), fWeight(weight) {}

    T Value;

  private:
    friend class TCartesianTree;

    unsigned fWeight;  ///< At least that of each child.
    int fCount = 1;    ///< The nodes of this subtree.
    TNode* fParent = nullptr;
    std::unique_ptr<TNode> fLeft;
    std::unique_ptr<TNode> fRight;
  };

  int Count() const { return CountOf(fRoot); }
  void Clear() { fRoot.reset(); }

  TNode* Insert(int index, T value) {
    if (index != Count()) CheckListIndex(index, Count());
    auto node = std::make_unique<TNode>(std::move(value), static_cast<unsigned>(fRandom()));
    TNode* inserted = node.get();
    auto [left, right] = Split(std::move(fRoot), index);
    fRoot = Merge(Merge(std::move(left), std::move(node)), std::move(right));
    return inserted;
  }

  /// Removes the item and returns it.
  T Delete(int index) {
    CheckListIndex(index, Count());
    auto [left, rest] = Split(std::move(fRoot), index);
    auto [node, right] = Split(std::move(rest), 1);
    fRoot = Merge(std::move(left), std::move(right));
    return std::move(node->Value);
  }

  TNode* ByIndex(int index) const {
    CheckListIndex(index, Count());
    TNode* node = fRoot.get();
    for (int before; index != (before = CountOf(node->fLeft));) {
      node = (index < before ? node->fLeft : node->fRight).get();
      if (index > before) index -= before + 1;
    }
    return node;
  }

  const T& ValueOf(int index) const { return ByIndex(index)->Value; }

  /// -1 for null.
  int IndexOf(const TNode* node) const {
    if (!node) return -1;
    int index = CountOf(node->fLeft);
    for (; node->fParent; node = node->fParent) {
      if (node == node->fParent->fRight.get()) index += CountOf(node->fParent->fLeft) + 1;
    }
    return index;
  }

  /// Calls the handler with each node in order.
  void Handle(const auto& handler) const { Visit(fRoot, handler); }

private:
  using TTree = std::unique_ptr<TNode>;

  static int CountOf(const TTree& tree) { return tree ? tree->fCount : 0; }

  /// Restores the count and the links of a root whose children changed.
  static TTree Relinked(TTree root) {
    root->fCount = CountOf(root->fLeft) + 1 + CountOf(root->fRight);
    root->fParent = nullptr;
    if (root->fLeft) root->fLeft->fParent = root.get();
    if (root->fRight) root->fRight->fParent = root.get();
    return root;
  }

  /// The first `count` items, and the rest.
  static std::pair<TTree, TTree> Split(TTree tree, int count) {
    if (!tree) return {};
    const int before = CountOf(tree->fLeft);
    if (count <= before) {
      auto [left, right] = Split(std::move(tree->fLeft), count);
      tree->fLeft = std::move(right);
      return {std::move(left), Relinked(std::move(tree))};
    }
    auto [left, right] = Split(std::move(tree->fRight), count - before - 1);
    tree->fRight = std::move(left);
    return {Relinked(std::move(tree)), std::move(right)};
  }

  static TTree Merge(TTree left, TTree right) {
    if (!left || !right) return std::move(left ? left : right);
    if (left->fWeight > right->fWeight) {
      left->fRight = Merge(std::move(left->fRight), std::move(right));
      return Relinked(std::move(left));
    }
    right->fLeft = Merge(std::move(left), std::move(right->fLeft));
    return Relinked(std::move(right));
  }

  static void Visit(const TTree& tree, const auto& handler) {
    if (!tree) return;
    Visit(tree->fLeft, handler);
    handler(*tree);
    Visit(tree->fRight, handler);
  }

  TTree fRoot;
  std::minstd_rand fRandom;
};

}  // namespace salvent
