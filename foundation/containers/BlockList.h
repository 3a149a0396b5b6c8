#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "foundation/containers/BlockStock.h"
#include "foundation/containers/Enumerable.h"
#include "foundation/sort/MergeSort.h"
#include "foundation/sort/QuickSort.h"

namespace salvent {

/// A sequence of small values with access, insertion and deletion by position in logarithmic time. Items lie in blocks
/// of up to `Capacity` items. The blocks with their sizes and where in each its items start, a Fenwick tree of the
/// sizes and a copy of each block's first item lie in arrays of their own, so that finding a position or bisecting by
/// value reads those few compact arrays before it enters a single block. A block's items may start after free places,
/// so that a change shifts the items on its shorter side. Appending fills a block to `BlockSize`. A long list takes its
/// blocks from a TBlockStock. Positions are not checked. Reading moves a positional cache, so only one thread may read
/// at a time.
///
/// With `TKeyOf`, which gives an item's small key, the keys of the first items lie in an array of their own as well,
/// a few to a cache line, for bisecting a list whose items are ordered by their keys first. Where the keys are
/// integers, a search in a block starts where its key would lie if the keys rose evenly to the next block's first.
template <class T, int BlockSize = 64, class TKeyOf = void>
class TBlockList : public TEnumerable<TBlockList<T, BlockSize, TKeyOf>, T> {
public:
  TBlockList() = default;
  TBlockList(const TBlockList&) = delete;
  TBlockList& operator=(const TBlockList&) = delete;
  ~TBlockList() { Clear(); }

  int Count() const { return fCount; }
  const T& operator[](int index) const { return ItemAt(index); }
  const T& Back() const { return ItemsOf(Last())[fInfo.back().Size - 1]; }

  void Insert(int index, T item) {
    const bool appends = index == fCount;
    // Appending fills a block to BlockSize and then starts the next, so that loaded items pack tightly.
    TPlace place = appends ? TPlace{Last(), fCount - (fInfo.empty() ? 0 : fInfo.back().Size)} : Locate(index);
    if (place.Block < 0 || fInfo[place.Block].Size >= (appends ? BlockSize : Capacity)) place = Split(place, index);
    Put(place.Block, index - place.Start, std::move(item));
    Resize(place, 1);
    this->Inserted(index);
  }

  /// Returns the item removed.
  T Delete(int index) {
    const TPlace place = Locate(index);
    T item = Take(place.Block, index - place.Start);
    Resize(place, -1);
    if (fInfo[place.Block].Size < MergeLimit) Absorb(place.Block);
    this->Deleted(index);
    return item;
  }

  /// Takes the item at `from` away and puts `item` at `to`, which counts the items without it. Within one block that
  /// is a single shift, which leaves the sizes as they are.
  void Move(int from, int to, T item) {
    const TPlace place = Locate(from);
    const int offset = from - place.Start;
    const int target = to - place.Start;
    if (target < 0 || target >= fInfo[place.Block].Size) return MoveAcross(place, from, to, std::move(item));
    T* const items = ItemsOf(place.Block);
    if (target < offset) {
      std::move_backward(items + target, items + offset, items + offset + 1);
    } else {
      std::move(items + offset + 1, items + target + 1, items + offset);
    }
    items[target] = std::move(item);
    if (offset == 0 || target == 0) SetFirst(place.Block, *items);
    if (from == to) return;
    this->Deleted(from);
    this->Inserted(to);
  }

  void Clear() {
    for (const TBlockInfo& info : fInfo) fStock.Free(info.Items);
    fInfo.clear();
    fStock.Clear();
    fFirsts.clear();
    if constexpr (HasKeys) fKeys.clear();
    fCounts.clear();
    fCount = 0;
    ++fFirstsChanges;
    fCache = fSpare = {};
    this->EndEnumerations();
  }

  /// The item at the position when it lies in the block of the last access, which costs no search and, as that block
  /// was just read, no cache miss; otherwise null.
  const T* Peek(int index) const {
    if (fCache.Block < 0 || index < fCache.Start || index >= fCache.Start + fInfo[fCache.Block].Size) return nullptr;
    return ItemsOf(fCache.Block) + (index - fCache.Start);
  }

