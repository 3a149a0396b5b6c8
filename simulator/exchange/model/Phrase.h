#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "simulator/exchange/model/Value.h"

namespace simulator {

/// How a language writes an amount: the mark between groups of three digits and the decimal mark.
struct NumberMarks {
  std::string group = ",";
  std::string decimal = ".";

  /// An amount as the exchange keeps it ("-1000000.5") in these marks; any other text as it is.
  std::string Written(std::string_view amount) const;
  /// `text` read as an amount in these marks, as the exchange keeps it; empty where it is none.
  std::string Read(std::string_view text) const;
};

/// A text that the exchange says to a user, in a reply or in a row that it makes: an English pattern, in which {1},
/// {2}... stand for the arguments, and the arguments. A language translates the pattern; an argument that is itself a
/// phrase is said in the language too, one that is a code, a number or a name stays as it is, and an amount is
/// written in the language's marks, its digits grouped: an order's number is "#5000031", its quantity "1,000 lots".
/// "{2:day;days}" is the word that follows the count of argument 2 in the form for that count, and a language gives
/// as many forms as it has: "{2:день;дня;дней}".
class Phrase {
public:
  /// Said the same in every language.
  static Phrase Verbatim(std::string text) { return Phrase(std::move(text), true); }
  /// A sum of money, a price or a number of lots, which each language writes in its marks.
  template <class T>
  static Phrase Amount(const T& amount) {
    Phrase phrase = Argument(amount);
    phrase.amount_ = true;
    return phrase;
  }

  /// A sum of money or a price with all the decimals that its currency or instrument has: "1,000,000.00".
  static Phrase Amount(Decimal amount, int decimals) {
    Phrase phrase = Verbatim(amount.Text(decimals));
    phrase.amount_ = true;
    return phrase;
  }

  /// The pattern with these arguments, in the order of their numbers.
  template <class... Args>
  Phrase operator()(const Args&... args) const {
    Phrase phrase = *this;
    (phrase.arguments_.push_back(Argument(args)), ...);
    return phrase;
  }

  const std::string& Pattern() const { return pattern_; }
  /// In English.
  std::string Text() const;
  /// With each pattern as `translate` gives it, and the amounts in `marks`.
  std::string Text(const std::function<const std::string&(const std::string&)>& translate,
                   const NumberMarks& marks = {}) const;

  /// Every pattern that the exchange's code says, known from the start of the program.
  static const std::set<std::string>& Patterns();
  /// The numbers of the pattern's placeholders, each once, in ascending order.
  static std::vector<int> Placeholders(std::string_view pattern);

  /// Used by the literal "..."_said, which also enters the pattern into `Patterns`.
  explicit Phrase(std::string pattern, bool verbatim = false) : pattern_(std::move(pattern)), verbatim_(verbatim) {}
  static bool Register(std::string_view pattern);

private:
  template <class T>
  static Phrase Argument(const T& argument) {
    if constexpr (std::is_same_v<T, Phrase>) {
      return argument;
    } else if constexpr (std::is_same_v<T, Value> || std::is_same_v<T, Decimal>) {
      return Verbatim(argument.Text());
    } else if constexpr (std::is_integral_v<T>) {
      return Verbatim(std::to_string(argument));
    } else {
      return Verbatim(std::string(argument));
    }
  }

  std::string pattern_;
  bool verbatim_ = false;
  bool amount_ = false;
  std::vector<Phrase> arguments_;
};

namespace said {

template <size_t N>
struct Pattern {
  char text[N];
  constexpr Pattern(const char (&literal)[N]) { std::copy_n(literal, N, text); }  // NOLINT: a literal's type
  constexpr std::string_view View() const { return {text, N - 1}; }
};

/// Made once for each pattern that the code says, before the program starts.
template <Pattern P>
struct Registration {
  static inline const bool kDone = Phrase::Register(P.View());
};

}  // namespace said

/// "Unknown user {1}"_said(id): a phrase of the exchange's.
template <said::Pattern P>
Phrase operator""_said() {
  static_cast<void>(said::Registration<P>::kDone);
  return Phrase(std::string(P.View()));
}

}  // namespace simulator
