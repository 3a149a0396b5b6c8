#include "simulator/exchange/model/Schema.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <ranges>
#include <set>
#include <sstream>
#include <stdexcept>

namespace simulator {
namespace {

using Words = std::vector<Word>;

/// Reads "date", "time", "name(size)" or "fixed(size,decimals)"; false for any other word.
bool ReadPlainType(Field& field, const std::string& word) {
  static const std::map<std::string, FieldType> kSizedTypes = {
      {"char", FieldType::Char},   {"int", FieldType::Integer},     {"fixed", FieldType::Fixed},
      {"price", FieldType::Price}, {"decimal", FieldType::Decimal}, {"bits", FieldType::Bits}};
  const size_t bracket = word.find('(');
  const size_t comma = word.find(',');
  if (word == "date" || word == "time") {
    field.type = word == "date" ? FieldType::Date : FieldType::Time;
    field.size = word == "date" ? 8 : 6;
  } else if (const auto type = kSizedTypes.find(word.substr(0, bracket));
             type != kSizedTypes.end() && bracket != word.npos) {
    field.type = type->second;
    field.size = std::stoul(word.substr(bracket + 1));
    field.decimals = comma == word.npos ? 0 : std::stoi(word.substr(comma + 1));
  } else {
    return false;
  }
  return true;
}

/// Takes the value of a word "name=value".
bool ReadOption(const std::string& word, const std::string& name, std::string& value) {
  if (!word.starts_with(name + "=")) return false;
  value = word.substr(name.size() + 1);
  return true;
}

void ReadMessageWord(Message& message, const Word& word) {
  static const std::map<std::string, bool Message::*> kFlags = {
      {"updateable", &Message::updateable}, {"clear-on-update", &Message::clearOnUpdate},
      {"book", &Message::orderBook},        {"operators", &Message::operatorsOnly},
      {"clearer", &Message::clearerSees},   {"both", &Message::onBothSystems}};
  if (word.quoted) {
    message.caption = word.text;
  } else if (const auto flag = kFlags.find(word.text); flag != kFlags.end()) {
    message.*flag->second = true;
  } else if (word.text == "clearing") {
    message.system = System::Clearing;
  } else if (word.text == "rfs") {
    if (!message.name.starts_with(Message::kRfsPrefix)) throw std::runtime_error("an rfs name begins with RFS_");
    message.system = System::Rfs;
  } else if (word.text == "algo") {
    if (!message.name.starts_with(Message::kAlgoPrefix)) throw std::runtime_error("an algo name begins with ALGO_");
    message.system = System::Algo;
  } else if (ReadOption(word.text, "mirror", message.mirror)) {
    message.onBothSystems = true;
  } else if (std::string owners; ReadOption(word.text, "owner", owners)) {
    std::istringstream list(owners);
    for (std::string owner; std::getline(list, owner, ',');) message.owners.push_back(owner);
  } else {
    throw std::runtime_error("unknown attribute " + word.text);
  }
}

void ReadFieldAttribute(Field& field, const std::string& word) {
  static const std::map<std::string, bool Field::*> kFlags = {
      {"key", &Field::key},           {"security", &Field::securityCode},
      {"repeated", &Field::repeated}, {"secret", &Field::secret},
      {"said", &Field::said},         {"phrased", &Field::phrased}};
  if (const auto flag = kFlags.find(word); flag != kFlags.end()) {
    field.*flag->second = true;
  } else if (ReadOption(word, "names", field.enumeration)) {
    field.bitNames = true;
  } else if (!ReadOption(word, "default", field.defaultValue)) {
    throw std::runtime_error("unknown type or attribute " + word);
  }
}

std::string UpperCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

std::string ToCodePage1251(const std::string& utf8) {
  static const std::map<char32_t, char> kMarks = {
      {0x401, '\xA8'},  {0x451, '\xB8'},  {0xAB, '\xAB'},   {0xBB, '\xBB'}, {0x2116, '\xB9'},
      {0x2013, '\x96'}, {0x2014, '\x97'}, {0x2026, '\x85'}, {0xB0, '\xB0'}, {0xA0, '\xA0'}};
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 0;
    if (length == 0 || i + length > utf8.size()) throw std::runtime_error("not UTF-8: " + utf8);
    char32_t code = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (int k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code >= 0x410 && code <= 0x44F) {
      text += static_cast<char>(0xC0 + (code - 0x410));
    } else if (const auto mark = kMarks.find(code); mark != kMarks.end()) {
      text += mark->second;
    } else {
      throw std::runtime_error("code page 1251 has no character of " + utf8);
    }
  }
  return text;
}

namespace {

/// Every way in which the pattern makes the text: the arguments by their numbers, since a pattern need not name
/// them in order.
void ReadBack(std::string_view pattern, std::string_view text, const std::vector<std::string>& arguments,
              std::vector<std::vector<std::string>>& readings) {
  const size_t open = pattern.find('{');
  const bool counted =
      open != pattern.npos && open + 1 < pattern.size() && pattern[open + 1] >= '1' && pattern[open + 1] <= '9';
  const bool placeholder = counted && open + 2 < pattern.size() && pattern[open + 2] == '}';
  const size_t close =
      counted && open + 2 < pattern.size() && pattern[open + 2] == ':' ? pattern.find('}', open) : pattern.npos;
  if (!placeholder && close == pattern.npos) {
    if (pattern == text) readings.push_back(arguments);
    return;
  }
  if (!text.starts_with(pattern.substr(0, open))) return;
  if (!placeholder) {
    // A group of word forms, "{1:lot;lots}", reads any one of its forms.
    for (const auto form : std::views::split(pattern.substr(open + 3, close - open - 3), ';')) {
      const std::string_view word(form.begin(), form.end());
      if (text.substr(open).starts_with(word))
        ReadBack(pattern.substr(close + 1), text.substr(open + word.size()), arguments, readings);
    }
    return;
  }
  const auto number = static_cast<size_t>(pattern[open + 1] - '0');
  text.remove_prefix(open);
  for (size_t length = 0; length <= text.size(); ++length) {
    std::vector<std::string> read = arguments;
    if (read.size() < number) read.resize(number);
    read[number - 1] = std::string(text.substr(0, length));
    ReadBack(pattern.substr(open + 3), text.substr(length), read, readings);
  }
}

void AddField(std::vector<Field>& fields, Field field) {
  if (FindNamed(fields, field.name)) throw std::runtime_error("a second field " + field.name);
  fields.push_back(std::move(field));
}

}  // namespace

size_t Enumeration::Size() const {
  size_t size = 1;
  for (const Constant& constant : constants) size = std::max(size, constant.value.size());
  return size;
}

Schema::Schema(const std::vector<Block>& blocks) {
  // One pass for each kind, so that a definition may stand in any file.
  for (const Block& block : blocks) {
    if (block.keyword == "enum") ReadEnumeration(block);
  }
  for (const Block& block : blocks) {
    if (block.keyword != "field") continue;
    block.head.Read([&](const Words& words) {
      if (!sharedFields_.emplace(words[0].text, ReadField(words)).second) throw std::runtime_error("defined twice");
    });
  }
  for (const Block& block : blocks) {
    if (block.keyword == "table") ReadMessage(block, tables_);
    if (block.keyword == "transaction") ReadMessage(block, transactions_);
    if (block.keyword == "words") ReadWords(block);
    if (block.keyword == "phrases") ReadPhrases(block);
    if (block.keyword == "numbers") ReadNumbers(block);
  }
  for (const auto& [language, phrases] : phrases_) {
    auto& readable = readable_[language];
    // Patterns such as "{1}, {2}", which have no words of their own, would read any text.
    for (const auto& [english, said] : phrases) {
      const size_t placeholders = Phrase::Placeholders(english).size();
      const size_t letters = std::ranges::count_if(english, [](unsigned char c) { return std::isalpha(c); });
      if (placeholders > 0 && letters > 0) readable.push_back({english, said});
    }
    // The pattern with more of its own text reads a text first, so that "Order #{1} withdrawn" wins over
    // "{1} withdrawn".
    const auto own = [](const Translation& translation) {
      return translation.english.size() - 3 * Phrase::Placeholders(translation.english).size();
    };
    std::ranges::sort(readable, [&](const Translation& a, const Translation& b) {
      return own(a) != own(b) ? own(a) > own(b) : a.english < b.english;
    });
  }
}

void Schema::ReadWords(const Block& block) {
  auto& words = words_[UpperCase(block.head.words[0].text)];
  for (const Line& line : block.body) {
    line.Read([&](const Words& pair) {
      if (pair.size() != 2 || !pair[0].quoted || !pair[1].quoted) throw std::runtime_error("expected two texts");
      if (!words.emplace(pair[0].text, ToCodePage1251(pair[1].text)).second) throw std::runtime_error("said twice");
    });
  }
}

void Schema::ReadPhrases(const Block& block) {
  auto& phrases = phrases_[UpperCase(block.head.words[0].text)];
  for (const Line& line : block.body) {
    line.Read([&](const Words& pair) {
      if (pair.size() != 2 || !pair[0].quoted || !pair[1].quoted) throw std::runtime_error("expected two texts");
      if (Phrase::Placeholders(pair[0].text) != Phrase::Placeholders(pair[1].text)) {
        throw std::runtime_error("the placeholders differ");
      }
      if (!phrases.emplace(pair[0].text, ToCodePage1251(pair[1].text)).second) throw std::runtime_error("said twice");
    });
  }
}

/// `numbers Russian "1 000 000,25"`: an amount as the language writes it, whose marks the exchange then uses. A space
/// between groups stands for a no-break one, so that an amount stays on one line.
void Schema::ReadNumbers(const Block& block) {
  block.head.Read([&](const Words& words) {
    if (words.size() != 2 || !words[1].quoted) throw std::runtime_error("expected a language and a sample amount");
    const std::string& sample = words[1].text;
    const size_t firstGroup = sample.find("000");
    const size_t lastGroup = sample.rfind("000") + 3;
    const size_t fraction = sample.rfind("25");
    NumberMarks marks;
    if (sample.starts_with('1') && firstGroup != sample.npos && fraction != sample.npos && lastGroup <= fraction) {
      marks = {sample.substr(1, firstGroup - 1), sample.substr(lastGroup, fraction - lastGroup)};
    }
    if (marks.Written("1000000.25") != sample) throw std::runtime_error("expected 1000000.25 in the language's marks");
    marks = {marks.group == " " ? "\xA0" : ToCodePage1251(marks.group), ToCodePage1251(marks.decimal)};
    if (!marks_.emplace(UpperCase(words[0].text), marks).second) throw std::runtime_error("given twice");
  });
}

const NumberMarks& Schema::Marks(const std::string& language) const {
  static const NumberMarks english;
  const auto marks = marks_.find(UpperCase(language));
  return marks == marks_.end() ? english : marks->second;
}

std::string Schema::LanguageOf(const std::string& letter) const {
  if (letter.size() != 1) return {};
  std::set<std::string> languages = {"ENGLISH"};
  for (const auto* said : {&words_, &phrases_}) {
    for (const auto& [language, texts] : *said) languages.insert(language);
  }
  for (const std::string& language : languages) {
    if (language[0] == std::toupper(static_cast<unsigned char>(letter[0]))) return language;
  }
  return {};
}

const std::string* Schema::Translated(const std::string& language, const std::string& pattern) const {
  const auto phrases = phrases_.find(UpperCase(language));
  if (phrases == phrases_.end()) return nullptr;
  const auto said = phrases->second.find(pattern);
  return said == phrases->second.end() ? nullptr : &said->second;
}

std::string Schema::Say(const std::string& language, const Phrase& phrase) const {
  return phrase.Text(
      [&](const std::string& pattern) -> const std::string& {
        const std::string* said = Translated(language, pattern);
        return said ? *said : pattern;
      },
      Marks(language));
}

std::string Schema::SayMade(const std::string& language, const std::string& english) const {
  if (const std::string* said = Translated(language, english)) return *said;
  if (const std::string amount = NumberMarks().Read(english); !amount.empty()) return Marks(language).Written(amount);
  const auto readable = readable_.find(UpperCase(language));
  if (readable == readable_.end()) return english;
  for (const Translation& translation : readable->second) {
    std::vector<std::vector<std::string>> readings;
    ReadBack(translation.english, english, {}, readings);
    if (readings.empty()) continue;
    // Of the ways to read it, that whose arguments are most often phrases themselves: "{4}{5}" reads "B2, of 9
    // asked" as "B2" and ", of 9 asked".
    std::vector<std::string> best;
    int bestPhrases = -1;
    for (const auto& reading : readings) {
      std::vector<std::string> said;
      int phrases = 0;
      for (const std::string& argument : reading) {
        said.push_back(argument.empty() ? argument : SayMade(language, argument));
        phrases += said.back() != argument ? 1 : 0;
      }
      if (phrases > bestPhrases) {
        best = std::move(said);
        bestPhrases = phrases;
      }
    }
    Phrase phrase(translation.english);
    for (const std::string& argument : best) phrase = phrase(Phrase::Verbatim(argument));
    return phrase.Text([&](const std::string&) -> const std::string& { return translation.said; });
  }
  return english;
}

const std::string& Schema::Say(const std::string& language, const std::string& english) const {
  const auto words = words_.find(UpperCase(language));
  if (words == words_.end()) return english;
  const auto said = words->second.find(english);
  return said == words->second.end() ? english : said->second;
}

bool Schema::Knows(const std::string& language, const std::string& english) const {
  const auto words = words_.find(UpperCase(language));
  return words != words_.end() && words->second.contains(english);
}

std::vector<std::string> Schema::Texts() const {
  std::set<std::string> texts;
  const auto addFields = [&](const std::vector<Field>& fields) {
    for (const Field& field : fields) {
      if (!field.secret) texts.insert({field.caption, field.description});
    }
  };
  for (const auto& [name, enumeration] : enumerations_) {
    texts.insert(enumeration.caption);
    for (const auto& constant : enumeration.constants) texts.insert({constant.text, constant.shortText});
  }
  for (const auto* messages : {&tables_, &transactions_}) {
    for (const Message& message : *messages) {
      texts.insert(message.caption);
      addFields(message.inputs);
      addFields(message.outputs);
    }
  }
  std::erase_if(texts, [](const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return !std::isalpha(c); });
  });
  return {texts.begin(), texts.end()};
}

