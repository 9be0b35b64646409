// Typed reads and writes of the file object. Binary values keep their byte-by-byte meaning (the
// i-th byte in the file is the i-th least significant, or the i-th most significant while
// swapBytes is set) but move through the stream buffer in blocks: recording readers take every
// sample through here.
#include "core/vornafile.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <limits>
#include <type_traits>

namespace vornaIo {

namespace {

// Only the whole-vector paths depend on this, through reversed(). The single-value paths place
// each byte by shifting, so they give the same file bytes on any host.
constexpr bool hostLittle = std::endian::native == std::endian::little;
// Staging buffer for values that are not copied to and from memory as they are (bytes).
constexpr std::size_t chunkBytes = 16384;

// The bits travel through an unsigned integer by memcpy, so a float or double is reordered as a
// bit pattern and never converted as a number. The 16-bit value 0x1234 becomes 0x3412, and a
// second call restores it.
template <class T> T byteSwapped(T v) {
  static_assert(std::is_trivially_copyable_v<T>);
  if constexpr (sizeof(T) == 1) {
    return v;
  } else if constexpr (sizeof(T) == 2) {
    std::uint16_t u;
    std::memcpy(&u, &v, 2);
    u = __builtin_bswap16(u);
    std::memcpy(&v, &u, 2);
    return v;
  } else if constexpr (sizeof(T) == 4) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    u = __builtin_bswap32(u);
    std::memcpy(&v, &u, 4);
    return v;
  } else {
    // A type of any other width stops the build here instead of being half reversed.
    static_assert(sizeof(T) == 8);
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    u = __builtin_bswap64(u);
    std::memcpy(&v, &u, 8);
    return v;
  }
}

// Gives float and double an unsigned integer of the same width, since shifts and masks need one.
// There is no general definition, so a width other than 2, 4 or 8 does not compile; one-byte
// values go through readSmall and writeSmall instead.
template <std::size_t n> struct UIntOfSizeT;
template <> struct UIntOfSizeT<2> { using type = uint16_t; };
template <> struct UIntOfSizeT<4> { using type = uint32_t; };
template <> struct UIntOfSizeT<8> { using type = uint64_t; };
template <std::size_t n> using UIntOfSize = typename UIntOfSizeT<n>::type;

// Bit position of the i-th file byte of an n-byte value: little-endian files put the least
// significant byte first.
constexpr std::size_t shiftOf(std::size_t i, std::size_t n, bool little) {
  // For a 4-byte value, file byte 0 lands at bit 0 in little-endian order and at bit 24 in
  // big-endian order; byte 3 is the reverse. i must be below n, or the subtraction wraps.
  return 8 * (little ? i : n - 1 - i);
}

// A `long` is a 32-bit value in file layouts.
bool fitsLong(long v) {
  // Both limits are included: 2147483647 fits and 2147483648 does not.
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

bool fitsULong(unsigned long v) { return v <= std::numeric_limits<uint32_t>::max(); }

// The 8-byte file form of a 32-bit long: value bytes then 4 zero bytes, or the zero bytes first
// and the value most significant byte first while swapping.
void encodeLong(uint32_t bits, bool swap, char* out) {
  // One pass fills both halves. The value 0x01020304 gives 04 03 02 01 00 00 00 00, or 00 00 00 00
  // 01 02 03 04 while swapping. The padding is zero for negative values too: -1 is FF FF FF FF 00
  // 00 00 00, so the sign has to be restored by the reader from the 4 value bytes.
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<char>((bits >> (8 * i)) & 0xFF);
    if (swap) {
      out[i] = 0;
      out[7 - i] = byte;
    } else {
      out[i] = byte;
      out[4 + i] = 0;
    }
  }
}

// Places the value bytes of an 8-byte long form that arrived (`got` of 8) into `bits`.
uint32_t decodeLong(const char* raw, std::size_t got, bool swap, uint32_t bits) {
  // The caller passes the old value in `bits`, and only bytes that arrived replace their part of
  // it. The four padding bytes are passed over without a check.
  for (std::size_t i = 0; i < got; ++i) {
    int significance;
    if (swap) {
      if (i < 4)
        continue;
      // While swapping, bytes 4 to 7 carry significance 3 down to 0. With 6 bytes arrived, the top
      // two bytes of the value are new and the low two stay old.
      significance = 7 - static_cast<int>(i);
    } else {
      if (i >= 4)
        break;
      significance = static_cast<int>(i);
    }
    const uint32_t mask = 0xFFu << (8 * significance);
    bits = (bits & ~mask) |
           (static_cast<uint32_t>(static_cast<unsigned char>(raw[i])) << (8 * significance));
  }
  return bits;
}

} // namespace