  /// The index of the first item for which `before` is false, in a list where all those for which it is true come
  /// first.
  int PartitionPoint(const auto& before) const { return PartitionPointIn(BlocksBefore(before), before); }

  /// The number of blocks whose first item is before; the partition point lies in the last of them. With `fetch` that
  /// block starts loading, so that the searches of several places wait for memory together; but not in a list small
  /// enough to stay in the processor's cache, where that saves less than it costs.
  int BlocksBefore(const auto& before, bool fetch = false) const {
    const int passed = static_cast<int>(std::partition_point(fFirsts.begin(), fFirsts.end(), before) - fFirsts.begin());
    return Passed(passed, fetch);
  }

  /// BlocksBefore(before), where every item of a smaller key than `key` is before and none of a greater one is. Only
  /// the first items of the key itself are tested. With `fetch` only the lines of the last block about the place that
  /// PartitionPointInKey tries first start loading, and only where BlocksBefore would load that block.
  int BlocksBeforeKey(const auto& key, const auto& before, bool fetch = false) const
    requires(!std::is_void_v<TKeyOf>)
  {
    return PassedKey(std::ranges::lower_bound(fKeys, key) - fKeys.begin(), key, before, fetch);
  }

  /// BlocksBeforeKey for two places, whose bisections go step by step together, so that they wait for memory together.
  std::pair<int, int> BlocksBeforeKeys(const auto& firstKey, const auto& firstBefore, const auto& secondKey,
                                       const auto& secondBefore, bool fetch = false) const
    requires(!std::is_void_v<TKeyOf>)
  {
    const TKey* const keys = fKeys.data();
    const TKey *first = keys, *second = keys;
    std::size_t length = fKeys.size();
    // Each bound lies in [place, place + length]. A branch would be mispredicted half the time.
    for (; length > 1; length -= length / 2) {
      const std::size_t half = length / 2;
      first = __builtin_unpredictable(first[half] < firstKey) ? first + half : first;
      second = __builtin_unpredictable(second[half] < secondKey) ? second + half : second;
    }
    const auto bound = [&](const TKey* place, const auto& key) { return place - keys + (length == 1 && *place < key); };
    return {PassedKey(bound(first, firstKey), firstKey, firstBefore, fetch),
            PassedKey(bound(second, secondKey), secondKey, secondBefore, fetch)};
  }

  /// Whether the blocks take more room than the processor's last cache mostly keeps for them, so that loading lines
  /// ahead saves more waiting than asking for them costs. Lines of a smaller list mostly come from that cache, soon
  /// enough that the search would hardly wait for them.
  bool PaysToFetch() const { return fInfo.size() * sizeof(TBlock) > FetchFloor; }

  /// Counts the changes of the blocks and of their first items: while it stays, BlocksBefore and BlocksBeforeKey give
  /// the same answers.
  std::uint64_t FirstsChanges() const { return fFirstsChanges; }

  /// PartitionPointIn(blocks, before), given BlocksBeforeKey(key, before). The search tries first the items about where
  /// the key is likely to lie in the block, which are mostly the only lines of the block that it reads.
  int PartitionPointInKey(int blocks, const auto& key, const auto& before) const
    requires(!std::is_void_v<TKeyOf>)
  {
    if (blocks == 0) return 0;
    const TPlace place = Remember({blocks - 1, StartOf(blocks - 1)});
    const T* const items = ItemsOf(place.Block);
    const int size = fInfo[place.Block].Size;
    const std::optional<int> guess = Guess(place.Block, key);
    if (!guess) return place.Start + static_cast<int>(std::partition_point(items + 1, items + size, before) - items);
    // The first item is before, as BlocksBeforeKey has tested. Most points lie as near the guess as FetchAround
    // reaches; the others in the rest of the block on one side.
    const int low = std::max(*guess - GuessReach, 1), high = std::min(*guess + GuessReach, size);
    const T* point = nullptr;
    if (!before(items[low - 1])) {
      point = std::partition_point(items + 1, items + low - 1, before);
    } else if (high < size && before(items[high])) {
      point = std::partition_point(items + high + 1, items + size, before);
    } else {
      point = Bisect(items + low, items + high, before);
    }
    return place.Start + static_cast<int>(point - items);
  }

