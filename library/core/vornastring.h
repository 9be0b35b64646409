#pragma once
// The library's text value: two independent halves, an 8-bit `narrow` text and a 16-bit
// `wide` text (UTF-16 code units). Each constructor fills one half; nothing keeps the halves in
// step except c2w/w2c. toQString prefers the wide half, number parsing the narrow half.

#include "vorna_export.h"

#include <QtCore/QString>

#include <sstream>
#include <string>
#include <vector>

namespace vornaIo {

class VORNA_EXPORT vornaString {
public:
  std::string narrow;
  std::u16string wide;

  // Significant digits of floating-point texts. One setting per thread, so the worker
  // threads' writers cannot change each other's output; a writer that changes it restores it.
  static thread_local int fpPrec;

  // Conversion streams, one set per thread (number conversions run on several threads at once).
  static thread_local std::ostringstream cspHelpStream;
  static thread_local std::wostringstream cspHelpWStream;
  static thread_local std::istringstream cspHelpIStream;
  static thread_local std::wistringstream cspHelpIWStream;

  vornaString() = default;
  vornaString(const std::string& s);
  vornaString(std::string&& s) noexcept;
  vornaString(const char* text);
  // Exactly `length` bytes, NUL bytes included.
  vornaString(const char* bytes, int length);
  vornaString(const std::vector<unsigned char>& bytes);
  // UTF-8 encoding of q.
  vornaString(const QString& q);
  // Wide text from the platform's 32-bit wchar_t: units above U+FFFF become surrogate pairs.
  vornaString(const std::wstring& w);
  vornaString(const wchar_t* text);
  vornaString(const std::u16string& w);
  vornaString(const char16_t* text);

  vornaString(const vornaString&) = default;
  vornaString(vornaString&&) noexcept = default;
  vornaString& operator=(const vornaString&) = default;
  vornaString& operator=(vornaString&&) noexcept = default;
  ~vornaString() = default;

  static vornaString fromAscii(const char* bytes, unsigned long long n);
  static vornaString fromAscii(const wchar_t* units, unsigned long long n);

  // Copy whose wide half is rebuilt from the narrow half: each byte read as signed and widened
  // (0x80..0xFF become 0xFF80..0xFFFF).
  vornaString c2w() const;
  // Copy whose narrow half is rebuilt from the low 8 bits of the wide half, unless only the
  // narrow half holds text.
  vornaString w2c() const;
  // The wide half when it holds text, else the narrow half: as UTF-8 where it is valid UTF-8,
  // else as Latin-1 (each byte one character).
  QString toQString() const;

  vornaString operator+(const vornaString& other) const;
  void append(const vornaString& other);

  // Number texts. Floating values use %g with fpPrec significant digits, always in the classic
  // locale.
  static vornaString fromNum(const double& v);
  static vornaString fromNum(const float& v);
  static vornaString fromNum(const long& v);
  static vornaString fromNum(const unsigned long& v);
  static vornaString fromNum(const int& v);
  static vornaString fromNum(const unsigned int& v);
  static vornaString fromNum(const short& v);
  static vornaString fromNum(const unsigned short& v);
  static vornaString fromNumW(const double& v);
  static vornaString fromNumW(const float& v);
  static vornaString fromNumW(const long& v);
  static vornaString fromNumW(const unsigned long& v);
  static vornaString fromNumW(const int& v);
  static vornaString fromNumW(const unsigned int& v);
  static vornaString fromNumW(const short& v);
  static vornaString fromNumW(const unsigned short& v);
  static vornaString getHex(unsigned int v);
  static vornaString getHex(unsigned short v);
  static vornaString getHexW(unsigned int v);
  static vornaString getHexW(unsigned short v);

  // Numbers held by the text. toDouble and toBool read the narrow half if it holds text, else
  // the wide half; toFloat, toLong, toInt and toShort parse both halves and keep the wide
  // half's result when that parse yields one. `long` values are 32-bit.
  double toDouble() const;
  float toFloat() const;
  long toLong() const;
  int toInt() const;
  short toShort() const;
  bool toBool() const;
  unsigned int toUInt() const;
  unsigned long toULong() const;
  unsigned short toUShort() const;

  // Search. Positions are 0-based; -1 means not found. The c forms search the narrow half,
  // the w forms the wide half (wchar_t arguments are converted to UTF-16 first).
  int findc(const char& c) const;
  int findc(const std::string& text) const;
  int findw(const char16_t& c) const;
  int findw(const wchar_t& c) const;
  int findw(const std::u16string& text) const;
  int findw(const std::wstring& text) const;
  int find_last_of_c(const char& c) const;
  int find_last_of_w(const char16_t& c) const;
  // Each non-empty half of the receiver is searched for other's half up to its first NUL; an
  // empty narrow text is found in a non-empty narrow half, an empty wide text is not looked for.
  bool contains(vornaString other) const;

  // Cutting: each non-empty half is cut on its own; an empty half stays empty. A start beyond
  // the end of a non-empty half throws std::out_of_range; a negative count means "to the end".
  vornaString substr(int pos, int len) const;
  vornaString left(int n) const;
  vornaString mid(int pos) const;
  vornaString right(int n) const;
  // Narrow half without leading and trailing blanks (tab, LF, VT, FF, CR, space).
  vornaString trimmed() const;
  // Narrow (c) or wide (w) half without trailing NUL, tab, LF, CR and space: the padding of
  // fixed-width header fields.
  vornaString deblankc() const;
  vornaString deblankw() const;

  // ASCII letters only, in both halves; every other byte or unit is kept.
  vornaString toLower() const;
  vornaString toUpper() const;

  // Every non-overlapping occurrence of find, left to right, replaced by with, per half. A half
  // is empty in the result when the receiver's or find's half is empty.
  vornaString replace(vornaString find, vornaString with) const;
};

VORNA_EXPORT std::string vornaToLower(std::string s);
VORNA_EXPORT std::string vornaToUpper(std::string s);

// Returns the file name of path and stores the directory, trailing separator included, into
// *directory. The narrow half decides where to cut (the wide half if the narrow one is empty);
// the separator is the backslash if that half holds one, else the slash.
VORNA_EXPORT vornaString SepFilePath(vornaString* directory, vornaString path);

// The NUL-terminated text joins the narrow half; the wide half is kept.
VORNA_EXPORT vornaString operator+(const vornaString& s, const char* text);
VORNA_EXPORT vornaString operator+(const char* text, const vornaString& s);

} // namespace vornaIo
