#include "simulator/exchange/Replies.h"

#include "simulator/exchange/model/Schema.h"

namespace simulator {
namespace {

std::string ReplyLine(Code code, const std::string& text, const Record& params) {
  std::string pairs;
  for (const auto& [name, value] : params) pairs += (pairs.empty() ? '\0' : ';') + name + "=" + value.Text();
  if (!pairs.empty()) pairs += '\0';
  return "(" + std::to_string(static_cast<int>(code)) + ") " + text + pairs;
}

}  // namespace

Reply::Reply(Code code, Phrase text, Record params) {
  lines_.push_back({code, std::move(text), std::move(params)});
}

Reply& Reply::operator+=(const Reply& more) {
  lines_.insert(lines_.end(), more.lines_.begin(), more.lines_.end());
  return *this;
}

std::string Reply::Text() const {
  std::string text;
  for (const Line& line : lines_)
    text += (text.empty() ? "" : "\n") + ReplyLine(line.code, line.text.Text(), line.params);
  return text;
}

std::string Reply::Text(const Schema& schema, const std::string& language) const {
  std::string text;
  for (const Line& line : lines_) {
    text += (text.empty() ? "" : "\n") + ReplyLine(line.code, schema.Say(language, line.text), line.params);
  }
  return text;
}

Refused::Refused(Reply reply) : Refusal("ERROR"_said.Text() + ": " + reply.Text()), reply_(std::move(reply)) {}

void Refuse(Code code, Phrase text, const Record& params) {
  throw Refused(Answer(code, std::move(text), params));
}

std::string RefusalText(const Refusal& refusal, const Schema& schema, const std::string& language) {
  const auto* refused = dynamic_cast<const Refused*>(&refusal);
  if (!refused) return refusal.Text();
  // A client knows a refusal by the word, as the languages of the exchange say it.
  return schema.Say(language, "ERROR"_said) + ": " + refused->Said().Text(schema, language);
}

}  // namespace simulator