// Being nested, these static helpers reach the file object's private stream and textMode, while
// the header needs only a forward declaration. The operators below choose between the text and
// binary helpers here; every path ends in the one stream or its buffer.
struct vornaFile::typed {
  // Whether file order differs from the order in memory.
  static bool reversed(const vornaFile& f) { return (f.swapBytes != 0) == hostLittle; }

  // Up to n (a few) bytes through the stream buffer's inline path.
  static std::size_t readSmall(vornaFile& f, char* dst, std::size_t n) {
    // Working on the buffer directly bypasses the stream's own checks, so the state test before
    // the loop and the flags set on a short read have to be made by hand.
    std::fstream& s = f.fileStream;
    if (s.flags() & std::ios_base::skipws)
      return f.readRaw(dst, n);
    // good() is false at end-of-file as well, so a read after the end adds the fail flag and
    // delivers nothing.
    if (!s.good()) {
      s.setstate(std::ios_base::failbit);
      return 0;
    }
    std::streambuf* buf = s.rdbuf();
    for (std::size_t i = 0; i < n; ++i) {
      // The result stays an int until it has been compared with eof: the data byte 0xFF comes back
      // as 255 and is not mistaken for the end. Narrowing first would lose that difference.
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        // Both flags are set even if some bytes arrived; the returned count tells the caller how
        // many positions of dst are filled.
        s.setstate(std::ios_base::eofbit | std::ios_base::failbit);
        return i;
      }
      dst[i] = static_cast<char>(c);
    }
    return n;
  }

  // The write counterpart of readSmall. It returns nothing, so the outcome shows only in the
  // stream flags, and bytes accepted before a failure are not taken back.
  static void writeSmall(vornaFile& f, const char* src, std::size_t n) {
    std::fstream& s = f.fileStream;
    if (!s.good()) {
      s.setstate(std::ios_base::failbit);
      return;
    }
    std::streambuf* buf = s.rdbuf();
    for (std::size_t i = 0; i < n; ++i) {
      if (buf->sputc(src[i]) == std::char_traits<char>::eof()) {
        s.setstate(std::ios_base::badbit);
        return;
      }
    }
  }

  // One binary value; where no byte arrived the value keeps its old byte. The bytes are
  // gathered in a register by significance rather than in a byte array, which would cost a
  // store-forwarding stall per value.
  template <class T> static void readBinary(vornaFile& f, T& v) {
    // The width comes from the type, so this must not be used for `long`, whose file form differs
    // from its memory form; readLongBinary and readULongBinary handle that.
    constexpr std::size_t n = sizeof(T);
    using U = UIntOfSize<n>;
    std::fstream& s = f.fileStream;
    const bool little = f.swapBytes == 0;
    U bits = 0;
    std::size_t got = 0;
    // The direct path needs whitespace skipping off and a healthy stream. Otherwise readSmall
    // takes over, which either skips whitespace byte by byte or sets the fail flag and returns 0.
    if (!(s.flags() & std::ios_base::skipws) && s.good()) {
      std::streambuf* buf = s.rdbuf();
      for (; got < n; ++got) {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
          s.setstate(std::ios_base::eofbit | std::ios_base::failbit);
          break;
        }
        // For a 2-byte value, file bytes 34 12 build 0x1234 in little-endian order and 0x3412 in
        // big-endian order. The cast through unsigned char keeps bytes of 0x80 and above from
        // spreading sign bits over the others.
        bits |= static_cast<U>(static_cast<unsigned char>(c)) << shiftOf(got, n, little);
      }
    } else {
      char raw[n];
      got = readSmall(f, raw, n);
      for (std::size_t i = 0; i < got; ++i)
        bits |= static_cast<U>(static_cast<unsigned char>(raw[i])) << shiftOf(i, n, little);
    }
    // The mask covers just the bytes that arrived. With an old 4-byte value 0xAABBCCDD and
    // little-endian bytes 11 22 before the end, the mask is 0x0000FFFF and the result 0xAABB2211.
    if (got < n) {
      U mask = 0;
      for (std::size_t i = 0; i < got; ++i)
        mask |= static_cast<U>(0xFF) << shiftOf(i, n, little);
      U old;
      std::memcpy(&old, &v, n);
      bits = (old & static_cast<U>(~mask)) | bits;
    }
    std::memcpy(&v, &bits, n);
  }

  // Emits bytes by significance, so host order plays no part: 0x1234 is written as 34 12, or as 12
  // 34 while swapping. A failure midway can leave the first bytes of the value in the file.
  template <class T> static void writeBinary(vornaFile& f, const T& v) {
    constexpr std::size_t n = sizeof(T);
    using U = UIntOfSize<n>;
    std::fstream& s = f.fileStream;
    if (!s.good()) {
      s.setstate(std::ios_base::failbit);
      return;
    }
    U bits;
    std::memcpy(&bits, &v, n);
    const bool little = f.swapBytes == 0;
    std::streambuf* buf = s.rdbuf();
    for (std::size_t i = 0; i < n; ++i) {
      const auto byte = static_cast<char>((bits >> shiftOf(i, n, little)) & 0xFF);
      if (buf->sputc(byte) == std::char_traits<char>::eof()) {
        s.setstate(std::ios_base::badbit);
        return;
      }
    }
  }

  // Text forms.
  template <class T> static void readText(vornaFile& f, T& v) { f.fileStream >> v; }

  // Goes through writeRaw and not through formatted output, so stream width, fill and locale have
  // no effect on numbers.
  static void writeText(vornaFile& f, const char* first, const char* last) {
    f.writeRaw(first, static_cast<std::size_t>(last - first));
  }

  // Returns the end of the text, with no terminator. The error code of to_chars is not looked at,
  // so the buffer must be large enough for every value. Nine and seventeen significant digits let
  // float and double be read back to the same value: 0.1 as a double becomes 0.10000000000000001,
  // while 1.0 is just 1.
  template <class T> static char* formatNumber(char* first, char* last, const T& v) {
    if constexpr (std::is_same_v<T, float>)
      return std::to_chars(first, last, v, std::chars_format::general, 9).ptr;
    else if constexpr (std::is_same_v<T, double>)
      return std::to_chars(first, last, v, std::chars_format::general, 17).ptr;
    else if constexpr (std::is_same_v<T, bool>)
      return std::to_chars(first, last, v ? 1 : 0).ptr;
    else
      return std::to_chars(first, last, v).ptr;
  }

  template <class T> static void writeNumberText(vornaFile& f, const T& v) {
    // The longest texts here are about 24 characters, a negative double with 17 digits and a
    // three-digit exponent such as e-308, so 40 leaves room. Recheck this if the precision is
    // raised.
    char text[40];
    writeText(f, text, formatNumber(text, text + sizeof text, v));
  }

  // The form the last open chose.
  template <class T> static void readNumber(vornaFile& f, T& v) {
    if (f.textMode)
      readText(f, v);
    else
      readBinary(f, v);
  }

  template <class T> static void writeNumber(vornaFile& f, const T& v) {
    if (f.textMode)
      writeNumberText(f, v);
    else
      writeBinary(f, v);
  }

  // The 32-bit meaning of a `long` extracted as a 64-bit one: too large or too small is a
  // failed extraction clamped to the limit, as a 32-bit extraction gives.
  static void readLongText(vornaFile& f, long& v) {
    std::fstream& s = f.fileStream;
    // The stream extracts at the platform's width of long, so a number such as 3000000000 may
    // succeed here and is only then judged against 32 bits. Text that is no number stores 0 and
    // sets the fail flag, which the next test lets through unchanged.
    s >> v;
    if (fitsLong(v))
      return;
    // An overflowing extraction stores LONG_MAX or LONG_MIN. A failed stream with any other value
    // outside 32 bits therefore holds what the caller had before.
    if (s.fail() && v != LONG_MAX && v != LONG_MIN)
      return; // extraction never took place; the old value stays
    // 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648. The fail flag must be set
    // by hand, as the wider extraction may have succeeded.
    v = v < 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    s.setstate(std::ios_base::failbit);
  }

  static void readULongText(vornaFile& f, unsigned long& v) {
    std::fstream& s = f.fileStream;
    s >> v;
    if (fitsULong(v))
      return;
    // ULONG_MAX after a failure means overflow and goes on to be clamped; any other large value is
    // the caller's old one.
    if (s.fail() && v != ULONG_MAX)
      return;
    // The fail test separates "-1", which succeeds and yields ULONG_MAX, from an overflow that
    // yields the same number. With a 64-bit long, "-5" gives 2^64 - 5, the difference is 4, and
    // masking leaves 4294967291.
    if (!s.fail() && ULONG_MAX - v < std::numeric_limits<uint32_t>::max()) {
      // "-n" with n < 2^32 wraps modulo 2^32 in a 32-bit extraction.
      v &= 0xFFFFFFFFul;
      return;
    }
    // Here 5000000000 ends as 4294967295 with the fail flag set.
    v = std::numeric_limits<uint32_t>::max();
    s.setstate(std::ios_base::failbit);
  }

  static void readLongBinary(vornaFile& f, long& v) {
    char raw[8];
    const std::size_t got = readSmall(f, raw, 8);
    const uint32_t bits = decodeLong(raw, got, f.swapBytes != 0, static_cast<uint32_t>(v));
    // The cast through int32_t restores the sign that the zero padding does not carry: value bytes
    // FF FF FF FF give -1.
    v = static_cast<int32_t>(bits);
  }

  static void readULongBinary(vornaFile& f, unsigned long& v) {
    char raw[8];
    const std::size_t got = readSmall(f, raw, 8);
    // No signed step here, so the same bytes FF FF FF FF give 4294967295.
    v = decodeLong(raw, got, f.swapBytes != 0, static_cast<uint32_t>(v));
  }

  // Whole vectors of plain binary values: straight into the elements, then reordered.
  template <class T> static void readBinaryVector(vornaFile& f, std::vector<T>& v) {
    const std::size_t got = f.readRaw(reinterpret_cast<char*>(v.data()), v.size() * sizeof(T));
    if (reversed(f)) {
      // Elements past the end still hold the caller's values in memory order, so reordering must
      // stop at those that arrived completely. An int vector that receives 8 bytes has 2 elements
      // reordered.
      const std::size_t whole = got / sizeof(T);
      for (std::size_t i = 0; i < whole; ++i)
        v[i] = byteSwapped(v[i]);
    }
  }

  template <class T> static void writeBinaryVector(vornaFile& f, const std::vector<T>& v) {
    // When the orders agree, the vector's memory already is the file form and goes out in one call
    // without a copy.
    if (!reversed(f)) {
      f.writeRaw(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
      return;
    }
    // The source is const, so swapped values are staged in a local block: 4096 ints or 2048
    // doubles at a time. 10000 ints go out as 4096, 4096 and 1808.
    constexpr std::size_t perChunk = chunkBytes / sizeof(T);
    T staged[perChunk];
    for (std::size_t start = 0; start < v.size(); start += perChunk) {
      const std::size_t count = std::min(perChunk, v.size() - start);
      for (std::size_t i = 0; i < count; ++i)
        staged[i] = byteSwapped(v[start + i]);
      // writeRaw has already set the stream flag, so stopping is enough; chunks written earlier
      // stay in the file.
      if (!f.writeRaw(reinterpret_cast<const char*>(staged), count * sizeof(T)))
        return;
    }
  }

  // The loop does not stop on failure, as extraction from a failed stream does nothing and the
  // remaining elements keep their values.
  template <class T> static void readTextVector(vornaFile& f, std::vector<T>& v) {
    for (T& x : v)
      readText(f, x);
  }

  template <class T> static void writeTextVector(vornaFile& f, const std::vector<T>& v) {
    std::string text;
    // Only a first guess at the size; the string grows if the numbers are longer. Collecting the
    // text first means one call to writeRaw for the whole vector. Values 1, 2, 3 come out as 123,
    // so callers who want to read them back must write separators themselves.
    text.reserve(v.size() * 8);
    char number[40];
    for (const T& x : v)
      text.append(number, formatNumber(number, number + sizeof number, x));
    f.writeRaw(text.data(), text.size());
  }

  // The pointer is dereferenced at once and must not be null. The vector's size decides how much
  // is read, so it has to be set beforehand.
  template <class T> static vornaFile& readVector(vornaFile& f, std::vector<T>* v) {
    if (f.textMode)
      readTextVector(f, *v);
    else
      readBinaryVector(f, *v);
    return f;
  }

  template <class T> static vornaFile& writeVector(vornaFile& f, const std::vector<T>& v) {
    if (f.textMode)
      writeTextVector(f, v);
    else
      writeBinaryVector(f, v);
    return f;
  }
};

