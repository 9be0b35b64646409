// The Rserve client's bytes: requests as they go out, values decoded from answer bodies (the
// classes, the shared body, the growth of vectors), and bodies that lie about their lengths,
// which must give a malformed value and never a read past the bytes.
#include "statistics/rserve/rexp.h"
#include "statistics/rserve/rmessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace rservevaluestest {

using namespace QVornaRServe;

// Puts the lowest byte first whatever the byte order of the machine, so expected bytes can be
// written out by hand: 0x0421 becomes 21 04 00 00.
std::string word(std::uint32_t w) {
  return {char(w & 0xFF), char(w >> 8 & 0xFF), char(w >> 16 & 0xFF), char(w >> 24 & 0xFF)};
}
// One encoded value: header word (type, flags, content length), then the content.
std::string value(int type, const std::string& content, int flags = 0) {
  // The length sits above the low byte, which type and flags share. Eight bytes of type 33 give 8
  // << 8 | 33 = 0x821. Only 24 bits are left for the length, so this helper cannot build the large
  // form.
  return word(std::uint32_t(content.size()) << 8 | std::uint32_t(type | flags)) + content;
}
// The cast keeps the bit pattern of negative numbers: -2 goes out as FE FF FF FF.
std::string ints(std::initializer_list<std::int32_t> values) {
  std::string out;
  for (auto v : values)
    out += word(std::uint32_t(v));
  return out;
}
// Each double is split into two words, the low half first, which gives its eight bytes in
// little-endian order. 1.5 becomes the word 0 followed by 0x3FF80000.
std::string doubles(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    out += word(std::uint32_t(bits)) + word(std::uint32_t(bits >> 32));
  }
  return out;
}
// The body is taken with its explicit length because it holds zero bytes, at which a plain C
// string would end.
std::string bytesOf(const Rmessage& m) {
  return m.headerBytes().toStdString() + std::string(m.bodyData(), m.bodyLength);
}

// The bytes in a block of exactly their size, decoded as one answer.
struct Decoded {
  // The message made here carries none of the bytes; it stands in as the shared owner the values
  // hold. The local pointer goes at the end of the constructor, so afterwards only decoded values
  // keep the message alive, and the weak pointer can count them.
  explicit Decoded(const std::string& bytes)
      : block(new char[bytes.size() + 1]), size(bytes.size()) {
    std::memcpy(block.get(), bytes.data(), bytes.size());
    auto owner = std::make_shared<Rmessage>();
    message = owner;
    top = decodeValue(block.get(), block.get() + size, owner, &malformed);
  }
  const char* end() const { return block.get() + size; }
  std::unique_ptr<char[]> block;
  std::size_t size;
  std::weak_ptr<const Rmessage> message;
  bool malformed = false;
  // Declared last so that it is destroyed first: the values point into the block, which has to
  // outlive them.
  std::unique_ptr<Rexp> top;
};

TEST(RserveRequestBytes, TextParametersAreZeroTerminatedPaddedAndLargeFromEightMebibytes) {
  // The 24 bytes are a header of four words (command 3, body length 8, two zeros), the parameter
  // word with type 4 and length 4, then the text with its zero. The explicit 24 is needed since
  // the literal contains zeros.
  EXPECT_EQ(bytesOf(Rmessage(CMD_eval, QByteArray("abc"))),
            std::string("\x03\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0\x04\x04\0\0abc\0", 24));
  struct Case {
    qsizetype textLength;
    std::uint32_t parameterLength;
  };
  // The expected length is the text plus one zero byte, rounded up to a multiple of 4. Three
  // characters fit into 4 bytes exactly, while four need 5 and so take 8.
  for (const Case c : {Case{0, 4}, Case{3, 4}, Case{4, 8}, Case{7, 8}, Case{8, 12},
                       Case{1 << 20, (1 << 20) + 4}, Case{(1 << 20) - 1, 1 << 20}}) {
    SCOPED_TRACE(c.textLength);
    const QByteArray text(c.textLength, 'x');
    const Rmessage m(CMD_voidEval, text);
    EXPECT_EQ(m.header[0], CMD_voidEval);
    EXPECT_EQ(m.bodyLength, c.parameterLength + 4);
    EXPECT_EQ(m.header[1], m.bodyLength);
    EXPECT_EQ(readWord(m.bodyData()), c.parameterLength << 8 | DT_STRING);
    EXPECT_EQ(std::memcmp(m.bodyData() + 4, text.constData(), std::size_t(text.size())), 0);
    // Starts right behind the text, so it covers both the terminator and the padding. For a text
    // of 4 characters these are body bytes 8 to 11.
    for (std::uint32_t i = 4 + std::uint32_t(text.size()); i < m.bodyLength; ++i)
      ASSERT_EQ(m.bodyData()[i], 0) << i;
  }
  // A text whose padded length no longer fits 24 bits goes in the large form.
  const QByteArray big(0x1000000, 'y');
  const Rmessage m(CMD_voidEval, big);
  // 0x1000000 characters and the zero byte round up to 0x1000004. The large form puts two words in
  // front instead of one, hence the 8.
  EXPECT_EQ(m.bodyLength, 0x1000004u + 8);
  // The first word keeps the low 24 bits of the length, here 4, and the second word the bits above
  // them, here 1. Together they give 0x1000004 again.
  EXPECT_EQ(readWord(m.bodyData()), (0x1000004u << 8 & 0xFFFFFF00u) | DT_STRING | DT_LARGE);
  EXPECT_EQ(readWord(m.bodyData() + 4), 0x1000004u >> 24);
}

