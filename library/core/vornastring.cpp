// Conversions of the two-half library text between narrow, wide, Qt and UTF-32 forms.
#include "core/vornastring.h"

#include <QtCore/QByteArrayView>

#include <stdexcept>

namespace vornaIo {
namespace {

[[noreturn]] void throwNull() {
  throw std::logic_error("basic_string: construction from null is not valid");
}

// UTF-32 wchar_t units to UTF-16: units above U+FFFF become surrogate pairs, everything else
// is kept unit by unit.
void appendUtf32(std::u16string& out, const wchar_t* units, std::size_t n) {
  out.reserve(out.size() + n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto u = static_cast<std::uint32_t>(units[i]);
    if (u > 0xFFFF && u <= 0x10FFFF) {
      const std::uint32_t v = u - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(u));
    }
  }
}

// The checks both fromAscii forms make: no units give the empty text, a null pointer with units
// throws; otherwise `fill` puts the n units into their half of a new text.
template <class Unit, class Fill>
vornaString fromCounted(const Unit* units, unsigned long long n, Fill fill) {
  vornaString r;
  if (n == 0)
    return r;
  if (!units)
    throwNull();
  fill(r, units, static_cast<std::size_t>(n));
  return r;
}

} // namespace

vornaString::vornaString(const std::string& s) : narrow(s) {}

vornaString::vornaString(std::string&& s) noexcept : narrow(std::move(s)) {}

vornaString::vornaString(const char* text) {
  if (!text)
    throwNull();
  narrow = text;
}

vornaString::vornaString(const char* bytes, int length) {
  if (length < 0)
    throw std::length_error("vornaString: negative length");
  if (!bytes && length != 0)
    throwNull();
  if (length > 0)
    narrow.assign(bytes, static_cast<std::size_t>(length));
}

vornaString::vornaString(const std::vector<unsigned char>& bytes)
    : narrow(bytes.begin(), bytes.end()) {}

vornaString::vornaString(const QString& q) {
  const QByteArray utf8 = q.toUtf8();
  narrow.assign(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

vornaString::vornaString(const std::wstring& w) { appendUtf32(wide, w.data(), w.size()); }

vornaString::vornaString(const wchar_t* text) {
  if (!text)
    throwNull();
  appendUtf32(wide, text, std::char_traits<wchar_t>::length(text));
}

vornaString::vornaString(const std::u16string& w) : wide(w) {}

vornaString::vornaString(const char16_t* text) {
  if (!text)
    throwNull();
  wide = text;
}

vornaString vornaString::fromAscii(const char* bytes, unsigned long long n) {
  return fromCounted(bytes, n,
                     [](vornaString& r, const char* p, std::size_t k) { r.narrow.assign(p, k); });
}

vornaString vornaString::fromAscii(const wchar_t* units, unsigned long long n) {
  return fromCounted(
      units, n, [](vornaString& r, const wchar_t* p, std::size_t k) { appendUtf32(r.wide, p, k); });
}

vornaString vornaString::c2w() const {
  vornaString r(*this);
  r.wide.resize(narrow.size());
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    const auto s = static_cast<std::int16_t>(static_cast<signed char>(narrow[i]));
    r.wide[i] = static_cast<char16_t>(static_cast<std::uint16_t>(s));
  }
  return r;
}

vornaString vornaString::w2c() const {
  vornaString r(*this);
  if (!narrow.empty() && wide.empty())
    return r;
  r.narrow.resize(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i)
    r.narrow[i] = static_cast<char>(static_cast<unsigned char>(wide[i] & 0xFF));
  return r;
}

QString vornaString::toQString() const {
  if (!wide.empty())
    return QString(reinterpret_cast<const QChar*>(wide.data()),
                   static_cast<qsizetype>(wide.size()));
  // Texts read from files (header labels, units, ids) hold their bytes as written, Latin-1 more
  // often than UTF-8: bytes that are no UTF-8 read as Latin-1, each its own character, instead of
  // replacement characters. Valid UTF-8 (any text that came from a QString) reads as UTF-8.
  const QByteArrayView bytes(narrow.data(), static_cast<qsizetype>(narrow.size()));
  if (!bytes.isValidUtf8())
    return QString::fromLatin1(bytes);
  return QString::fromUtf8(bytes);
}

vornaString vornaString::operator+(const vornaString& other) const {
  vornaString r;
  r.narrow.reserve(narrow.size() + other.narrow.size());
  r.narrow.append(narrow).append(other.narrow);
  r.wide.reserve(wide.size() + other.wide.size());
  r.wide.append(wide).append(other.wide);
  return r;
}

void vornaString::append(const vornaString& other) {
  narrow.append(other.narrow);
  wide.append(other.wide);
}

} // namespace vornaIo
