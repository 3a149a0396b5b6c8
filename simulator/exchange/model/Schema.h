#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/exchange/model/DataFile.h"
#include "simulator/exchange/model/Phrase.h"

namespace simulator {

/// The systems of the exchange. Trading and clearing share one interface, in which this is their index; the
/// request-for-stream system has an interface of its own.
enum class System { Trading, Clearing, Rfs, Algo };

/// Whether the system has an interface of its own, rather than sharing the trading one.
inline bool HasOwnInterface(System system) {
  return system == System::Rfs || system == System::Algo;
}

/// The field types by their numbers in the interface. A `Price` has the decimals of its row's security.
enum class FieldType { Char, Integer, Fixed, Price, Date, Time, Decimal, Bits };

struct Enumeration {
  struct Constant {
    std::string value;
    std::string text;
    std::string shortText;
  };

  std::string caption;
  std::vector<Constant> constants;

  size_t Size() const;
};

struct Field {
  std::string name;
  std::string caption;
  std::string description;
  FieldType type = FieldType::Char;
  size_t size = 0;
  int decimals = 0;
  std::string enumeration;
  /// The enumeration names the bits of the field's number ("0x4000") rather than its values.
  bool bitNames = false;
  std::string defaultValue;
  bool key = false;
  bool securityCode = false;
  /// Belongs to the block of parameters that is sent any number of times.
  bool repeated = false;
  /// Kept in the table but no part of the interface.
  bool secret = false;
  /// Its values are names that the exchange keeps in each language of its interface, such as a board's: they are
  /// served in the logon's language, as its captions are.
  bool said = false;
  /// Its values are texts that the exchange makes of its phrases, such as why it refused an order: served in the
  /// logon's language, as its replies are.
  bool phrased = false;
};

/// A table or a transaction.
struct Message {
  std::string name;
  std::string caption;
  std::vector<Field> inputs;
  std::vector<Field> outputs;

  bool updateable = false;
  /// Every reply replaces all rows.
  bool clearOnUpdate = false;
  bool orderBook = false;
  /// The fields that name the only firms that see a row. Operators see all.
  std::vector<std::string> owners;
  /// The firm that clears for an owner sees its rows too.
  bool clearerSees = false;
  bool operatorsOnly = false;

  System system = System::Trading;
  bool onBothSystems = false;
  /// The name under which the trading interface lists the clearing system's copy.
  std::string mirror;

  bool IsServedBy(System asked) const { return system == asked || (onBothSystems && !HasOwnInterface(asked)); }
  /// The request-for-stream system's tables and transactions are defined as "RFS_NAME" and served as NAME, since
  /// several of them share their names with the trading system's.
  std::string ServedName() const {
    return system == System::Rfs    ? name.substr(kRfsPrefix.size())
           : system == System::Algo ? name.substr(kAlgoPrefix.size())
                                    : name;
  }

  static constexpr std::string_view kRfsPrefix = "RFS_";
  static constexpr std::string_view kAlgoPrefix = "ALGO_";
};

/// The exchange's interface, as the data files define it.
class Schema {
public:
  explicit Schema(const std::vector<Block>& blocks);

  const std::map<std::string, Enumeration>& Enumerations() const { return enumerations_; }
  const std::vector<Message>& Tables() const { return tables_; }
  const std::vector<Message>& Transactions() const { return transactions_; }

  /// The interface's text in the language that a logon asks for, in code page 1251; the English where the "words"
  /// of that language lack it.
  const std::string& Say(const std::string& language, const std::string& english) const;
  /// Every English text of the interface that has a letter in it, and whether a language has words for one.
  std::vector<std::string> Texts() const;
  bool Knows(const std::string& language, const std::string& english) const;

  /// The language whose name begins with the letter, of those that the data say and English; empty for none.
  std::string LanguageOf(const std::string& letter) const;
  /// The phrase in the language, in code page 1251; in English where the "phrases" of that language lack a pattern.
  std::string Say(const std::string& language, const Phrase& phrase) const;
  /// How the language writes amounts; English marks for a language that the data don't give them for.
  const NumberMarks& Marks(const std::string& language) const;
  /// The pattern in the language, or null.
  const std::string* Translated(const std::string& language, const std::string& pattern) const;
  /// A text made of a phrase in English, said in the language: read back by the patterns that the language
  /// translates, the arguments said again where they are phrases themselves. Stays English where none matches.
  std::string SayMade(const std::string& language, const std::string& english) const;

private:
  void ReadEnumeration(const Block& block);
  void ReadMessage(const Block& block, std::vector<Message>& messages) const;
  Field ReadField(const std::vector<Word>& words) const;
  bool ReadFieldType(Field& field, const std::string& word) const;
  void ReadWords(const Block& block);
  void ReadPhrases(const Block& block);
  void ReadNumbers(const Block& block);

  std::map<std::string, Enumeration> enumerations_;
  std::map<std::string, Field> sharedFields_;
  std::vector<Message> tables_;
  std::vector<Message> transactions_;
  /// By language in upper case, then by English text.
  std::map<std::string, std::map<std::string, std::string>> words_;
  /// By language in upper case.
  std::map<std::string, NumberMarks> marks_;
  struct Translation {
    std::string english;
    std::string said;
  };
  /// By language in upper case, then by English pattern.
  std::map<std::string, std::map<std::string, std::string>> phrases_;
  /// By language in upper case: the patterns with placeholders, the longest first.
  std::map<std::string, std::vector<Translation>> readable_;
};

/// The data files are UTF-8, the wire is code page 1251. Only the letters and marks that the code page holds pass.
std::string ToCodePage1251(const std::string& utf8);

/// The table, transaction or field of that name, or null.
template <class Named>
const Named* FindNamed(const std::vector<Named>& items, std::string_view name) {
  for (const Named& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace simulator
