// Number fields of headers kept as text: the whole field parsed, or no value.
#include "formats/headerfield.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace vornaFileTypes::headerField {

namespace {

constexpr std::string_view kPadding(" \t\r\n\v\f\0", 7);

// The text without one leading "+": the parsers take "-" only.
std::string_view unsignedPlus(std::string_view t) {
  if (t.size() > 1 && t.front() == '+' && t[1] != '-' && t[1] != '+')
    t.remove_prefix(1);
  return t;
}

// The value of T that the whole field holds, padding aside.
template <class T> std::optional<T> parsed(std::string_view field) {
  const std::string_view t = unsignedPlus(core(field));
  if (t.empty())
    return std::nullopt;
  T v{};
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size())
    return std::nullopt;
  return v;
}

} // namespace

std::string_view core(std::string_view field) {
  const std::size_t b = field.find_first_not_of(kPadding);
  if (b == std::string_view::npos)
    return {};
  const std::size_t e = field.find_last_not_of(kPadding);
  return field.substr(b, e + 1 - b);
}

std::optional<double> number(std::string_view field) {
  const std::optional<double> v = parsed<double>(field);
  if (v && !std::isfinite(*v))
    return std::nullopt;
  return v;
}

std::optional<int> wholeNumber(std::string_view field) { return parsed<int>(field); }

std::string notA(std::string_view what, std::string_view field, std::string_view kind) {
  std::string text(what);
  text += " \"";
  // Control bytes (a field read from binary data) are shown by their codes: a NUL would end the
  // message where it stands.
  for (const char c : core(field)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      text += kHex[u >> 4];
      text += kHex[u & 0xf];
    } else {
      text += c;
    }
  }
  text += "\" is not ";
  text += kind;
  text += '.';
  return text;
}

} // namespace vornaFileTypes::headerField
