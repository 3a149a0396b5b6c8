#include "simulator/exchange/model/DataFile.h"

#include <iomanip>
#include <set>
#include <sstream>
#include <stdexcept>

namespace simulator {
namespace {

std::vector<Word> SplitIntoWords(const std::string& line) {
  std::vector<Word> words;
  std::istringstream stream(line);
  while (stream >> std::ws && !stream.eof() && stream.peek() != '#') {
    Word& word = words.emplace_back("", stream.peek() == '"');
    stream >> std::quoted(word.text);
  }
  return words;
}

Block StartBlock(Line line) {
  static const std::set<std::string> kKeywords = {"enum", "field", "table",   "transaction",
                                                  "rows", "words", "phrases", "numbers"};
  const std::string keyword = line.words[0].text;
  if (!kKeywords.contains(keyword) || line.words.size() < 2) {
    throw std::runtime_error(line.place +
                             ": expected enum, field, table, transaction, rows, words, phrases or numbers, and a name");
  }
  line.words.erase(line.words.begin());
  return {keyword, std::move(line), {}};
}

}  // namespace

void Line::Read(const std::function<void(const std::vector<Word>&)>& read) const {
  try {
    read(words);
  } catch (const std::exception& error) {
    throw std::runtime_error(place + ": " + error.what());
  }
}

std::vector<Block> SplitIntoBlocks(const std::vector<DataFile>& files) {
  std::vector<Block> blocks;
  for (const DataFile& file : files) {
    std::istringstream lines(file.text);
    int number = 0;
    for (std::string text; std::getline(lines, text);) {
      Line line{file.name + ":" + std::to_string(++number), SplitIntoWords(text)};
      if (line.words.empty()) continue;
      if (text.starts_with(' ') && !blocks.empty()) {
        blocks.back().body.push_back(std::move(line));
      } else {
        blocks.push_back(StartBlock(std::move(line)));
      }
    }
  }
  return blocks;
}

}  // namespace simulator
