#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

namespace salvent {

enum class TListEnumeratorDirection { ledForward, ledReverse };
using enum TListEnumeratorDirection;

/// The base of lists that may change, or even be destroyed, while they are enumerated: no item is skipped or repeated.
/// `List` has `Count()` and `operator[](int)`, which gives a T, and reports its changes with `Inserted` and `Deleted`.
///
///     for (auto* item : list) ...        for (auto* item : list.Reversed()) ...
template <class List, class T>
class TEnumerable {
public:
  /// A place in the list, at first before the first item in its direction. It is an input iterator too.
  class Enumerator {
  public:
    using difference_type = std::ptrdiff_t;
    using value_type = T;
    using iterator_category = std::input_iterator_tag;
    using pointer = void;
    using reference = value_type;

    Enumerator() = default;
    Enumerator(const List& list, TListEnumeratorDirection direction)
        : fStep(direction == ledForward ? 1 : -1), fIndex(direction == ledForward ? -1 : list.Count()) {
      Attach(&list);
    }
    Enumerator(const Enumerator& other) { *this = other; }
    Enumerator& operator=(const Enumerator& other) {
      const List* list = other.fList;
      Detach();
      fStep = other.fStep;
      fIndex = other.fIndex;
      Attach(list);
      return *this;
    }
    ~Enumerator() { Detach(); }

    /// False when there is no further item.
    bool MoveNext() {
      fIndex += fStep;
      if (fList && (fIndex < 0 || fIndex >= fList->Count())) Detach();
      return fList != nullptr;
    }
    value_type Current() const { return (*fList)[fIndex]; }

    value_type operator*() const { return Current(); }
    Enumerator& operator++() {
      MoveNext();
      return *this;
    }
    Enumerator operator++(int) { return std::exchange(*this, std::next(*this)); }
    bool operator==(const Enumerator& other) const {
      return fList == other.fList && (!fList || fIndex == other.fIndex);
    }
    Enumerator begin() const {
      Enumerator first = *this;
      first.MoveNext();
      return first;
    }
    Enumerator end() const { return {}; }

  private:
    friend TEnumerable;

    static Enumerator*& FirstOf(const TEnumerable* list) { return list->fEnumerators; }

    void Attach(const List* list) {
      fList = list;
      if (list) fNext = std::exchange(FirstOf(list), this);
    }
    void Detach() {
      if (!fList) return;
      Enumerator** link = &FirstOf(std::exchange(fList, nullptr));
      while (*link != this) link = &(*link)->fNext;
      *link = fNext;
    }

    const List* fList = nullptr;
    Enumerator* fNext = nullptr;
    int fStep = 1;
    int fIndex = 0;
  };

  TEnumerable(const TEnumerable&) = delete;
  TEnumerable& operator=(const TEnumerable&) = delete;

  Enumerator GetEnumerator(TListEnumeratorDirection direction) const {
    return {static_cast<const List&>(*this), direction};
  }
  Enumerator Reversed() const { return GetEnumerator(ledReverse); }
  /// Named, so that the enumerator is returned in place rather than copied, which would attach it to the list again.
  Enumerator begin() const {
    Enumerator first = GetEnumerator(ledForward);
    first.MoveNext();
    return first;
  }
  Enumerator end() const { return {}; }

protected:
  TEnumerable() = default;
  ~TEnumerable() { EndEnumerations(); }

  void Inserted(int index) {
    for (Enumerator* place = fEnumerators; place; place = place->fNext) {
      if (index <= place->fIndex) ++place->fIndex;
    }
  }
  void Deleted(int index) {
    for (Enumerator* place = fEnumerators; place; place = place->fNext) {
      if (index < place->fIndex || (index == place->fIndex && place->fStep > 0)) --place->fIndex;
    }
  }
  /// For when the list is cleared or sorted.
  void EndEnumerations() {
    for (Enumerator* place = std::exchange(fEnumerators, nullptr); place; place = place->fNext) {
      place->fList = nullptr;
    }
  }

private:
  mutable Enumerator* fEnumerators = nullptr;
};

}  // namespace salvent
