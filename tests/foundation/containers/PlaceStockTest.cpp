#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/containers/HugePages.h"
#include "foundation/containers/PlaceStock.h"

namespace salvent {
namespace {

struct TPlace {
  unsigned char* At;
  std::size_t Size;
  unsigned char Mark;
};

void Fill(const TPlace& place) {
  std::memset(place.At, place.Mark, place.Size);
}

bool Kept(const TPlace& place) {
  return std::all_of(place.At, place.At + place.Size, [&](unsigned char byte) { return byte == place.Mark; });
}

TPlace Make(TPlaceStock& stock, std::size_t size, unsigned char mark) {
  TPlace place{static_cast<unsigned char*>(stock.New(size)), size, mark};
  Fill(place);
  return place;
}

/// Places of every size, those past the largest class included, are aligned, share no byte, keep what was written
/// into them while others are freed and made, and a freed place is made again for its class before a run is added.
TEST(PlaceStock, KeepsPlacesOfEverySizeApartAndMakesFreedOnesAgain) {
  TPlaceStock stock;
  std::mt19937 random(7);
  std::vector<TPlace> places;
  for (int round = 0; round < 20; ++round) {
    for (std::size_t size = 0; size <= TPlaceStock::Largest + 100; size += 7)
      places.push_back(Make(stock, size, static_cast<unsigned char>(random())));
  }
  for (const TPlace& place : places) ASSERT_EQ(reinterpret_cast<std::uintptr_t>(place.At) % TPlaceStock::Alignment, 0u);

  // Those freed last wait under the address sanitizer.
  std::vector<void*> waiting;
  for (std::size_t count = 0; count < TPlaceStock::Quarantine; ++count) waiting.push_back(stock.New(1));
  const std::size_t bytes = stock.Bytes();

  std::ranges::shuffle(places, random);
  const auto freed = places.begin() + static_cast<std::ptrdiff_t>(places.size() / 3);
  std::vector<unsigned char*> freedPlaces;
  for (auto place = places.begin(); place != freed; ++place) {
    freedPlaces.push_back(place->At);
    stock.Free(place->At);
  }
  for (void* place : waiting) stock.Free(place);
  std::vector<TPlace> again;
  for (auto place = places.begin(); place != freed; ++place)
    again.push_back(Make(stock, place->Size, static_cast<unsigned char>(random())));
  places.erase(places.begin(), freed);
  EXPECT_EQ(stock.Bytes(), bytes);
  for (const TPlace& place : again) {
    if (place.Size <= TPlaceStock::Largest) EXPECT_TRUE(std::ranges::count(freedPlaces, place.At)) << place.Size;
  }
  places.insert(places.end(), again.begin(), again.end());

  std::map<unsigned char*, const TPlace*> byAddress;
  for (const TPlace& place : places) byAddress.emplace(place.At, &place);
  const unsigned char* end = nullptr;
  for (const auto& [at, place] : byAddress) {
    ASSERT_GE(at, end);
    ASSERT_TRUE(Kept(*place)) << place->Size;
    end = at + place->Size;
  }
  for (const TPlace& place : places) stock.Free(place.At);
}

/// A class of a few places holds a few pages; one of many places takes its runs in whole huge pages.
TEST(PlaceStock, GrowsEachClassFromAFewPagesToHugePages) {
  TPlaceStock stock;
  std::vector<void*> places;
  for (int count = 0; count < 10; ++count) places.push_back(stock.New(200));
  places.push_back(stock.New(1000));
  EXPECT_LE(stock.Bytes(), std::size_t{64} << 10);

  const std::size_t size = 1000;
  bool startsHugePage = false;
  while (stock.Bytes() < 3 * huge_pages::HugePage) {
    places.push_back(stock.New(size));
    startsHugePage |= reinterpret_cast<std::uintptr_t>(places.back()) % huge_pages::HugePage == 0;
  }
  EXPECT_TRUE(startsHugePage);
  EXPECT_LE(stock.Bytes(), 4 * huge_pages::HugePage);
  for (void* place : places) stock.Free(place);
}

/// Threads make places, hand some to another thread to free, and find what they wrote intact.
TEST(PlaceStock, ServesThreadsAtOnce) {
  TPlaceStock stock;
  constexpr int Threads = 4;
  std::vector<std::vector<TPlace>> handed(Threads);
  std::vector<int> faults(Threads);
  {
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < Threads; ++thread) {
      threads.emplace_back([&, thread] {
        std::mt19937 random(thread);
        std::vector<TPlace> own;
        for (int step = 0; step < 20'000; ++step) {
          if (own.size() > 500 || (!own.empty() && random() % 3 == 0)) {
            const auto pick = own.begin() + static_cast<std::ptrdiff_t>(random() % own.size());
            faults[thread] += !Kept(*pick);
            stock.Free(pick->At);
            own.erase(pick);
          } else {
            own.push_back(Make(stock, random() % 600, static_cast<unsigned char>(thread * 50 + step)));
          }
        }
        handed[thread] = std::move(own);
      });
    }
  }
  for (int thread = 0; thread < Threads; ++thread) EXPECT_EQ(faults[thread], 0);
  {
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < Threads; ++thread) {
      threads.emplace_back([&, thread] {
        for (const TPlace& place : handed[(thread + 1) % Threads]) {
          faults[thread] += !Kept(place);
          stock.Free(place.At);
        }
      });
    }
  }
  for (int thread = 0; thread < Threads; ++thread) EXPECT_EQ(faults[thread], 0);
}

#ifdef SALVENT_ADDRESS_SANITIZER
/// The address sanitizer catches a read of a freed place, also after others of its size have been made, a write past
/// the size asked for, and a place freed twice or freed from within.
TEST(PlaceStockDeathTest, IsCheckedByTheAddressSanitizer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TPlaceStock stock;
  auto* freed = static_cast<volatile unsigned char*>(stock.New(100));
  stock.Free(const_cast<unsigned char*>(freed));
  EXPECT_DEATH(static_cast<void>(freed[10]), "use-after-poison");
  std::vector<void*> made;
  for (int count = 0; count < 100; ++count) made.push_back(stock.New(100));
  EXPECT_FALSE(std::ranges::count(made, const_cast<unsigned char*>(freed)));
  EXPECT_DEATH(static_cast<void>(freed[10]), "use-after-poison");
  for (void* other : made) stock.Free(other);
  for (const std::size_t size : {std::size_t{96}, std::size_t{100}}) {
    auto* place = static_cast<volatile unsigned char*>(stock.New(size));
    place[size - 1] = 1;
    EXPECT_DEATH(place[size] = 1, "use-after-poison") << size;
    stock.Free(const_cast<unsigned char*>(place));
  }

  void* twice = stock.New(40);
  stock.Free(twice);
  EXPECT_DEATH(stock.Free(twice), "is freed but is not a place in use");
  auto* inner = static_cast<unsigned char*>(stock.New(40));
  EXPECT_DEATH(stock.Free(inner + TPlaceStock::Alignment), "is freed but is not a place in use");
  stock.Free(inner);
}
#endif

}  // namespace
}  // namespace salvent