TEST(RserveValues, VectorsOfNumbersAndTextsReadTheirElementsAndNothingBeyond) {
  Decoded integers(value(XT_ARRAY_INT, ints({1, -2, 3})));
  Decoded reals(value(XT_ARRAY_DOUBLE, doubles({1.5, -2.25})));
  // The two texts take 5 bytes, and three bytes of value 1 fill up to 8. This padding must not be
  // counted as a third text.
  Decoded texts(value(XT_ARRAY_STR, std::string("a\0bc\0\1\1\1", 8)));
  Decoded empty(value(XT_ARRAY_INT, ""));
  for (const Decoded* d : {&integers, &reals, &texts, &empty})
    EXPECT_FALSE(d->malformed);
  const auto& i = dynamic_cast<const Rinteger&>(*integers.top);
  EXPECT_EQ(i.contentLength(), 3u);
  EXPECT_EQ(i.integerAt(1), -2);
  EXPECT_EQ(i.integerAt(3), 0);
  EXPECT_EQ(dynamic_cast<const Rinteger&>(*empty.top).integerAt(0), 0);
  const auto& r = dynamic_cast<const Rdouble&>(*reals.top);
  EXPECT_EQ(r.contentLength(), 2u);
  EXPECT_EQ(r.realAt(1), -2.25);
  EXPECT_EQ(r.realAt(2), 0.0);
  // The largest index catches a bounds check done in 32 bits: index + 1 would wrap to 0 and pass
  // as inside the vector.
  EXPECT_EQ(r.realAt(std::uint32_t(-1)), 0.0);
  const auto& s = dynamic_cast<const Rstrings&>(*texts.top);
  EXPECT_EQ(s.textCount(), 2u);
  EXPECT_EQ(s.textAt(0), QByteArray("a"));
  EXPECT_EQ(s.textAt(1), QByteArray("bc"));
  // Null, not merely empty, tells an index past the end from an element that is an empty text.
  EXPECT_TRUE(s.textAt(2).isNull());
  EXPECT_EQ(s.printed(), QByteArray("char*[2]\"a\".."));
  EXPECT_EQ(r.printed(), QByteArray("Rdouble[2]"));
}

TEST(RserveValues, AnAttributeIsDecodedApartFromTheNumbersItDescribes) {
  // c(x = 1, y = 2): the "names" attribute as a tagged pairlist, then the two doubles.
  const std::string names = value(XT_ARRAY_STR, std::string("x\0y\0", 4));
  const std::string tag = value(XT_SYMNAME, std::string("names\0\0\0", 8));
  const std::string attribute = value(XT_LIST_TAG, names + tag);
  // The attribute lies between the header and the numbers, and the header's length covers both: 24
  // bytes of attribute and 16 of doubles make 40. The decoded value reports only the 16, so
  // element indexes start behind the attribute.
  Decoded d(value(XT_ARRAY_DOUBLE, attribute + doubles({1.0, 2.0}), XT_HAS_ATTR));
  ASSERT_FALSE(d.malformed);
  const auto& r = dynamic_cast<const Rdouble&>(*d.top);
  EXPECT_EQ(r.length, 16u);
  EXPECT_EQ(r.contentLength(), 2u);
  EXPECT_EQ(r.realAt(1), 2.0);
  ASSERT_NE(r.attributeNamed("names"), nullptr);
  EXPECT_EQ(dynamic_cast<const Rstrings&>(*r.attributeNamed("names")).textAt(1), "y");
  EXPECT_EQ(r.attributeNamed("dim"), nullptr);
}