  /// PartitionPoint(before), given BlocksBefore(before).
  int PartitionPointIn(int blocks, const auto& before) const {
    if (blocks == 0) return 0;
    const TPlace place = Remember({blocks - 1, StartOf(blocks - 1)});
    const T* const items = ItemsOf(place.Block);
    return place.Start +
           static_cast<int>(std::partition_point(items + 1, items + fInfo[place.Block].Size, before) - items);
  }

  /// Calls `change` with each item, which may change it but not its place in an order. Runs of blocks are shared out
  /// among threads as a sort would share them, under the same thread limit; `change` must then be safe to call from
  /// all.
  void Rewrite(const auto& change, int maximumThreadCount = 1) {
    const int slices = SortSliceCount(fCount, maximumThreadCount);
    const std::size_t blocks = fInfo.size();
    RunInParallel(slices, [&](int slice) {
      for (std::size_t block = blocks * slice / slices; block < blocks * (slice + 1) / slices; ++block) {
        std::ranges::for_each(std::span(ItemsOf(block), fInfo[block].Size), change);
      }
    });
    RefreshFirsts();
  }

  /// Stable, unless memory runs out. The thread limit is that of MergeSortList. A failure loses no item.
  void Sort(const TComparator<T> auto& comparer, int maximumThreadCount = 0) {
    this->EndEnumerations();
    try {
      std::vector<T> items;
      items.reserve(fCount);
      ForEachBlock([&](std::span<T> block) { items.insert(items.end(), block.begin(), block.end()); });
      MergeSortList(std::span(items), comparer, maximumThreadCount);
      auto next = items.begin();
      ForEachBlock([&](std::span<T> block) { next = std::ranges::copy_n(next, block.size(), block.begin()).in; });
    } catch (const std::bad_alloc&) {
      TInPlace items{*this};
      try {
        QuickSort(items, 0, fCount - 1, comparer);
      } catch (...) {
        RefreshFirsts();
        throw;
      }
    }
    RefreshFirsts();
  }

private:
  static constexpr bool HasKeys = !std::is_void_v<TKeyOf>;
  /// What stands for the keys of a list without them.
  struct TNoKeys {};
  struct TKeyOfItem {
    using Type = std::invoke_result_t<TKeyOf, const T&>;
  };
  struct TNoKey {
    using Type = TNoKeys;
  };
  using TKey = typename std::conditional_t<HasKeys, TKeyOfItem, TNoKey>::Type;

  static constexpr int Capacity = BlockSize + BlockSize / 4;
  /// Neighbours that hold no more than this together become one block.
  static constexpr int MergeLimit = BlockSize / 2;
  /// Two cache lines, which the processor fetches in pairs.
  static constexpr std::size_t FetchStep = 128;
  static constexpr std::size_t CacheLine = 64;
  /// The room of blocks beyond which they are fetched ahead: a share of a last-level cache that others use as well.
  static constexpr std::size_t FetchFloor = std::size_t{8} << 20;
  /// How many items on either side of a guessed place are fetched: most places lie as near.
  static constexpr int GuessReach = 6;

  using TBlock = std::array<T, Capacity>;
  struct TPlace {
    int Block = -1;
    int Start = 0;  ///< The position of the block's first item.
  };
  /// The positions of the list, for a sort that needs no memory.
  struct TInPlace {
    T& operator[](int index) { return List.ItemAt(index); }
    TBlockList& List;
  };

  T* ItemsOf(int block) const { return fInfo[block].Items->data() + fInfo[block].Head; }

  /// Gives back `passed`, the number of blocks that a bisection has passed; with `fetch`, after starting to load the
  /// last of them.
  int Passed(int passed, bool fetch) const {
    if (fetch && passed > 0 && PaysToFetch()) FetchBlock(passed - 1);
    return passed;
  }

  void FetchBlock(int block) const {
    const auto* bytes = reinterpret_cast<const char*>(fInfo[block].Items);
    for (std::size_t offset = 0; offset < sizeof(TBlock); offset += FetchStep) __builtin_prefetch(bytes + offset);
  }

