// Editing members of vornaString: search, cutting, trimming, case and replacement per half.
#include "core/vornastring.h"

#include <cstdio>
#include <stdexcept>

namespace vornaIo {
namespace {

// A miss becomes -1, so SepFilePath can use last + 1 as the cut: without a separator that is 0.
int position(std::size_t p) { return p == std::string::npos ? -1 : static_cast<int>(p); }

// Uses the wstring constructor, so a character above U+FFFF becomes the same surrogate pair that
// the wide half stores.
std::u16string toUtf16(const std::wstring& w) { return vornaString(w).wide; }

// The standard substring with the standard message; checked here so that the text does not
// depend on which C++ library the program runs with.
template <typename S> S cut(const S& s, std::size_t pos, std::size_t count) {
  // A start equal to the size is valid and gives an empty text: with 3 units, pos 3 yields nothing
  // and pos 4 throws.
  if (pos > s.size()) {
    char message[128];
    std::snprintf(message, sizeof message,
                  "basic_string::substr: __pos (which is %zu) > this->size() (which is %zu)", pos,
                  s.size());
    throw std::out_of_range(message);
  }
  return s.substr(pos, count);
}

// Each non-empty half cut from pos with count characters (npos: to the end).
vornaString cutHalves(const vornaString& s, std::size_t pos, std::size_t count) {
  vornaString r;
  // An empty half is skipped because cut would throw on it for every pos above 0. With narrow
  // "abc" and no wide text, pos 2 gives "c".
  if (!s.narrow.empty())
    r.narrow = cut(s.narrow, pos, count);
  if (!s.wide.empty())
    r.wide = cut(s.wide, pos, count);
  return r;
}

// Counts NUL but neither VT nor FF; isBlank has it the other way round, so the two are not
// interchangeable.
template <typename C> bool isPadding(C c) {
  return c == 0 || c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

template <typename C> bool isBlank(C c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Walks back from the end and stops at the first unit that is no padding, so blanks inside the
// text stay.
template <typename S> void dropTrailingPadding(S& s) {
  std::size_t n = s.size();
  while (n > 0 && isPadding(s[n - 1]))
    --n;
  s.resize(n);
}

template <typename C> C lowerAscii(C c) {
  // Compares plain ASCII ranges instead of calling tolower, so no locale is involved and units
  // above 127 pass through unchanged.
  return (c >= 'A' && c <= 'Z') ? static_cast<C>(c - 'A' + 'a') : c;
}

template <typename C> C upperAscii(C c) {
  return (c >= 'a' && c <= 'z') ? static_cast<C>(c - 'a' + 'A') : c;
}

template <typename S, typename F> S mapUnits(S s, F f) {
  for (auto& c : s)
    c = f(c);
  return s;
}

// find must not be empty: it would match at scan without moving it on, and the loop would never
// end.
template <typename S> S replaceAll(const S& s, const S& find, const S& with) {
  S out;
  std::size_t scan = 0;
  while (scan < s.size()) {
    const std::size_t at = s.find(find, scan);
    if (at == S::npos) {
      out.append(s, scan, S::npos);
      break;
    }
    out.append(s, scan, at - scan);
    out.append(with);
    // Continues behind the match in the source, so inserted text is never searched again. "aaa"
    // with "aa" replaced by "b" gives "ba": the match at 0 moves scan to 2, and the last "a" is
    // copied as the tail.
    scan = at + find.size();
  }
  return out;
}

// The text up to its first NUL, as a C string would read it.
template <typename S> S untilNul(const S& s) {
  const std::size_t nul = s.find(typename S::value_type(0));
  return nul == S::npos ? s : s.substr(0, nul);
}

} // namespace

int vornaString::findc(const char& c) const { return position(narrow.find(c)); }

int vornaString::findc(const std::string& text) const { return position(narrow.find(text)); }

int vornaString::findw(const char16_t& c) const { return position(wide.find(c)); }

// Searches for a text rather than one unit, since a character above U+FFFF takes two units; the
// result is then the position of the first of them.
int vornaString::findw(const wchar_t& c) const { return findw(std::wstring(1, c)); }

int vornaString::findw(const std::u16string& text) const { return position(wide.find(text)); }

int vornaString::findw(const std::wstring& text) const { return findw(toUtf16(text)); }

int vornaString::find_last_of_c(const char& c) const { return position(narrow.rfind(c)); }

int vornaString::find_last_of_w(const char16_t& c) const { return position(wide.rfind(c)); }

// A match in one half is enough. The halves are not compared with each other.
bool vornaString::contains(vornaString other) const {
  bool found = false;
  if (!narrow.empty() && narrow.find(untilNul(other.narrow)) != std::string::npos)
    found = true;
  if (!wide.empty() && !other.wide.empty() &&
      wide.find(untilNul(other.wide)) != std::u16string::npos)
    found = true;
  return found;
}

vornaString vornaString::substr(int pos, int len) const {
  // A negative len turns into a huge count, which the standard substr limits to the rest of the
  // text. A negative pos turns into a huge start and throws for a non-empty half.
  return cutHalves(*this, static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
}

vornaString vornaString::left(int n) const {
  return cutHalves(*this, 0, static_cast<std::size_t>(n));
}

vornaString vornaString::mid(int pos) const {
  return cutHalves(*this, static_cast<std::size_t>(pos), std::string::npos);
}

vornaString vornaString::right(int n) const {
  // Each half measures from its own end; n beyond a half's length wraps the start past the end,
  // which is the out-of-range error.
  const auto count = static_cast<std::size_t>(n);
  vornaString r;
  if (!narrow.empty())
    r.narrow = cut(narrow, narrow.size() - count, count);
  if (!wide.empty())
    r.wide = cut(wide, wide.size() - count, count);
  return r;
}

// The wide half is copied over untrimmed.
vornaString vornaString::trimmed() const {
  vornaString r(*this);
  std::size_t end = r.narrow.size();
  while (end > 0 && isBlank(r.narrow[end - 1]))
    --end;
  std::size_t start = 0;
  // Bounded by end, so a text of blanks alone ends with start == end and becomes empty.
  while (start < end && isBlank(r.narrow[start]))
    ++start;
  r.narrow = r.narrow.substr(start, end - start);
  return r;
}

vornaString vornaString::deblankc() const {
  vornaString r(*this);
  dropTrailingPadding(r.narrow);
  return r;
}

vornaString vornaString::deblankw() const {
  vornaString r(*this);
  dropTrailingPadding(r.wide);
  return r;
}

vornaString vornaString::toLower() const {
  vornaString r;
  r.narrow = mapUnits(narrow, lowerAscii<char>);
  r.wide = mapUnits(wide, lowerAscii<char16_t>);
  return r;
}

vornaString vornaString::toUpper() const {
  vornaString r;
  r.narrow = mapUnits(narrow, upperAscii<char>);
  r.wide = mapUnits(wide, upperAscii<char16_t>);
  return r;
}

vornaString vornaString::replace(vornaString find, vornaString with) const {
  vornaString r;
  // Also keeps an empty find away from replaceAll, which needs at least one unit to advance.
  if (!narrow.empty() && !find.narrow.empty())
    r.narrow = replaceAll(narrow, find.narrow, with.narrow);
  if (!wide.empty() && !find.wide.empty())
    r.wide = replaceAll(wide, find.wide, with.wide);
  return r;
}

std::string vornaToLower(std::string s) { return mapUnits(std::move(s), lowerAscii<char>); }

std::string vornaToUpper(std::string s) { return mapUnits(std::move(s), upperAscii<char>); }

// path is a copy, so directory may point to the very object passed as path. For narrow
// "C:\data\run1.dat", last is 7 and length 16: the directory is "C:\data\" and the name is the 8
// characters from 8 on.
vornaString SepFilePath(vornaString* directory, vornaString path) {
  int last;
  int length;
  if (!path.narrow.empty()) {
    // One backslash anywhere makes it the only separator: "a\b/c" splits into "a\" and "b/c".
    const char sep = path.narrow.find('\\') != std::string::npos ? '\\' : '/';
    last = path.find_last_of_c(sep);
    length = static_cast<int>(path.narrow.size());
  } else {
    const char16_t sep = path.wide.find(u'\\') != std::u16string::npos ? u'\\' : u'/';
    last = path.find_last_of_w(sep);
    length = static_cast<int>(path.wide.size());
  }
  *directory = path.left(last + 1);
  // The same numbers cut both halves, though they were measured on one.
  return path.substr(last + 1, length - last - 1);
}

// A null text throws std::logic_error in the vornaString constructor.
vornaString operator+(const vornaString& s, const char* text) {
  vornaString r(s);
  r.narrow.append(vornaString(text).narrow);
  return r;
}

vornaString operator+(const char* text, const vornaString& s) {
  vornaString r(text);
  r.narrow.append(s.narrow);
  // r was built from narrow text alone, so its wide half is empty until s supplies one.
  r.wide = s.wide;
  return r;
}

} // namespace vornaIo