TEST(RserveValues, SymbolsListsAndVectorsTakeTheirParts) {
  Decoded symbol(value(XT_SYM, value(XT_STR, std::string("x\0\0\0", 4))));
  EXPECT_EQ(dynamic_cast<const Rsymbol&>(*symbol.top).name, QByteArray("x"));
  // The integer's bytes must not be taken for a name just because they stand where the text is
  // expected.
  Decoded notText(value(XT_SYM, value(XT_INT, ints({7}))));
  EXPECT_TRUE(dynamic_cast<const Rsymbol&>(*notText.top).name.isEmpty());

  // An old-style list whose tail is not a list keeps head and tag only.
  Decoded old(value(XT_LIST, value(XT_INT, ints({1})) + value(XT_INT, ints({2})) +
                                 value(XT_SYMNAME, std::string("t\0\0\0", 4))));
  // The parts come in the order head, tail, tag. The integer 2 in the tail's place is dropped, but
  // the decoder still has to step over it to reach the tag.
  const auto& list = dynamic_cast<const Rlist&>(*old.top);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(dynamic_cast<const Rinteger&>(*list.head).integerAt(0), 1);
  EXPECT_EQ(dynamic_cast<const Rsymbol&>(*list.tag).name, "t");

  // 17 elements: the element array doubles once, from 16 to 32 slots.
  std::string elements;
  for (int k = 0; k < 17; ++k)
    elements += value(XT_INT, ints({k}));
  Decoded vector(value(XT_VECTOR, elements));
  const auto& v = dynamic_cast<const Rvector&>(*vector.top);
  EXPECT_EQ(v.count(), 17);
  EXPECT_EQ(v.capacity, 32);
  EXPECT_EQ(dynamic_cast<const Rinteger*>(v.elementAt(16))->integerAt(0), 16);
  // Slot 17 lies within the capacity of 32 but holds no element, so the count is what limits a
  // valid index.
  EXPECT_EQ(v.elementAt(17), nullptr);
}

TEST(RserveValues, EveryValueOfATreeSharesTheAnswerWhichGoesWithTheLastOfThem) {
  std::string pairs;
  for (const char* t : {"a", "b", "c"})
    pairs += value(XT_ARRAY_INT, ints({1})) + value(XT_SYMNAME, std::string(t) + '\0' + "\0\0");
  Decoded d(value(XT_LIST_TAG, pairs));
  ASSERT_FALSE(d.malformed);
  const auto* node = dynamic_cast<const Rlist*>(d.top.get());
  QByteArray tags;
  int nodes = 0;
  for (; node; node = node->tail.get(), ++nodes)
    tags += dynamic_cast<const Rsymbol&>(*node->tag).name;
  EXPECT_EQ(nodes, 3);
  EXPECT_EQ(tags, "abc");
  // Three nodes with a head and a tag each: nine holders of the one answer.
  EXPECT_EQ(d.message.use_count(), 9);
  d.top.reset();
  EXPECT_TRUE(d.message.expired());
}

TEST(RserveValues, LengthsThatRunPastTheirEnclosingBytesGiveAMalformedValueCutToThem) {
  // Every length in this value is right; 2000 nested vectors must be refused for their depth
  // alone.
  std::string deep = value(XT_INT, ints({1}));
  for (int k = 0; k < 2000; ++k)
    deep = value(XT_VECTOR, deep);
  // Claims 100 bytes of content and brings 8. The cases below place it at the top, inside a vector
  // and as an attribute, so each enclosing length is tested as a limit.
  const std::string tooLong = word(100u << 8 | XT_ARRAY_INT) + ints({1, 2});
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"top value longer than the body", tooLong},
      {"header of 3 bytes", std::string("\x20\x04\0", 3)},
      {"large header cut", std::string("\x60\0\0\0", 4)},
      {"element past its vector", value(XT_VECTOR, tooLong) + ints({0, 0, 0, 0})},
      {"attribute past its value", word(8u << 8 | XT_ARRAY_INT | XT_HAS_ATTR) + tooLong},
      {"text without its zero byte", value(XT_STR, "abcd")},
      {"texts ending in a fragment", value(XT_ARRAY_STR, std::string("a\0bc", 4))},
      {"symbol name without zero", value(XT_SYMNAME, "name")},
      {"nesting deeper than R's", deep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(c.bytes);
    EXPECT_TRUE(d.malformed);
    // Malformed input still gives a value, so a caller has to look at the flag and cannot rely on
    // a null pointer.
    ASSERT_NE(d.top, nullptr);
    EXPECT_LE(d.top->data, d.end());
    EXPECT_LE(d.top->data + d.top->length, d.end());
    // The position of the next value is bounded too, because decoding of a following sibling would
    // start there.
    EXPECT_LE(d.top->next, d.end());
  }
}

