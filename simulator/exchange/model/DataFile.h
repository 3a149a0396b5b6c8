#pragma once

#include <functional>
#include <string>
#include <vector>

namespace simulator {

/// A file of definitions and rows; docs/simulator.md tells the format.
struct DataFile {
  std::string name;
  std::string text;
};

/// The files of simulator/data, which the build embeds.
std::vector<DataFile> BuiltInData();

struct Word {
  std::string text;
  bool quoted = false;
};

struct Line {
  /// File name and line number.
  std::string place;
  std::vector<Word> words;

  /// Runs `read` on the words, and adds the line's place to any error.
  void Read(const std::function<void(const std::vector<Word>&)>& read) const;
};

/// A line that starts at the margin, and the indented ones below it.
struct Block {
  std::string keyword;
  /// Without the keyword.
  Line head;
  std::vector<Line> body;
};

std::vector<Block> SplitIntoBlocks(const std::vector<DataFile>& files);

}  // namespace simulator
