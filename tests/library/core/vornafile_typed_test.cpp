// Binary file access: typed values and vectors with and without byte swapping.
#include "core/vornafile.h"

#include "vornafile_test_helpers.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

using namespace vornaFileTest;

namespace {

fs::path scratch(const std::string& name) {
  return vornaTest::scratchFile("vornafile_typed", name);
}

// Takes ints so that bytes above 0x7F can be written without narrowing errors, and keeps zero
// bytes, which a C string literal would end at.
std::string hex(std::initializer_list<int> bytes) {
  std::string s;
  for (const int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

// Writes through a fresh file object in binary (swap 0/1) or text form and returns the bytes.
std::string written(const std::function<void(vornaFile&)>& write, int swap, bool text = false) {
  const fs::path path = scratch("written.bin");
  vornaFile file(vornaString(path.string()));
  // The swap setting is in place before the file is opened and applies to binary form; text output
  // does not depend on it.
  file.swapBytes = swap;
  EXPECT_TRUE(text ? file.openTextFile(out) : file.open(out));
  write(file);
  EXPECT_FALSE(file.fail());
  // Closing flushes the stream, so the bytes read back are complete.
  file.close();
  return vornaTest::readBytes(path);
}

// A file object reading `bytes`, opened in binary (or text) form with the given swap setting.
struct Reader {
  // Members are built in the order they are declared, so path has to stand before file, which is
  // made from it. All readers share this one file name: making a second reader overwrites what the
  // first one reads, so finish with one before making the next.
  fs::path path = scratch("read.bin");
  vornaFile file{vornaString(path.string())};
  // The file object merely holds the path until the constructor body runs, so the bytes can be
  // written before it is opened.
  Reader(const std::string& bytes, int swap, bool text = false) {
    vornaTest::writeBytes(path, bytes);
    file.swapBytes = swap;
    EXPECT_TRUE(text ? file.openTextFile(in) : file.open(in));
  }
};

struct ScalarCase {
  const char* name;
  std::function<void(vornaFile&)> write;
  std::function<bool(vornaFile&)> readsBack; // reads one value, true when it equals the written
  std::string little;                        // bytes with swapBytes 0
  std::string big;                           // bytes with swapBytes 1
};

// Both functions hold their own copy of the value, since they run after this call has returned.
// The comparison is made on bytes, so a floating-point value must come back bit for bit.
template <class T>
ScalarCase scalar(const char* name, T value, std::string little, std::string big) {
  return {name, [value](vornaFile& f) { f << value; },
          [value](vornaFile& f) {
            T got{};
            f >> got;
            return std::memcmp(&got, &value, sizeof(T)) == 0;
          },
          std::move(little), std::move(big)};
}

} // namespace

TEST(vornaFileTyped, ScalarBinaryLayoutInBothByteOrders) {
  // A long takes eight bytes of which four carry the value: first in little-endian form, last in
  // big-endian form, the rest zero. -1 is therefore FF FF FF FF 00 00 00 00, not eight FF, and
  // reading extends the sign again. The values made of space, tab and line-end bytes show that
  // binary reads skip nothing.
  const ScalarCase cases[] = {
      scalar<char>("char", 'A', "A", "A"),
      scalar<char>("char space", ' ', " ", " "),
      scalar<unsigned char>("unsigned char", 0xF0, hex({0xF0}), hex({0xF0})),
      scalar<bool>("bool true", true, hex({1}), hex({1})),
      scalar<bool>("bool false", false, hex({0}), hex({0})),
      scalar<short>("short", 0x1234, hex({0x34, 0x12}), hex({0x12, 0x34})),
      scalar<short>("short negative", -2, hex({0xFE, 0xFF}), hex({0xFF, 0xFE})),
      scalar<unsigned short>("unsigned short", 0xA00D, hex({0x0D, 0xA0}), hex({0xA0, 0x0D})),
      scalar<int>("int", 1, hex({1, 0, 0, 0}), hex({0, 0, 0, 1})),
      scalar<int>("int whitespace bytes", 0x0A200D09, hex({0x09, 0x0D, 0x20, 0x0A}),
                  hex({0x0A, 0x20, 0x0D, 0x09})),
      scalar<unsigned int>("unsigned int", 0xDEADBEEFu, hex({0xEF, 0xBE, 0xAD, 0xDE}),
                           hex({0xDE, 0xAD, 0xBE, 0xEF})),
      scalar<long>("long -1", -1L, hex({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}),
                   hex({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})),
      scalar<long>("long max", 0x7FFFFFFFL, hex({0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}),
                   hex({0, 0, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF})),
      scalar<unsigned long>("unsigned long", 0x89ABCDEFul,
                            hex({0xEF, 0xCD, 0xAB, 0x89, 0, 0, 0, 0}),
                            hex({0, 0, 0, 0, 0x89, 0xAB, 0xCD, 0xEF})),
      scalar<float>("float", 1.0f, hex({0, 0, 0x80, 0x3F}), hex({0x3F, 0x80, 0, 0})),
      scalar<float>("float negative", -0.1f, hex({0xCD, 0xCC, 0xCC, 0xBD}),
                    hex({0xBD, 0xCC, 0xCC, 0xCD})),
      scalar<double>("double", 1.0, hex({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
                     hex({0x3F, 0xF0, 0, 0, 0, 0, 0, 0})),
      scalar<double>("double 0.1", 0.1, hex({0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}),
                     hex({0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A})),
  };
  for (const ScalarCase& c : cases) {
    for (const int swap : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
      const std::string& bytes = swap ? c.big : c.little;
      EXPECT_EQ(written(c.write, swap), bytes);
      Reader r(bytes, swap);
      EXPECT_TRUE(c.readsBack(r.file));
      EXPECT_FALSE(r.file.fail());
      char after = 0;
      // One more read must hit the end of the file; a value that took too few bytes would leave
      // some behind.
      r.file >> after;
      EXPECT_TRUE(r.file.eof()); // the value took exactly its bytes
    }
  }
}

TEST(vornaFileTyped, BinaryReadsFromByteEdgeCases) {
  {
    // A stored bool is true for a byte other than 0 and 1 as well.
    Reader r(hex({2}), 0);
    bool b = false;
    r.file >> b;
    EXPECT_TRUE(b);
  }
  {
    // Any non-zero swap value means big-endian.
    Reader r(hex({0x12, 0x34}), 7);
    short s = 0;
    r.file >> s;
    EXPECT_EQ(s, 0x1234);
  }
  {
    // Only the value bytes of the 8-byte long form count.
    Reader r(hex({0x01, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xAA, 0xBB, 0xCC, 0xDD, 0, 0, 0, 2}), 0);
    long a = 0;
    r.file >> a;
    EXPECT_EQ(a, 1);
    // The setting may change between two reads of an open file. The second long is then
    // big-endian, so its value is in the last four bytes, 0 0 0 2, and the filler in front is
    // ignored.
    r.file.swapBytes = 1;
    unsigned long b = 0;
    r.file >> b;
    EXPECT_EQ(b, 2u);
  }
}

TEST(vornaFileTyped, ShortReadKeepsUnarrivedBytesAndSetsEndOfFile) {
  struct Case {
    int swap;
    int expected;
  };
  // One byte 0x34 arrives for a short that held 0x7F7F.
  for (const Case c : {Case{0, 0x7F34}, Case{1, 0x347F}}) {
    SCOPED_TRACE(c.swap);
    // The byte that arrives replaces the one it would have filled: the low byte without swapping,
    // 0x7F34, and the high byte with it, 0x347F. The other byte keeps its old 0x7F.
    Reader r(hex({0x34}), c.swap);
    short s = 0x7F7F;
    r.file >> s;
    EXPECT_EQ(s, c.expected);
    EXPECT_TRUE(r.file.eof());
    EXPECT_TRUE(r.file.fail());
    // Once the stream has failed, later reads leave their targets untouched.
    double d = 2.5;
    r.file >> d;
    EXPECT_EQ(d, 2.5);
  }
}

TEST(vornaFileTyped, LongOutsideThirtyTwoBitsIsNotWritten) {
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "binary");
    const fs::path path = scratch("long_range.bin");
    vornaFile file(vornaString(path.string()));
    ASSERT_TRUE(text ? file.openTextFile(out) : file.open(out));
    file << 5L;
    EXPECT_FALSE(file.fail());
    // 2^32 does not fit the four value bytes. The write sets the fail state and adds nothing, in
    // text form too, while the 5 written before it stays in the file.
    file << (1L << 32);
    EXPECT_TRUE(file.fail());
    file.close();
    EXPECT_EQ(vornaTest::readBytes(path), text ? "5" : hex({5, 0, 0, 0, 0, 0, 0, 0}));

    // Opening again after close starts with a clear state, so the earlier failure does not block
    // these writes. The largest unsigned 32-bit value is accepted and the next one refused.
    ASSERT_TRUE(text ? file.openTextFile(out) : file.open(out));
    file << 0xFFFFFFFFul << (0xFFFFFFFFul + 1);
    EXPECT_TRUE(file.fail());
    file.close();
    EXPECT_EQ(vornaTest::readBytes(path),
              text ? "4294967295" : hex({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

    ASSERT_TRUE(text ? file.openTextFile(out) : file.open(out));
    // One value out of range rejects the whole vector: not even the valid 1 in front of it reaches
    // the file.
    file << std::vector<long>{1, -(1L << 40)};
    EXPECT_TRUE(file.fail());
    file.close();
    EXPECT_EQ(vornaTest::readBytes(path), "");
  }
}

namespace {

// Neighbouring elements differ in most types, so a shifted or swapped element shows in the
// comparison. Signed types start from values between -50000 and 49999, which are then cut to the
// type's width: for int, i = 0 gives -50000 and i = 1 gives 35761 - 50000 = -14239. Floating-point
// values start negative and have fractions.
template <class T> std::vector<T> pattern(std::size_t n) {
  std::vector<T> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    if constexpr (std::is_same_v<T, bool>)
      v[i] = (i * 7) % 3 == 0;
    else if constexpr (std::is_floating_point_v<T>)
      v[i] = static_cast<T>((static_cast<double>(i) - 1000.5) / 7.0);
    else if constexpr (std::is_signed_v<T>)
      v[i] = static_cast<T>(static_cast<long>(i * 2654435761u) % 100000 - 50000);
    else
      v[i] = static_cast<T>(i * 2654435761u);
  }
  return v;
}

// Writes the vector, checks the file size, reads it back into a vector of the same size.
template <class T> void expectVectorRoundTrip(std::size_t n, int swap, std::size_t bytesPerValue) {
  SCOPED_TRACE(std::string(typeid(T).name()) + " n=" + std::to_string(n) +
               (swap ? " swapped" : ""));
  const std::vector<T> values = pattern<T>(n);
  const fs::path path = scratch("vector_roundtrip.bin");
  vornaFile writer(vornaString(path.string()));
  writer.swapBytes = swap;
  // ASSERT leaves just this helper, so the other sizes and swap settings of the caller still run.
  ASSERT_TRUE(writer.open(out));
  // The extra character stands directly behind the vector. Reading it back correctly proves that
  // the vector read took neither too few nor too many bytes, also for an empty vector.
  writer << values << 'E';
  writer.close();
  // No element count is stored, so the file is exactly the values plus the one end character.
  EXPECT_EQ(fs::file_size(path), n * bytesPerValue + 1);

  vornaFile reader(vornaString(path.string()));
  reader.swapBytes = swap;
  ASSERT_TRUE(reader.open(in));
  // The vector needs its size before the read: the number of elements it already has decides how
  // many values are taken.
  std::vector<T> back(n);
  reader >> &back;
  char end = 0;
  reader >> end;
  EXPECT_FALSE(reader.fail());
  EXPECT_EQ(end, 'E');
  EXPECT_TRUE(back == values);

  // The same values one by one agree with the vector form.
  if (n > 0 && !std::is_same_v<T, bool>) {
    // The last element starts (n - 1) * bytesPerValue bytes in; for 5000 ints that is 19996.
    ASSERT_TRUE(reader.seek(static_cast<int64_t>((n - 1) * bytesPerValue)));
    T last{};
    reader >> last;
    EXPECT_TRUE(last == values[n - 1]);
  }
}

template <class T> void expectVectorRoundTrips(std::size_t bytesPerValue) {
  // 0, 1 and a count past the 16 KiB staging chunk of every element size.
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5000}})
    for (const int swap : {0, 1})
      expectVectorRoundTrip<T>(n, swap, bytesPerValue);
}

} // namespace

TEST(vornaFileTyped, VectorRoundTripsInBothByteOrders) {
  expectVectorRoundTrips<char>(1);
  expectVectorRoundTrips<unsigned char>(1);
  expectVectorRoundTrips<bool>(1);
  expectVectorRoundTrips<short>(2);
  expectVectorRoundTrips<unsigned short>(2);
  expectVectorRoundTrips<int>(4);
  expectVectorRoundTrips<unsigned int>(4);
  expectVectorRoundTrips<long>(8);
  expectVectorRoundTrips<float>(4);
  expectVectorRoundTrips<double>(8);
}

namespace {

// The values are copied into the returned function, which runs long after the argument is gone.
template <class T> std::function<void(vornaFile&)> vectorWrite(std::vector<T> values) {
  return [values](vornaFile& f) { f << values; };
}

} // namespace

TEST(vornaFileTyped, VectorLayoutMatchesTheSingleValueForms) {
  struct Case {
    const char* name;
    std::function<void(vornaFile&)> vectorForm;
    std::function<void(vornaFile&)> singleForm;
  };
  // A vector is just its elements one after another. For the shorts 0x0102 and -1 both forms give
  // 02 01 FF FF, and with swapping 01 02 FF FF.
  const Case cases[] = {
      {"short", vectorWrite<short>({0x0102, -1}),
       [](vornaFile& f) { f << short{0x0102} << short{-1}; }},
      {"unsigned short", vectorWrite<unsigned short>({0xFFFE, 3}),
       [](vornaFile& f) { f << static_cast<unsigned short>(0xFFFE) << uint16_t{3}; }},
      {"int", vectorWrite<int>({-5, 0x01020304}), [](vornaFile& f) { f << -5 << 0x01020304; }},
      {"unsigned int", vectorWrite<unsigned int>({7u, 0xF0000000u}),
       [](vornaFile& f) { f << 7u << 0xF0000000u; }},
      {"long", vectorWrite<long>({-1, 2}), [](vornaFile& f) { f << -1L << 2L; }},
      {"float", vectorWrite<float>({0.1f, -3.0f}), [](vornaFile& f) { f << 0.1f << -3.0f; }},
      {"double", vectorWrite<double>({0.1, -3.0}), [](vornaFile& f) { f << 0.1 << -3.0; }},
      {"bool", vectorWrite<bool>({true, false, true}),
       [](vornaFile& f) { f << true << false << true; }},
  };
  for (const Case& c : cases) {
    for (const int swap : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
      EXPECT_EQ(written(c.vectorForm, swap), written(c.singleForm, swap));
    }
  }
}

TEST(vornaFileTyped, VectorReadPastTheEndKeepsTheRemainingElements) {
  struct Case {
    int swap;
    std::vector<short> expected;
  };
  // Five bytes for four shorts: two whole values, one stray byte.
  const std::string bytes = hex({0x01, 0x00, 0x02, 0x00, 0x03});
  for (const Case& c : {Case{0, {1, 2}}, Case{1, {0x0100, 0x0200}}}) {
    SCOPED_TRACE(c.swap);
    Reader r(bytes, c.swap);
    // Each element starts with -7, so one that was not read can be recognised. The bytes 01 00
    // give 1 unswapped and 0x0100 swapped. The third element, where the stray byte belongs, is not
    // checked.
    std::vector<short> v(4, -7);
    r.file >> &v;
    EXPECT_TRUE(r.file.eof());
    EXPECT_TRUE(r.file.fail());
    EXPECT_EQ(v[0], c.expected[0]);
    EXPECT_EQ(v[1], c.expected[1]);
    EXPECT_EQ(v[3], -7);
  }
  // Nine bytes hold one whole long and the first byte of a second. The first arrives as 5 and the
  // third keeps its 9.
  Reader r(hex({5, 0, 0, 0, 0, 0, 0, 0, 6}), 0);
  std::vector<long> longs(3, 9);
  r.file >> &longs;
  EXPECT_TRUE(r.file.eof());
  EXPECT_EQ(longs[0], 5);
  EXPECT_EQ(longs[2], 9);
}

TEST(vornaFileTyped, TextFormWrites) {
  struct Case {
    const char* name;
    std::function<void(vornaFile&)> write;
    std::string text;
  };
  const double nan = vornaTest::kNaN;
  const double inf = vornaTest::kInf;
  // Text form puts nothing between values, so {-1, 20} becomes "-120" and cannot be told apart
  // when read again; callers write separators themselves. Doubles get 17 significant digits and
  // floats 9, enough to read back the same value: 0.1 becomes 0.10000000000000001.
  const Case cases[] = {
      {"int vector", vectorWrite<int>({1, 2, 3}), "123"},
      {"long vector", vectorWrite<long>({-1, 20}), "-120"},
      {"integers with separators",
       [](vornaFile& f) {
         f << static_cast<short>(-42) << "\t" << 65535u << "\t" << -2147483647L << "\t"
           << static_cast<unsigned short>(7) << "\t" << 1234567;
       },
       "-42\t65535\t-2147483647\t7\t1234567"},
      {"double 0.1", [](vornaFile& f) { f << 0.1; }, "0.10000000000000001"},
      {"float 0.1", [](vornaFile& f) { f << 0.1f; }, "0.100000001"},
      {"double one", [](vornaFile& f) { f << 1.0; }, "1"},
      {"double small", [](vornaFile& f) { f << 1e-7; }, "9.9999999999999995e-08"},
      {"float large", [](vornaFile& f) { f << 1.5e20f; }, "1.50000003e+20"},
      {"not finite", [=](vornaFile& f) { f << nan << " " << -nan << " " << inf << " " << -inf; },
       "nan -nan inf -inf"},
      {"float not finite", [](vornaFile& f) { f << -std::numeric_limits<float>::infinity(); },
       "-inf"},
      {"bools",
       [](vornaFile& f) {
         f << true << false << std::vector<bool>{false, true};
       },
       "1001"},
      {"characters stay bytes",
       [](vornaFile& f) {
         // Character types, unsigned ones included, are written as characters and not as their
         // numeric codes.
         f << 'a' << static_cast<unsigned char>('b') << std::vector<char>{'c', 'd'};
       },
       "abcd"},
      {"double vector", vectorWrite<double>({0.5, -2.0}), "0.5-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(c.write, 0, true), c.text);
    EXPECT_EQ(written(c.write, 1, true), c.text); // no byte order in text
  }
}

TEST(vornaFileTyped, TextFormReads) {
  // Spaces, tabs and line feeds part the numbers alike. 4000000000 is beyond a signed 32-bit value
  // but fits the unsigned read.
  Reader r("  12\t-3\n4.5e1 1 0.25 4000000000 7 x", 0, true);
  int i = 0;
  long l = 0;
  double d = 0;
  bool b = false;
  float f = 0;
  unsigned long ul = 0;
  r.file >> i >> l >> d >> b >> f >> ul;
  EXPECT_EQ(i, 12);
  EXPECT_EQ(l, -3);
  EXPECT_EQ(d, 45.0);
  EXPECT_TRUE(b);
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(ul, 4000000000u);
  EXPECT_FALSE(r.file.fail());
  // One element means one number is parsed, so "x" is left for the next read.
  std::vector<int> v(1);
  r.file >> &v;
  EXPECT_EQ(v[0], 7);
  int bad = 5;
  // "x" is no number, so the read fails while the character is still there; this is why eof is not
  // set.
  r.file >> bad;
  EXPECT_TRUE(r.file.fail());
  EXPECT_FALSE(r.file.eof());
}

TEST(vornaFileTyped, TextLongReadsAreThirtyTwoBit) {
  struct Case {
    const char* text;
    long expected;
    bool fails;
  };
  // A number outside the signed 32-bit range is set to the nearest limit and the read fails:
  // 2147483648, one too large, gives 2147483647. The limits themselves are read without failure.
  const Case cases[] = {
      {"2147483647", 2147483647L, false},          {"-2147483648", -2147483648L, false},
      {"2147483648", 2147483647L, true},           {"-5000000000", -2147483648L, true},
      {"99999999999999999999", 2147483647L, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader r(c.text, 0, true);
    long single = 0;
    r.file >> single;
    EXPECT_EQ(single, c.expected);
    EXPECT_EQ(r.file.fail(), c.fails);
    // The first reader has consumed its text, so the vector form gets a new one with the same
    // content.
    Reader rv(c.text, 0, true);
    std::vector<long> v(1);
    rv.file >> &v;
    EXPECT_EQ(v[0], c.expected);
  }
  // "-1" wraps to the largest unsigned 32-bit value and counts as a success. 4294967296 is one
  // above the range and ends at the same value, so just fail() tells the two apart.
  Reader r("-1 4294967296", 0, true);
  unsigned long u = 0;
  r.file >> u;
  EXPECT_EQ(u, 0xFFFFFFFFul);
  EXPECT_FALSE(r.file.fail());
  r.file >> u;
  EXPECT_EQ(u, 0xFFFFFFFFul);
  EXPECT_TRUE(r.file.fail());
}

TEST(vornaFileTyped, TextShortHasOnlyAVectorTextRead) {
  // The single-value short read takes two characters as bytes; the vector read parses text.
  Reader single("42", 0, true);
  short s = 0;
  single.file >> s;
  // '4' is the first byte in the file and becomes the low byte, '2' the high one: 0x3234, not the
  // number 42.
  EXPECT_EQ(s, ('2' << 8) | '4');
  Reader vector("42 -7", 0, true);
  std::vector<short> v(2);
  vector.file >> &v;
  EXPECT_EQ(v, (std::vector<short>{42, -7}));
  // Text reads of characters skip whitespace.
  Reader chars(" a \n b", 0, true);
  // The two elements take "a" and "b"; the blanks and the line feed around them are passed over.
  std::vector<char> c(2);
  chars.file >> &c;
  EXPECT_EQ(std::string(c.begin(), c.end()), "ab");
}

TEST(vornaFileTyped, TextsAreWrittenWithoutLengthOrTerminator) {
  struct Case {
    const char* name;
    std::function<void(vornaFile&)> write;
    std::string little;
    std::string big;
  };
  const vornaString wideOnly(u"w\u0141"); // low bytes 'w', 0x41
  const Case cases[] = {
      {"std::string", [](vornaFile& f) { f << std::string("a\0b", 3); }, std::string("a\0b", 3),
       std::string("a\0b", 3)},
      {"mutable std::string",
       [](vornaFile& f) {
         // A named, non-const string can select another overload than the temporary above, so it
         // has its own case.
         std::string s = "xy";
         f << s;
       },
       "xy", "xy"},
      {"C text", [](vornaFile& f) { f << "cz"; }, "cz", "cz"},
      {"narrow half first", [](vornaFile& f) { f << vornaString("nar"); }, "nar", "nar"},
      {"wide half one byte per unit", [=](vornaFile& f) { f << wideOnly; }, "wA", "wA"},
      {"empty library string", [](vornaFile& f) { f << vornaString(); }, "", ""},
      {"16-bit units",
       [](vornaFile& f) {
         // 16-bit text keeps both bytes of each unit and follows the swap setting, unlike the wide
         // half of the library string, which gives one byte per unit.
         std::u16string s = u"A\u1234";
         f << s;
       },
       hex({0x41, 0, 0x34, 0x12}), hex({0, 0x41, 0x12, 0x34})},
  };
  for (const Case& c : cases) {
    for (const int swap : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (swap ? " swapped" : ""));
      EXPECT_EQ(written(c.write, swap), swap ? c.big : c.little);
    }
  }
  const fs::path path = scratch("null_text.bin");
  vornaFile file(vornaString(path.string()));
  ASSERT_TRUE(file.open(out));
  // The cast selects the overload for C text. A null pointer sets the fail state.
  file << static_cast<const char*>(nullptr);
  EXPECT_TRUE(file.fail());
}

TEST(vornaFileTyped, TextReads) {
  for (const int swap : {0, 1}) {
    SCOPED_TRACE(swap);
    Reader r(swap ? hex({0x12, 0x34, 0, 0x41}) : hex({0x34, 0x12, 0x41, 0}), swap);
    // The present length says how many units to read, here two. An empty text therefore reads
    // nothing and does not fail, even at the end of the file.
    std::u16string units(2, u'?');
    r.file >> &units;
    EXPECT_EQ(units, u"\u1234A");
    std::u16string none;
    r.file >> &none;
    EXPECT_FALSE(r.file.fail());
  }
  // A word ends at whitespace, which stays; binary form does not skip leading whitespace.
  Reader binary("word next", 0);
  std::string word;
  binary.file >> &word;
  EXPECT_EQ(word, "word");
  // The space after "word" is still next in the file. Binary form does not skip it, so the second
  // read finds no characters and fails.
  binary.file >> &word;
  EXPECT_TRUE(binary.file.fail());

  Reader text("  first\tsecond", 0, true);
  std::string a, b;
  text.file >> &a >> &b;
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
  // The second word is ended by the end of the file and not by whitespace, which sets eof.
  EXPECT_TRUE(text.file.eof());
}

TEST(vornaFileTyped, WritesToAnUnopenedFileReportFailure) {
  vornaFile file(vornaString(scratch("never_opened.bin").string()));
  // Writing without an open neither throws nor creates the file; the failure shows in fail()
  // alone, for single values and vectors alike.
  file << 1;
  EXPECT_TRUE(file.fail());
  vornaFile vectorFile(vornaString(scratch("never_opened.bin").string()));
  vectorFile << std::vector<short>(10, 1);
  EXPECT_TRUE(vectorFile.fail());
  EXPECT_FALSE(fs::exists(scratch("never_opened.bin")));
}

TEST(vornaFileTyped, EndianSwapReversesTheValueBytes) {
  double d = 1.0;
  vornaIo::vornaEndianSwap(d);
  uint64_t dBits;
  // The swapped bytes are copied into an integer and compared there, because as a double they no
  // longer stand for the old value. 1.0 is 3F F0 followed by six zero bytes, which reversed ends
  // in F0 3F.
  std::memcpy(&dBits, &d, 8);
  EXPECT_EQ(dBits, 0x000000000000F03Full);
  float f = 1.0f;
  vornaIo::vornaEndianSwap(f);
  uint32_t fBits;
  std::memcpy(&fBits, &f, 4);
  EXPECT_EQ(fBits, 0x0000803Fu);
  int i = 0x01020304;
  vornaIo::vornaEndianSwap(i);
  EXPECT_EQ(i, 0x04030201);
  unsigned int u = 0xFF000001u;
  vornaIo::vornaEndianSwap(u);
  EXPECT_EQ(u, 0x010000FFu);
  short s = 0x0180;
  vornaIo::vornaEndianSwap(s);
  EXPECT_EQ(s, static_cast<short>(0x8001));
  unsigned short us = 0x1234;
  vornaIo::vornaEndianSwap(us);
  EXPECT_EQ(us, 0x3412);
  // 32-bit values: the low 4 bytes reversed, then sign- or zero-extended.
  long l = 0x000000FF;
  // 0x000000FF reversed within four bytes is 0xFF000000, whose top bit is set, so the signed long
  // becomes negative: -16777216. The unsigned long below stays positive, and swapping the signed
  // one again gives back 0xFF.
  vornaIo::vornaEndianSwap(l);
  EXPECT_EQ(l, static_cast<long>(static_cast<int32_t>(0xFF000000u)));
  unsigned long ul = 0x000000FFul;
  vornaIo::vornaEndianSwap(ul);
  EXPECT_EQ(ul, 0xFF000000ul);
  vornaIo::vornaEndianSwap(l);
  EXPECT_EQ(l, 0xFF);
}