TEST(RserveValues, TheLargeFormStartsAtEightMebibytesOfContent) {
  for (const std::uint32_t length : {0x7FFFFFu, 0x800000u}) {
    SCOPED_TRACE(length);
    const std::string content(length, '\x5');
    const Rexp raw(37, content.data(), int(length));
    // One byte more of content moves the header from one word to two: 0x7FFFFF bytes take 4 more
    // on the wire, 0x800000 take 8 more.
    EXPECT_EQ(raw.wireSize(), length + (length == 0x800000u ? 8 : 4));
    QByteArray out;
    raw.writeTo(&out);
    EXPECT_EQ(std::uint32_t(out.size()), raw.wireSize());
    EXPECT_EQ((readWord(out.constData()) & XT_LARGE) != 0, length == 0x800000u);
    // Read back, the value is the one written.
    Decoded d(out.toStdString());
    EXPECT_FALSE(d.malformed);
    EXPECT_EQ(d.top->length, length);
    EXPECT_EQ(d.top->type, 37);
  }
}

TEST(RserveValues, AValueWithItsAttributeIsWrittenAsItCameAndReadsItsNamesAndTexts) {
  // list(a = "x", b = 2L, c = "y") with names and a class: decoded, written, decoded again.
  const std::string names = value(XT_ARRAY_STR, std::string("a\0b\0c\0\1", 8));
  const std::string klass = value(XT_ARRAY_STR, std::string("k\0\1\1", 4));
  const std::string attribute =
      value(XT_LIST_TAG, names + value(XT_SYMNAME, std::string("names\0\0\0", 8)) + klass +
                             value(XT_SYMNAME, std::string("class\0\0\0", 8)) + klass);
  const std::string elements = value(XT_STR, std::string("x\0\0\0", 4)) + value(XT_INT, ints({2})) +
                               value(XT_STR, std::string("y\0\0\0", 4));
  const std::string encoded = value(XT_VECTOR, attribute + elements, XT_HAS_ATTR);
  Decoded d(encoded);
  ASSERT_FALSE(d.malformed);
  const auto& v = dynamic_cast<const Rvector&>(*d.top);
  // The third pair has no symbol for a tag: not a name.
  EXPECT_EQ(v.attributeNameList(), (std::vector<QByteArray>{"names", "class"}));
  // The integer between the two texts is left out, so positions in this result are not element
  // indexes: "y" is second here but element 2, counted from 0, in the vector.
  EXPECT_EQ(v.textElements(), (std::vector<QByteArray>{"x", "y"}));
  EXPECT_EQ(v.indexOfElement(v.elementAt(2)), 2);
  // A value that is not among the elements, even the vector itself, gives -1, as null does.
  EXPECT_EQ(v.indexOfElement(d.top.get()), -1);
  EXPECT_EQ(v.indexOfElement(nullptr), -1);
  EXPECT_EQ(v.elementNamed("b"), v.elementAt(1));

  QByteArray written;
  v.writeTo(&written);
  // Equal bytes require that the writer also keeps the pair without a tag, although the name list
  // leaves it out.
  EXPECT_EQ(written.toStdString(), encoded);
  EXPECT_EQ(v.wireSize(), std::uint32_t(encoded.size()));
  // A value built here carries the attribute it was given.
  auto names2 =
      std::make_unique<Rexp>(XT_LIST_TAG, attribute.data() + 4, int(attribute.size() - 4));
  // The attribute was given without its first 4 bytes because the writer makes the header itself.
  // The type is passed without the attribute flag, so the flag in the output must come from the
  // attribute's presence.
  const Rexp built(XT_VECTOR, elements.data(), int(elements.size()), std::move(names2));
  QByteArray out;
  built.writeTo(&out);
  EXPECT_EQ(out.toStdString(), encoded);

  Decoded plain(value(XT_ARRAY_INT, ints({1})));
  EXPECT_TRUE(plain.top->attributeNameList().empty());
  EXPECT_TRUE(Rvector().textElements().empty());
}