  /// Where in the block an item of the key would lie if the keys of its items rose evenly from its own first key to
  /// that of the next block: a place other than its first. Nothing where that can't be told.
  std::optional<int> Guess(int block, const TKey& key) const {
    if constexpr (std::is_integral_v<TKey>) {
      const int size = fInfo[block].Size;
      if (size < 2 || block >= Last()) return std::nullopt;
      using TSpan = std::make_unsigned_t<TKey>;
      using TSigned = std::make_signed_t<TSpan>;
      // Differences of unsigned keys, which need no more bits than the keys.
      const auto span = static_cast<TSpan>(static_cast<TSpan>(fKeys[block + 1]) - static_cast<TSpan>(fKeys[block]));
      const auto offset = static_cast<TSpan>(static_cast<TSpan>(key) - static_cast<TSpan>(fKeys[block]));
      if (offset >= span) return size - 1;
      // Halved, the differences fit signed integers, which become doubles in one step rather than a dozen; the guess
      // loses nothing that matters.
      const auto half = [](TSpan value) { return static_cast<double>(static_cast<TSigned>(value >> 1)); };
      const double share = half(offset) / half(std::max<TSpan>(span, 2));
      return std::clamp(static_cast<int>(share * size), 1, size - 1);
    } else {
      return std::nullopt;
    }
  }

  /// Starts loading the items of the block about the place that Guess gives for the key, and the rest of the block on
  /// the nearer side of that place, which putting an item there or taking one out shifts; or the whole block.
  void FetchAround(int block, const TKey& key) const {
    const std::optional<int> guess = Guess(block, key);
    if (!guess) return FetchBlock(block);
    const T* const room = fInfo[block].Items->data();
    const int head = fInfo[block].Head;
    const int size = fInfo[block].Size;
    const bool nearerHead = *guess < size - *guess;
    // A shift toward the head may take the place before the first item, one toward the tail the place after the last.
    const T* const from = room + (nearerHead ? std::max(head - 1, 0) : head + std::max(*guess - GuessReach, 0));
    const T* const to = room + (nearerHead ? head + std::min(*guess + GuessReach, size - 1)
                                           : std::min(head + size, static_cast<int>(Capacity) - 1));
    const auto* first = reinterpret_cast<const char*>(from);
    const auto* last = reinterpret_cast<const char*>(to + 1) - 1;
    for (const char* line = first; line <= last; line += CacheLine) __builtin_prefetch(line);
    __builtin_prefetch(last);
  }

  /// The partition point in [first, last], where the item before `first` is before and that at `last`, if any, isn't,
  /// found by halving without branches, which would be mispredicted half the time.
  static const T* Bisect(const T* first, const T* last, const auto& before) {
    std::size_t length = last - first;
    if (length == 0) return first;
    for (; length > 1; length -= length / 2) {
      const std::size_t half = length / 2;
      first = __builtin_unpredictable(before(first[half - 1])) ? first + half : first;
    }
    return first + (before(*first) ? 1 : 0);
  }

  /// BlocksBeforeKey, given the first block whose first key isn't smaller than the key.
  int PassedKey(std::ptrdiff_t passed, const TKey& key, const auto& before, bool fetch) const {
    if (passed < std::ssize(fKeys) && fKeys[passed] == key) {
      const auto ties = fKeys.begin() + passed;
      const auto firsts = fFirsts.begin() + passed;
      passed = std::partition_point(firsts, firsts + (std::upper_bound(ties, fKeys.end(), key) - ties), before) -
               fFirsts.begin();
    }
    if (fetch && passed > 0 && PaysToFetch()) FetchAround(static_cast<int>(passed) - 1, key);
    return static_cast<int>(passed);
  }

  int Last() const { return static_cast<int>(fInfo.size()) - 1; }

  void ForEachBlock(const auto& visit) {
    for (std::size_t block = 0; block < fInfo.size(); ++block) visit(std::span(ItemsOf(block), fInfo[block].Size));
  }

  /// The block that holds the position, which must be inside the list.
  TPlace Locate(int index) const {
    const auto holds = [&](TPlace place) {
      return place.Block >= 0 && index >= place.Start && index < place.Start + fInfo[place.Block].Size;
    };
    if (holds(fCache)) return fCache;
    if (holds(fSpare)) return Remember(fSpare);
    const int nodes = static_cast<int>(fCounts.size());
    TPlace place{0, 0};
    for (int step = static_cast<int>(std::bit_floor(static_cast<unsigned>(nodes))); step > 0; step /= 2) {
      if (place.Block + step <= nodes && place.Start + fCounts[place.Block + step - 1] <= index) {
        place.Block += step;
        place.Start += fCounts[place.Block - 1];
      }
    }
    return Remember(place);
  }