void Schema::ReadEnumeration(const Block& block) {
  Enumeration enumeration{block.head.words.back().text, {}};
  for (const Line& line : block.body) {
    line.Read([&](const Words& words) {
      if (words.size() < 2) throw std::runtime_error("expected a value and a text");
      enumeration.constants.push_back({words[0].text, words[1].text, words.size() > 2 ? words[2].text : ""});
    });
  }
  block.head.Read([&](const Words& words) {
    if (!enumerations_.emplace(words[0].text, enumeration).second) throw std::runtime_error("defined twice");
  });
}

void Schema::ReadMessage(const Block& block, std::vector<Message>& messages) const {
  Message message{block.head.words[0].text};
  block.head.Read([&](const Words& words) {
    if (FindNamed(messages, message.name)) throw std::runtime_error("defined twice");
    for (size_t i = 1; i < words.size(); ++i) ReadMessageWord(message, words[i]);
  });
  for (const Line& line : block.body) {
    line.Read([&](const Words& words) {
      if (words[0].text == "like") {
        const Message* model = FindNamed(messages, words.back().text);
        if (!model) throw std::runtime_error(words.back().text + " is not defined above");
        for (const Field& field : model->inputs) AddField(message.inputs, field);
        for (const Field& field : model->outputs) AddField(message.outputs, field);
      } else if (words[0].text == "in" && words.size() > 1) {
        AddField(message.inputs, ReadField({words.begin() + 1, words.end()}));
      } else {
        AddField(block.keyword == "table" ? message.outputs : message.inputs, ReadField(words));
      }
    });
  }
  messages.push_back(std::move(message));
}

Field Schema::ReadField(const Words& words) const {
  Field field{words[0].text};
  const auto shared = sharedFields_.find(field.name);
  const bool hasOwnType = words.size() > 1 && !words[1].quoted && ReadFieldType(field, words[1].text);
  if (!hasOwnType && shared == sharedFields_.end()) throw std::runtime_error(field.name + " needs a known type");
  if (!hasOwnType) field = shared->second;

  std::vector<std::string> texts;
  for (size_t i = hasOwnType ? 2 : 1; i < words.size(); ++i) {
    if (words[i].quoted) {
      texts.push_back(words[i].text);
    } else {
      ReadFieldAttribute(field, words[i].text);
    }
  }
  if (!texts.empty()) {
    field.caption = texts.front();
    field.description = texts.back();
  }
  return field;
}

bool Schema::ReadFieldType(Field& field, const std::string& word) const {
  const auto enumeration = enumerations_.find(word);
  if (enumeration == enumerations_.end()) return ReadPlainType(field, word);
  field.enumeration = word;
  field.size = enumeration->second.Size();
  return true;
}

}  // namespace simulator