TEST(RserveValues, PlainValuesAreReadFromAMessageOrAPositionInItsBody) {
  const std::string number = value(XT_ARRAY_DOUBLE, doubles({2.5}));
  const std::string named =
      value(XT_ARRAY_INT,
            value(XT_LIST_TAG, value(XT_ARRAY_STR, std::string("n\0\1\1", 4)) +
                                   value(XT_SYMNAME, std::string("names\0\0\0", 8))) +
                ints({7}),
            XT_HAS_ATTR);
  // The parameter word counts only the first value, 12 bytes. The second value begins at offset
  // 16, outside that parameter but inside the body of 48 bytes.
  const std::string body = word(std::uint32_t(number.size()) << 8 | DT_SEXP) + number + named;
  auto message = std::make_shared<Rmessage>(RESP_OK, body.data(), std::uint32_t(body.size()), true);
  ASSERT_TRUE(message->indexParameters());
  std::weak_ptr<const Rmessage> watch = message;
  {
    bool malformed = false;
    const Rexp first(message, &malformed);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(first.type, XT_ARRAY_DOUBLE);
    EXPECT_EQ(first.length, 8u);
    EXPECT_EQ(first.printed(), QByteArray("Rexp[type=33,len=8]"));
    // Reading at a position is limited by the body, not by the parameter, so this value is well
    // formed. Its length of 4 again leaves out the attribute.
    const Rexp second(message->bodyData() + 4 + number.size(), message, &malformed);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(second.type, XT_ARRAY_INT);
    EXPECT_EQ(second.length, 4u);
    EXPECT_EQ(readWord(second.data), 7u);
    EXPECT_EQ(second.attributeNameList(), std::vector<QByteArray>{"names"});
    EXPECT_EQ(second.next, message->bodyData() + body.size());
    // Drops the test's own reference while both values still live; from here on they alone keep
    // the message, until the block ends.
    message.reset();
    EXPECT_FALSE(watch.expired()); // the values hold the answer
  }
  EXPECT_TRUE(watch.expired());

  // Nothing to read: an empty value, said to be malformed, never a read outside the body.
  auto empty = std::make_shared<Rmessage>(RESP_OK);
  bool malformed = false;
  const Rexp none(empty, &malformed);
  EXPECT_TRUE(malformed);
  EXPECT_EQ(none.length, 0u);
  const char outside[4] = {0, 0, 0, 0};
  // The flag is still true from the read before. Without clearing it the next check would pass
  // whatever the constructor did.
  malformed = false;
  const Rexp elsewhere(outside, std::make_shared<Rmessage>(RESP_OK, body.data(), 8u, true),
                       &malformed);
  EXPECT_TRUE(malformed);
  EXPECT_EQ(elsewhere.length, 0u);
  // Eight bytes hold just the parameter word and the value's header, which announces 8 bytes of
  // content. None are left, so the value has to be cut.
  auto cut = std::make_shared<Rmessage>(RESP_OK, body.data(), 8u, true);
  malformed = false;
  const Rexp shortened(cut->bodyData() + 4, cut, &malformed);
  EXPECT_TRUE(malformed);
  EXPECT_LE(shortened.data + shortened.length, cut->bodyData() + 8);
}

TEST(RserveValues, ASymbolResolvesItsNameFromItsContent) {
  struct Case {
    const char* name;
    std::string bytes;
    QByteArray expected;
  };
  const Case cases[] = {
      {"symbol name", value(XT_SYMNAME, std::string("abc\0", 4)), "abc"},
      {"nested text", value(XT_SYM, value(XT_STR, std::string("x\0\0\0", 4))), "x"},
      {"nested non-text", value(XT_SYM, value(XT_INT, ints({7}))), ""},
      {"no zero byte", value(XT_SYMNAME, "name"), "name"},
      {"empty", value(XT_SYM, ""), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Decoded d(c.bytes);
    auto& symbol = dynamic_cast<Rsymbol&>(*d.top);
    // A leftover name would show up if resolving kept the old one when the content gives nothing,
    // as in the cases that expect an empty name.
    symbol.name = "stale";
    symbol.resolveName();
    // A name without its zero byte is read up to the end of its content, though decoding the same
    // bytes reports them as malformed.
    EXPECT_EQ(symbol.name, c.expected);
  }
}

} // namespace rservevaluestest