  /// Makes the place the last one found, and the one before it the spare. Gives back the place itself rather than the
  /// cache just written, which a read straight after its two halves were stored would wait for.
  TPlace Remember(TPlace place) const {
    if (place.Block != fCache.Block) fSpare = fCache;
    fCache = place;
    return place;
  }

  /// Accounts for a change in the size of a block in the places kept.
  void ShiftStarts(int block, int change) {
    if (fCache.Block > block) fCache.Start += change;
    if (fSpare.Block > block) fSpare.Start += change;
  }

  /// Moves an item into another block, unless one of the two must split or merge, with one pass over the tree of sizes.
  void MoveAcross(TPlace source, int from, int to, T item) {
    // The item, in the list as it stands, before which the moved one goes.
    const int next = to < from ? to : to + 1;
    const TPlace target = next < fCount && fInfo[source.Block].Size > MergeLimit ? Locate(next) : TPlace{};
    if (target.Block < 0 || fInfo[target.Block].Size >= Capacity) {
      Delete(from);
      return Insert(to, std::move(item));
    }
    Take(source.Block, from - source.Start);
    Put(target.Block, next - target.Start, std::move(item));
    // The nodes that cover a block are the block's index with ever more of its low bits set, plus one. The first that
    // covers both blocks sets the bits up to the highest in which their indices differ; it and those above it keep
    // their sums, so each walk stops before it.
    const auto differing = static_cast<unsigned>(source.Block ^ target.Block);
    const auto shared = (static_cast<unsigned>(source.Block) | ((1u << std::bit_width(differing)) - 1)) + 1;
    const int end = std::min(static_cast<int>(shared), static_cast<int>(fCounts.size()) + 1);
    for (int out = source.Block + 1; out < end; out += out & -out) --fCounts[out - 1];
    for (int in = target.Block + 1; in < end; in += in & -in) ++fCounts[in - 1];
    ShiftStarts(source.Block, -1);
    ShiftStarts(target.Block, 1);
    Remember(source.Block < target.Block ? TPlace{target.Block, target.Start - 1} : target);
    this->Deleted(from);
    this->Inserted(to);
  }

  /// Puts an item into a block that has room, shifting the items on its shorter side.
  void Put(int blockIndex, int offset, T item) {
    int& head = fInfo[blockIndex].Head;
    int& size = fInfo[blockIndex].Size;
    T* items = ItemsOf(blockIndex);
    if (head > 0 && (offset < size - offset || head + size == Capacity)) {
      --head;
      --items;
      std::move(items + 1, items + offset + 1, items);
    } else {
      std::move_backward(items + offset, items + size, items + size + 1);
    }
    items[offset] = std::move(item);
    ++size;
    if (offset == 0) SetFirst(blockIndex, *items);
  }

  /// Takes an item out of a block, shifting the items on its shorter side.
  T Take(int blockIndex, int offset) {
    T* const items = ItemsOf(blockIndex);
    int& size = fInfo[blockIndex].Size;
    T item = std::move(items[offset]);
    if (offset < size - 1 - offset) {
      std::move_backward(items, items + offset, items + offset + 1);
      ++fInfo[blockIndex].Head;
    } else {
      std::move(items + offset + 1, items + size, items + offset);
    }
    --size;
    if (offset == 0 && size > 0) SetFirst(blockIndex, *ItemsOf(blockIndex));
    return item;
  }

  T& ItemAt(int index) const {
    const TPlace place = Locate(index);
    return ItemsOf(place.Block)[index - place.Start];
  }

  /// The number of items in the blocks before this one.
  int StartOf(int block) const {
    int start = 0;
    for (int node = block; node > 0; node &= node - 1) start += fCounts[node - 1];
    return start;
  }

  /// Accounts for an item added to or taken from the block of the place.
  void Resize(TPlace place, int change) {
    const int nodes = static_cast<int>(fCounts.size());
    for (int node = place.Block + 1; node <= nodes; node += node & -node) fCounts[node - 1] += change;
    fCount += change;
    ShiftStarts(place.Block, change);
    Remember(place);
  }

