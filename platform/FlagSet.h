#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace salvent {

/// A set of an enumeration's members, one bit for each ordinal: `FlagSet<TOption> options{opA, opB}`.
/// `+` is the union, `-` the difference and `*` the intersection. Iteration goes by ascending ordinal.
template <class Enum, class Storage = std::uint64_t>
  requires std::is_enum_v<Enum> && std::is_unsigned_v<Storage>
class FlagSet {
public:
  class Iterator {
  public:
    constexpr explicit Iterator(Storage rest) : fRest(rest) {}
    constexpr Enum operator*() const { return static_cast<Enum>(std::countr_zero(fRest)); }
    constexpr Iterator& operator++() {
      fRest &= static_cast<Storage>(fRest - 1);
      return *this;
    }
    constexpr bool operator==(const Iterator&) const = default;

  private:
    Storage fRest;
  };

  constexpr FlagSet() = default;
  constexpr FlagSet(Enum member) : fBits(static_cast<Storage>(Storage{1} << static_cast<unsigned>(member))) {}
  constexpr FlagSet(std::initializer_list<Enum> members) {
    for (Enum member : members) Include(member);
  }

  static constexpr FlagSet FromBits(Storage bits) {
    FlagSet result;
    result.fBits = bits;
    return result;
  }
  /// The members from `first` to `last`, both included.
  static constexpr FlagSet Range(Enum first, Enum last) {
    return FromBits(static_cast<Storage>((FlagSet(last).fBits - FlagSet(first).fBits) | FlagSet(last).fBits));
  }

  constexpr Storage Bits() const { return fBits; }
  constexpr bool IsEmpty() const { return fBits == 0; }
  constexpr int Count() const { return std::popcount(fBits); }
  constexpr bool Has(Enum member) const { return HasAny(member); }
  constexpr bool HasAny(FlagSet members) const { return (fBits & members.fBits) != 0; }
  constexpr bool HasAll(FlagSet members) const { return (fBits & members.fBits) == members.fBits; }

  constexpr void Include(FlagSet members) { fBits |= members.fBits; }
  constexpr void Exclude(FlagSet members) { fBits &= static_cast<Storage>(~members.fBits); }
  constexpr void Set(FlagSet members, bool included) { included ? Include(members) : Exclude(members); }

  constexpr FlagSet& operator+=(FlagSet members) { return *this = *this + members; }
  constexpr FlagSet& operator-=(FlagSet members) { return *this = *this - members; }
  friend constexpr FlagSet operator+(FlagSet a, FlagSet b) { return FromBits(a.fBits | b.fBits); }
  friend constexpr FlagSet operator-(FlagSet a, FlagSet b) {
    return FromBits(static_cast<Storage>(a.fBits & ~b.fBits));
  }
  friend constexpr FlagSet operator*(FlagSet a, FlagSet b) { return FromBits(a.fBits & b.fBits); }
  friend constexpr bool operator==(FlagSet a, FlagSet b) = default;

  constexpr Iterator begin() const { return Iterator(fBits); }
  constexpr Iterator end() const { return Iterator(0); }

private:
  Storage fBits = 0;
};

}  // namespace salvent
