#include "libvandrel/common/Win1251.h"

#include <bit>
#include <system_error>

namespace vandrel {
namespace {

/// The characters of the bytes from 0x80 on.
constexpr std::u32string_view UpperHalf =
    U"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ"
    U"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    U"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    U"абвгдежзийклмнопрстуфхцчшщъыьэюя";
static_assert(UpperHalf.size() == 0x80);

bool IsContinuation(char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const auto append = [&result](char32_t byte) { result += static_cast<char>(byte); };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      result += c;
      continue;
    }
    const char32_t code = UpperHalf[byte - 0x80];
    if (code < 0x800) {
      append(0xC0 | code >> 6);
    } else {
      append(0xE0 | code >> 12);
      append(0x80 | (code >> 6 & 0x3F));
    }
    append(0x80 | (code & 0x3F));
  }
  return result;
}

std::string FromUtf8(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
      result += static_cast<char>(lead);
      continue;
    }
    char32_t code = lead & (0x7Fu >> std::countl_one(lead));
    for (; i < text.size() && IsContinuation(text[i]); ++i) code = code << 6 | (text[i] & 0x3F);
    const size_t index = UpperHalf.find(code);
    result += index == std::u32string_view::npos ? '?' : static_cast<char>(0x80 + index);
  }
  return result;
}

std::string SysErrorMessage(int code) {
  return FromUtf8(std::system_category().message(code));
}

}  // namespace vandrel