  /// Makes room for an item to go at `index` in a full block, or in a list without blocks, and gives the block where it
  /// goes.
  TPlace Split(TPlace place, int index) {
    const int added = place.Block + 1;
    AddBlock(added);
    if (index == fCount) {
      // A new last block only extends the tree: its node sums the blocks that it covers before it.
      const int node = added + 1;
      fCounts.push_back(fCount - StartOf(node - (node & -node)));
      return {added, fCount};
    }
    constexpr int Kept = Capacity / 2;
    fInfo[added].Size = fInfo[place.Block].Size - Kept;
    fInfo[place.Block].Size = Kept;
    std::copy_n(ItemsOf(place.Block) + Kept, fInfo[added].Size, ItemsOf(added));
    SetFirst(added, *ItemsOf(added));
    RefreshCounts();
    return index - place.Start < Kept ? place : TPlace{added, place.Start + Kept};
  }

  /// Merges the block with a neighbour if they are small enough together, or removes it when it is empty.
  void Absorb(int block) {
    const auto fits = [&](int first) {
      return first >= 0 && first < Last() && fInfo[first].Size + fInfo[first + 1].Size <= MergeLimit;
    };
    if (fInfo[block].Size == 0) {
      RemoveBlock(block);
    } else if (const int first = fits(block) ? block : fits(block - 1) ? block - 1 : -1; first >= 0) {
      T* const into = fInfo[first].Items->data();
      std::move(ItemsOf(first), ItemsOf(first) + fInfo[first].Size, into);
      fInfo[first].Head = 0;
      std::copy_n(ItemsOf(first + 1), fInfo[first + 1].Size, into + fInfo[first].Size);
      fInfo[first].Size += fInfo[first + 1].Size;
      RemoveBlock(first + 1);
    } else {
      return;
    }
    RefreshCounts();
  }

  void AddBlock(int at) {
    TBlock* const block = fStock.New();
    try {
      fInfo.insert(fInfo.begin() + at, TBlockInfo{block});
    } catch (...) {
      fStock.Free(block);
      throw;
    }
    ++fFirstsChanges;
    fFirsts.insert(fFirsts.begin() + at, T{});
    if constexpr (HasKeys) fKeys.insert(fKeys.begin() + at, TKey{});
  }

  void RemoveBlock(int at) {
    ++fFirstsChanges;
    fStock.Free(fInfo[at].Items);
    fInfo.erase(fInfo.begin() + at);
    fFirsts.erase(fFirsts.begin() + at);
    if constexpr (HasKeys) fKeys.erase(fKeys.begin() + at);
  }

  void SetFirst(std::size_t block, const T& item) {
    ++fFirstsChanges;
    fFirsts[block] = item;
    if constexpr (HasKeys) fKeys[block] = TKeyOf{}(item);
  }

  void RefreshCounts() {
    const int nodes = static_cast<int>(fInfo.size());
    fCounts.resize(fInfo.size());
    std::ranges::transform(fInfo, fCounts.begin(), &TBlockInfo::Size);
    for (int node = 1; node <= nodes; ++node) {
      if (const int parent = node + (node & -node); parent <= nodes) fCounts[parent - 1] += fCounts[node - 1];
    }
    fCache = fSpare = {};
  }

  void RefreshFirsts() {
    for (std::size_t block = 0; block < fInfo.size(); ++block) SetFirst(block, *ItemsOf(block));
  }

  TBlockStock<TBlock> fStock;
  /// Each block with the place of its first item and its size, side by side, so that the one line that holds them
  /// tells where an item lies before the block is read.
  struct TBlockInfo {
    TBlock* Items = nullptr;
    int Head = 0;
    int Size = 0;
  };
  std::vector<TBlockInfo> fInfo;
  /// A copy of the first item of each block, and with TKeyOf its key.
  std::vector<T> fFirsts;
  [[no_unique_address]] std::conditional_t<HasKeys, std::vector<TKey>, TNoKeys> fKeys;
  /// The Fenwick tree of the sizes: node n sums the n & -n blocks that end with block n - 1.
  std::vector<int> fCounts;
  int fCount = 0;
  std::uint64_t fFirstsChanges = 0;
  /// The last place found, and the one found before it.
  mutable TPlace fCache, fSpare;
};

}  // namespace salvent
