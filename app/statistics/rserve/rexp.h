#pragma once
// R values as the Rserve protocol encodes them: a header word (type code, flags, content length),
// an optional attribute value, then the content. Decoded values point into the body of the
// response they came in; every value of one tree holds a share of that response, so the bytes
// live exactly as long as the last value that reads them.

#include <QtCore/QByteArray>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QVornaRServe {

class Rmessage;

// Little-endian words, whatever the host's byte order.
inline std::uint32_t readWord(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t(u[0]) | std::uint32_t(u[1]) << 8 | std::uint32_t(u[2]) << 16 |
         std::uint32_t(u[3]) << 24;
}
inline void appendWord(QByteArray* out, std::uint32_t w) {
  const char bytes[4] = {char(w & 0xFF), char(w >> 8 & 0xFF), char(w >> 16 & 0xFF),
                         char(w >> 24 & 0xFF)};
  out->append(bytes, 4);
}

enum : int {
  XT_NULL = 0,
  XT_INT = 1,
  XT_DOUBLE = 2,
  XT_STR = 3,
  XT_SYM = 5,
  XT_BOOL = 6,
  XT_VECTOR = 16,
  XT_LIST = 17,
  XT_CLOS = 18,
  XT_SYMNAME = 19,
  XT_LIST_NOTAG = 20,
  XT_LIST_TAG = 21,
  XT_ARRAY_INT = 32,
  XT_ARRAY_DOUBLE = 33,
  XT_ARRAY_STR = 34,
  XT_ARRAY_BOOL = 36,
  XT_LARGE = 0x40,
  XT_HAS_ATTR = 0x80
};

class Rexp {
public:
  // A value with its own copy of `count` bytes (none when count <= 0), for sending.
  Rexp(int typeCode, const char* bytes, int count, std::unique_ptr<Rexp> valueAttribute = nullptr);
  // A plain value (header, attribute, content left as bytes) decoded from the message's first
  // parameter, or from the header at position inside the message's body; it holds a share of the
  // message. A message without parameters, a position outside the body or lengths past the body
  // give a value cut to the bytes present and set *malformed.
  explicit Rexp(std::shared_ptr<const Rmessage> answer, bool* malformed = nullptr);
  Rexp(const char* position, std::shared_ptr<const Rmessage> answer, bool* malformed = nullptr);
  virtual ~Rexp();
  Rexp(const Rexp&) = delete;
  Rexp& operator=(const Rexp&) = delete;

  // Bytes this value takes on the wire: the attribute and the content plus a 4-byte header, 8
  // from 0x800000 bytes on (the large form). The attribute goes first, as it came.
  virtual std::uint32_t wireSize() const;
  virtual void writeTo(QByteArray* out) const;
  // Bytes of content; the numeric vectors count their elements instead.
  virtual std::uint32_t contentLength() const;
  virtual void printTo(QByteArray* out) const;
  QByteArray printed() const;

  // The head of the first pair of the attribute pairlist tagged with the symbol `name`.
  const Rexp* attributeNamed(const QByteArray& name) const;
  // The names of all attribute pairs tagged with a symbol, in their order; empty without a
  // pairlist attribute.
  std::vector<QByteArray> attributeNameList() const;

  const char* headerPos = nullptr;
  std::uint32_t length = 0; // content bytes, attribute excluded
  std::unique_ptr<Rexp> attribute;
  int type = XT_NULL;
  const char* data = nullptr;
  const char* next = nullptr; // first byte after this value's encoding
  // The response this value's bytes lie in (shared by the whole tree), or null for a value that
  // holds its own copy of its bytes.
  std::shared_ptr<const Rmessage> message;

protected:
  Rexp() = default;
  friend class ValueDecoder;

private:
  QByteArray ownBytes;
};

class Rinteger : public Rexp {
public:
  std::uint32_t contentLength() const override { return length / 4; }
  void printTo(QByteArray* out) const override;
  // The integer at index, 0 beyond the end.
  int integerAt(std::uint32_t index) const {
    return index < length / 4 ? int(readWord(data + 4 * std::size_t(index))) : 0;
  }
};

class Rdouble : public Rexp {
public:
  std::uint32_t contentLength() const override { return length / 8; }
  void printTo(QByteArray* out) const override;
  // The double at index, 0.0 beyond the end.
  double realAt(std::uint32_t index) const {
    if (index >= length / 8)
      return 0.0;
    const char* p = data + 8 * std::size_t(index);
    return std::bit_cast<double>(std::uint64_t(readWord(p)) | std::uint64_t(readWord(p + 4)) << 32);
  }
};

class Rstring : public Rexp {
public:
  void printTo(QByteArray* out) const override;
  // The text up to its zero byte.
  QByteArray text() const;
};

class Rsymbol : public Rexp {
public:
  void printTo(QByteArray* out) const override;
  // Sets name from the content: the text itself (XT_SYMNAME), or the text of the nested text
  // value (XT_SYM); empty otherwise.
  void resolveName();
  QByteArray name;
};

class Rstrings : public Rexp {
public:
  void printTo(QByteArray* out) const override;
  std::uint32_t textCount() const { return static_cast<std::uint32_t>(texts.size()); }
  // The text at index; a null array beyond the count.
  QByteArray textAt(std::uint32_t index) const;
  int indexOfText(const QByteArray& text) const;
  std::vector<QByteArray> texts;
};

class Rvector : public Rexp {
public:
  void printTo(QByteArray* out) const override;
  int count() const { return static_cast<int>(elements.size()); }
  const Rexp* elementAt(int index) const;
  // The index of this very element object, or -1.
  int indexOfElement(const Rexp* value) const;
  int indexOfText(const QByteArray& text) const;
  // The texts of the elements that are single texts (XT_STR), in their order.
  std::vector<QByteArray> textElements() const;
  // The element named so by the vector's "names" attribute, or null.
  const Rexp* elementNamed(const QByteArray& name) const;
  std::vector<std::unique_ptr<Rexp>> elements;
  int capacity = 16; // slots of the element array, doubled as elements arrive
};

// A pairlist node: its value (head), its tag and the rest of the list (tail).
class Rlist : public Rexp {
public:
  ~Rlist() override;
  void printTo(QByteArray* out) const override;
  std::unique_ptr<Rexp> head;
  std::unique_ptr<Rexp> tag;
  std::unique_ptr<Rlist> tail;
};

// Decodes the value whose header lies at `position`, reading nothing at or after `end`. A length
// that runs past `end` (or past the enclosing value), a text without its zero byte or nesting
// deeper than R produces sets *malformed and yields a value cut to the bytes present. Every value
// of the tree holds a share of `message`.
std::unique_ptr<Rexp> decodeValue(const char* position, const char* end,
                                  std::shared_ptr<const Rmessage> message, bool* malformed);

} // namespace QVornaRServe