vornaFile& vornaFile::operator>>(char& v) {
  // Read into a local, so that v keeps its old value when nothing arrives.
  char c;
  if (typed::readSmall(*this, &c, 1) == 1)
    v = c;
  return *this;
}

vornaFile& vornaFile::operator>>(unsigned char& v) {
  char c;
  if (typed::readSmall(*this, &c, 1) == 1)
    v = static_cast<unsigned char>(c);
  return *this;
}

// No text form: two bytes in either form.
vornaFile& vornaFile::operator>>(short& v) {
  typed::readBinary(*this, v);
  return *this;
}

vornaFile& vornaFile::operator>>(unsigned short& v) {
  typed::readBinary(*this, v);
  return *this;
}

vornaFile& vornaFile::operator>>(int& v) {
  typed::readNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator>>(unsigned int& v) {
  typed::readNumber(*this, v);
  return *this;
}

// `long` bypasses readNumber because its 8-byte file form with padding is neither a plain 4-byte
// nor a plain 8-byte value.
vornaFile& vornaFile::operator>>(long& v) {
  if (textMode)
    typed::readLongText(*this, v);
  else
    typed::readLongBinary(*this, v);
  return *this;
}

vornaFile& vornaFile::operator>>(unsigned long& v) {
  if (textMode)
    typed::readULongText(*this, v);
  else
    typed::readULongBinary(*this, v);
  return *this;
}

// Text form accepts the numbers 0 and 1; another number such as 2 gives true and sets the fail
// flag. Binary form takes any non-zero byte as true without a failure.
vornaFile& vornaFile::operator>>(bool& v) {
  if (textMode) {
    typed::readText(*this, v);
  } else {
    char c;
    if (typed::readSmall(*this, &c, 1) == 1)
      v = c != 0;
  }
  return *this;
}

vornaFile& vornaFile::operator>>(float& v) {
  typed::readNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator>>(double& v) {
  typed::readNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const char& v) {
  typed::writeSmall(*this, &v, 1);
  return *this;
}

vornaFile& vornaFile::operator<<(const unsigned char& v) {
  const auto c = static_cast<char>(v);
  typed::writeSmall(*this, &c, 1);
  return *this;
}

vornaFile& vornaFile::operator<<(const short& v) {
  typed::writeNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const unsigned short& v) {
  typed::writeNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const int& v) {
  typed::writeNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const unsigned int& v) {
  typed::writeNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const long& v) {
  // Tested before either form is chosen, so a value out of range puts no byte into the file.
  if (!fitsLong(v)) {
    fileStream.setstate(std::ios_base::failbit);
  } else if (textMode) {
    typed::writeNumberText(*this, v);
  } else {
    char out[8];
    // The conversion to uint32_t keeps the two's complement bits: -2 becomes 0xFFFFFFFE and is
    // stored as FE FF FF FF 00 00 00 00.
    encodeLong(static_cast<uint32_t>(v), swapBytes != 0, out);
    typed::writeSmall(*this, out, 8);
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const unsigned long& v) {
  if (!fitsULong(v)) {
    fileStream.setstate(std::ios_base::failbit);
  } else if (textMode) {
    typed::writeNumberText(*this, v);
  } else {
    char out[8];
    encodeLong(static_cast<uint32_t>(v), swapBytes != 0, out);
    typed::writeSmall(*this, out, 8);
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const bool& v) {
  if (textMode) {
    const char* text = v ? "1" : "0";
    typed::writeText(*this, text, text + 1);
  } else {
    const char c = v ? 1 : 0;
    typed::writeSmall(*this, &c, 1);
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const float& v) {
  typed::writeNumber(*this, v);
  return *this;
}

vornaFile& vornaFile::operator<<(const double& v) {
  typed::writeNumber(*this, v);
  return *this;
}

// Characters are bytes in both forms; text-form reading skips whitespace through readRaw.
vornaFile& vornaFile::operator>>(std::vector<char>* v) {
  readRaw(v->data(), v->size());
  return *this;
}

vornaFile& vornaFile::operator>>(std::vector<unsigned char>* v) {
  readRaw(reinterpret_cast<char*>(v->data()), v->size());
  return *this;
}

vornaFile& vornaFile::operator>>(std::vector<short>* v) { return typed::readVector(*this, v); }

vornaFile& vornaFile::operator>>(std::vector<unsigned short>* v) {
  return typed::readVector(*this, v);
}

vornaFile& vornaFile::operator>>(std::vector<int>* v) { return typed::readVector(*this, v); }

vornaFile& vornaFile::operator>>(std::vector<unsigned int>* v) {
  return typed::readVector(*this, v);
}

vornaFile& vornaFile::operator>>(std::vector<float>* v) { return typed::readVector(*this, v); }

vornaFile& vornaFile::operator>>(std::vector<double>* v) { return typed::readVector(*this, v); }

vornaFile& vornaFile::operator>>(std::vector<long>* v) {
  if (textMode) {
    for (long& x : *v)
      typed::readLongText(*this, x);
    return *this;
  }
  // Reading straight into the elements would take the padding as part of the value, so each 8-byte
  // group is decoded from a local block, 2048 elements at a time.
  const bool swap = swapBytes != 0;
  char raw[chunkBytes];
  constexpr std::size_t perChunk = chunkBytes / 8;
  for (std::size_t start = 0; start < v->size(); start += perChunk) {
    const std::size_t count = std::min(perChunk, v->size() - start);
    const std::size_t got = readRaw(raw, count * 8);
    // The condition admits a last group that arrived in part. With 20 bytes, i runs to 2 and that
    // group has 4 bytes: the complete value in little-endian order, but only padding while
    // swapping, so the element then keeps its old low 32 bits.
    for (std::size_t i = 0; i * 8 < got; ++i) {
      long& x = (*v)[start + i];
      const std::size_t part = std::min<std::size_t>(8, got - i * 8);
      x = static_cast<int32_t>(decodeLong(raw + i * 8, part, swap, static_cast<uint32_t>(x)));
    }
    if (got < count * 8)
      break;
  }
  return *this;
}

vornaFile& vornaFile::operator>>(std::vector<bool>* v) {
  if (textMode) {
    for (std::size_t i = 0; i < v->size(); ++i) {
      // vector<bool> packs its elements and offers no bool& to extract into. Starting from the old
      // element means that it is stored back unchanged when the stream has already failed.
      bool b = (*v)[i];
      fileStream >> b;
      (*v)[i] = b;
    }
    return *this;
  }
  char raw[chunkBytes];
  for (std::size_t start = 0; start < v->size(); start += chunkBytes) {
    const std::size_t count = std::min(chunkBytes, v->size() - start);
    const std::size_t got = readRaw(raw, count);
    for (std::size_t i = 0; i < got; ++i)
      (*v)[start + i] = raw[i] != 0;
    if (got < count)
      break;
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const std::vector<char>& v) {
  writeRaw(v.data(), v.size());
  return *this;
}

vornaFile& vornaFile::operator<<(const std::vector<unsigned char>& v) {
  writeRaw(reinterpret_cast<const char*>(v.data()), v.size());
  return *this;
}

vornaFile& vornaFile::operator<<(const std::vector<short>& v) {
  return typed::writeVector(*this, v);
}

vornaFile& vornaFile::operator<<(const std::vector<unsigned short>& v) {
  return typed::writeVector(*this, v);
}

vornaFile& vornaFile::operator<<(const std::vector<int>& v) { return typed::writeVector(*this, v); }

vornaFile& vornaFile::operator<<(const std::vector<unsigned int>& v) {
  return typed::writeVector(*this, v);
}

vornaFile& vornaFile::operator<<(const std::vector<float>& v) {
  return typed::writeVector(*this, v);
}

vornaFile& vornaFile::operator<<(const std::vector<double>& v) {
  return typed::writeVector(*this, v);
}

// The same 8-byte form per element as the single-value write, so the vector read gives back
// what was written. A vector holding a value that does not fit 32 bits is not written at all.
vornaFile& vornaFile::operator<<(const std::vector<long>& v) {
  for (const long x : v) {
    if (!fitsLong(x)) {
      fileStream.setstate(std::ios_base::failbit);
      return *this;
    }
  }
  // The range check is done by now, and in text mode writeVector takes its text branch, so the
  // plain 8-byte memory form is not used for `long`.
  if (textMode)
    return typed::writeVector(*this, v);
  const bool swap = swapBytes != 0;
  char out[chunkBytes];
  constexpr std::size_t perChunk = chunkBytes / 8;
  for (std::size_t start = 0; start < v.size(); start += perChunk) {
    const std::size_t count = std::min(perChunk, v.size() - start);
    for (std::size_t i = 0; i < count; ++i)
      encodeLong(static_cast<uint32_t>(v[start + i]), swap, out + i * 8);
    if (!writeRaw(out, count * 8))
      break;
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const std::vector<bool>& v) {
  char out[chunkBytes];
  // Both forms use one byte per element and differ only in the two byte values, so a single loop
  // serves both.
  const char one = textMode ? '1' : 1;
  const char zero = textMode ? '0' : 0;
  for (std::size_t start = 0; start < v.size(); start += chunkBytes) {
    const std::size_t count = std::min(chunkBytes, v.size() - start);
    for (std::size_t i = 0; i < count; ++i)
      out[i] = v[start + i] ? one : zero;
    if (!writeRaw(out, count))
      break;
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const std::string& s) {
  writeRaw(s.data(), s.size());
  return *this;
}

vornaFile& vornaFile::operator<<(std::string& s) {
  writeRaw(s.data(), s.size());
  return *this;
}

vornaFile& vornaFile::operator<<(const char* s) {
  // The test has to precede strlen, which must not be given a null pointer.
  if (!s)
    fileStream.setstate(std::ios_base::badbit);
  else
    writeRaw(s, std::strlen(s));
  return *this;
}

vornaFile& vornaFile::operator<<(std::u16string& s) {
  const bool swap = swapBytes != 0;
  char out[chunkBytes];
  constexpr std::size_t perChunk = chunkBytes / 2;
  for (std::size_t start = 0; start < s.size(); start += perChunk) {
    const std::size_t count = std::min(perChunk, s.size() - start);
    for (std::size_t i = 0; i < count; ++i) {
      // Works on 16-bit units, not characters: a surrogate pair goes out as two units in string
      // order. The unit 0x0041 is stored as 41 00, or as 00 41 while swapping.
      const auto unit = static_cast<uint16_t>(s[start + i]);
      const auto low = static_cast<char>(unit & 0xFF);
      const auto high = static_cast<char>(unit >> 8);
      out[2 * i] = swap ? high : low;
      out[2 * i + 1] = swap ? low : high;
    }
    if (!writeRaw(out, count * 2))
      break;
  }
  return *this;
}

vornaFile& vornaFile::operator<<(const vornaString& s) {
  // With both halves empty nothing is written and no flag changes, even on a failed stream.
  if (!s.narrow.empty())
    writeRaw(s.narrow.data(), s.narrow.size());
  else if (!s.wide.empty())
    *this << s.w2c().narrow;
  return *this;
}

vornaFile& vornaFile::operator>>(std::string* s) {
  // Extraction stops before the whitespace that ends the word and leaves it in the stream. After a
  // binary open, whitespace at the current position therefore yields an empty string and the fail
  // flag.
  fileStream >> *s;
  return *this;
}

vornaFile& vornaFile::operator>>(std::u16string* s) {
  const bool swap = swapBytes != 0;
  char raw[chunkBytes];
  constexpr std::size_t perChunk = chunkBytes / 2;
  for (std::size_t start = 0; start < s->size(); start += perChunk) {
    const std::size_t count = std::min(perChunk, s->size() - start);
    const std::size_t got = readRaw(raw, count * 2);
    // A single byte left over at the end of the file is dropped: 5 bytes give 2 units, and later
    // units keep what they held.
    for (std::size_t i = 0; i < got / 2; ++i) {
      const auto first = static_cast<unsigned char>(raw[2 * i]);
      const auto second = static_cast<unsigned char>(raw[2 * i + 1]);
      (*s)[start + i] = static_cast<char16_t>(swap ? (first << 8) | second : (second << 8) | first);
    }
    if (got < count * 2)
      break;
  }
  return *this;
}

// These free functions swap unconditionally; neither the host's byte order nor any file's
// swapBytes is consulted.
void vornaEndianSwap(double& v) { v = byteSwapped(v); }

void vornaEndianSwap(float& v) { v = byteSwapped(v); }

void vornaEndianSwap(int& v) { v = byteSwapped(v); }

void vornaEndianSwap(unsigned int& v) { v = byteSwapped(v); }

void vornaEndianSwap(short& v) { v = byteSwapped(v); }

void vornaEndianSwap(unsigned short& v) { v = byteSwapped(v); }

// The 4 bytes of the 32-bit value, not the 8 of the platform's long.
void vornaEndianSwap(long& v) { v = static_cast<int32_t>(byteSwapped(static_cast<uint32_t>(v))); }

// Bits above the low 32 are discarded first and the result is zero-extended: 1 becomes 16777216,
// and 0x80 becomes 2147483648, where the signed overload gives -2147483648.
void vornaEndianSwap(unsigned long& v) { v = byteSwapped(static_cast<uint32_t>(v)); }

} // namespace vornaIo
