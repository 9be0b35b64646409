/*
 * Turns the bytes of an Rserve answer into a tree of Rexp values, writes values back in wire form
 * and looks up elements, names and attributes in the tree. decodeValue runs a ValueDecoder, which
 * reads a value's header and attribute first and its children second; the next pointer of each
 * child tells the parent where the following one starts. The decoding constructors of Rexp stop
 * after header and attribute. Damage shows only in the malformed flag, since a value comes back
 * either way, so callers have to look at the flag.
 */
#include "statistics/rserve/rexp.h"

#include "statistics/rserve/rmessage.h"

#include <bit>
#include <cstring>

namespace QVornaRServe {

// Every length comes from the server: each step checks it against the bytes of the enclosing
// value before reading, so a lie marks the tree malformed instead of reading past the body.
class ValueDecoder {
public:
  // malformedFlag must not be null and must outlive the decoder. It is set but not cleared here,
  // so the caller starts it at false, and one flag gathers the damage of a whole tree.
  ValueDecoder(std::shared_ptr<const Rmessage> answer, bool* malformedFlag)
      : message(std::move(answer)), malformed(malformedFlag) {}

  friend class Rexp;

  // Attributes, elements and list parts all come back through here, so depth counts the nesting.
  // Both exits undo the increment, or siblings would use up the limit. Level 512 is still decoded,
  // level 513 is cut.
  std::unique_ptr<Rexp> decode(const char* position, const char* end) {
    if (++depth > kMaxDepth) {
      // Far deeper than any value R sends; also keeps a hostile body from exhausting the stack.
      *malformed = true;
      --depth;
      return cutValue(position, end);
    }
    auto value = decodeInner(position, end);
    --depth;
    return value;
  }

private:
  static constexpr int kMaxDepth = 512;

  // An empty XT_NULL value whose next is end: loops that step by next stop after it, and its type
  // keeps other code from casting it to a subclass.
  std::unique_ptr<Rexp> cutValue(const char* position, const char* end) {
    auto value = std::unique_ptr<Rexp>(new Rexp());
    value->headerPos = position;
    value->data = end;
    value->next = end;
    value->message = message;
    return value;
  }

  // Later casts go by the type code alone, so moving a code to another class here means changing
  // the casts in decodeContent, attributeNamed and elementNamed too. Other codes stay plain Rexp
  // with their content as raw bytes.
  static std::unique_ptr<Rexp> make(int type) {
    switch (type) {
    case XT_INT:
    case XT_ARRAY_INT:
      return std::make_unique<Rinteger>();
    case XT_DOUBLE:
    case XT_ARRAY_DOUBLE:
      return std::make_unique<Rdouble>();
    case XT_STR:
      return std::make_unique<Rstring>();
    case XT_ARRAY_STR:
      return std::make_unique<Rstrings>();
    case XT_SYM:
    case XT_SYMNAME:
      return std::make_unique<Rsymbol>();
    case XT_VECTOR:
      return std::make_unique<Rvector>();
    case XT_LIST:
    case XT_LIST_NOTAG:
    case XT_LIST_TAG:
      return std::make_unique<Rlist>();
    default:
      return std::unique_ptr<Rexp>(new Rexp());
    }
  }

  std::unique_ptr<Rexp> decodeInner(const char* position, const char* end) {
    if (end - position < 4) {
      *malformed = true;
      return cutValue(position, end);
    }
    // The class depends on the type code, so the code is read before the header is decoded in
    // full. The mask drops the two flag bits above it.
    std::unique_ptr<Rexp> value = make(int(readWord(position) & 0x3F));
    const char* contentEnd = decodeHeader(value.get(), position, end);
    if (contentEnd)
      decodeContent(value.get(), value->data, contentEnd);
    return value;
  }

  // Fills the header fields and the attribute of value from the encoding at position; the end
  // of its content, or null when not even the header is there.
  const char* decodeHeader(Rexp* value, const char* position, const char* end) {
    value->message = message;
    value->headerPos = position;
    if (!position || end - position < 4) {
      *malformed = true;
      value->data = value->next = end;
      return nullptr;
    }
    // Example: the bytes 20 08 00 00 (hex) read as 0x820, which is type 0x20 (XT_ARRAY_INT) and
    // length 8, so two integers.
    const std::uint32_t word = readWord(position);
    value->type = int(word & 0x3F);
    std::uint64_t length = word >> 8;
    const char* data = position + 4;
    if (word & XT_LARGE) {
      if (end - position < 8) {
        *malformed = true;
        value->data = value->next = end;
        return nullptr;
      }
      length |= std::uint64_t(readWord(position + 4) & 0xFF) << 24;
      data = position + 8;
    }
    // Compared as a length, because data + length could already point past the buffer. After the
    // cut, next cannot lie beyond end, and nested values inherit that bound.
    if (length > std::uint64_t(end - data)) {
      *malformed = true;
      length = std::uint64_t(end - data);
    }
    const char* contentEnd = data + length;
    // The header's length covers the attribute as well. With length 20 and an attribute taking 12
    // bytes, the content starts at the attribute's next and value->length becomes 8.
    if (word & XT_HAS_ATTR) {
      value->attribute = decode(data, contentEnd);
      data = value->attribute->next;
    }
    value->data = data;
    value->length = std::uint32_t(contentEnd - data);
    value->next = contentEnd;
    return contentEnd;
  }

  // The text starting at p, up to its zero byte before end; none marks the tree malformed.
  QByteArray textAt(const char* p, const char* end) {
    const void* zero = std::memchr(p, 0, std::size_t(end - p));
    if (!zero) {
      *malformed = true;
      return QByteArray(p, end - p);
    }
    return QByteArray(p, static_cast<const char*>(zero) - p);
  }

  void decodeContent(Rexp* value, const char* p, const char* end) {
    switch (value->type) {
    case XT_SYM:
    case XT_SYMNAME: {
      auto* symbol = static_cast<Rsymbol*>(value);
      if (value->type == XT_SYMNAME) {
        symbol->name = textAt(p, end);
      } else if (end - p >= 4 && static_cast<unsigned char>(*p) == XT_STR) {
        // The symbol wraps a whole text value, so its 4-byte header is skipped. The first byte is
        // compared with its neighbours unmasked: a text with a large or attribute flag would start
        // differently only in its flag bits and leaves the name empty.
        symbol->name = textAt(p + 4, end);
      }
      break;
    }
    case XT_STR:
      textAt(p, end); // checked here, read on demand
      break;
    case XT_ARRAY_STR: {
      auto* strings = static_cast<Rstrings*>(value);
      // Texts lie back to back, each ended by a zero byte: a, b, 0, c, 0, 1, 1, 1 gives "ab" and
      // "c". Two zeros in a row give an empty text, which keeps the later indexes right.
      const char* q = p;
      while (q < end) {
        const void* zero = std::memchr(q, 0, std::size_t(end - q));
        if (!zero) {
          // Only pad bytes of value 1 may follow the last text.
          for (; q < end; ++q)
            if (*q != 1)
              *malformed = true;
          break;
        }
        strings->texts.emplace_back(q, static_cast<const char*>(zero) - q);
        q = static_cast<const char*>(zero) + 1;
      }
      break;
    }
    case XT_VECTOR: {
      auto* vector = static_cast<Rvector*>(value);
      vector->elements.reserve(std::size_t(vector->capacity));
      // The wire has no element count; elements follow each other until the content ends. Each
      // decode sets next at least 4 bytes further on or to end, so the loop finishes.
      for (const char* q = p; q < end;) {
        if (vector->count() == vector->capacity) {
          vector->capacity *= 2;
          vector->elements.reserve(std::size_t(vector->capacity));
        }
        vector->elements.push_back(decode(q, end));
        q = vector->elements.back()->next;
      }
      break;
    }
    case XT_LIST:
      decodeOldList(static_cast<Rlist*>(value), p, end);
      break;
    case XT_LIST_NOTAG:
    case XT_LIST_TAG:
      decodeChainedList(static_cast<Rlist*>(value), p, end, value->type == XT_LIST_TAG);
      break;
    default:
      break;
    }
  }

  // The order is head, tail, tag, and the content may stop after any of them. The tail is a
  // complete value of its own, so each further node costs a level of depth.
  void decodeOldList(Rlist* list, const char* p, const char* end) {
    if (p >= end)
      return;
    list->head = decode(p, end);
    p = list->head->next;
    if (p < end) {
      std::unique_ptr<Rexp> tail = decode(p, end);
      p = tail->next;
      // A second value of another type is dropped, but its bytes count as read, so the value after
      // it is still taken as the tag. The check also makes the cast valid.
      if (tail->type == XT_LIST)
        list->tail.reset(static_cast<Rlist*>(tail.release()));
    }
    if (p < end)
      list->tag = decode(p, end);
  }

  // Here the pairs lie flat in one content, so a loop builds the chain and its length adds no
  // depth. For the content v1 t1 v2 t2 with tagged set, first takes v1 and t1, and a new link
  // takes v2 and t2.
  void decodeChainedList(Rlist* first, const char* p, const char* end, bool tagged) {
    Rlist* node = first;
    while (p < end) {
      if (node != first || node->head) {
        auto link = std::make_unique<Rlist>();
        link->type = first->type;
        // A link has no header on the wire: both pointers mark its pair and its length stays 0.
        // The first node alone carries the content bytes.
        link->headerPos = p;
        link->data = p;
        link->message = message;
        Rlist* raw = link.get();
        node->tail = std::move(link);
        node = raw;
      }
      node->head = decode(p, end);
      p = node->head->next;
      if (tagged && p < end) {
        node->tag = decode(p, end);
        p = node->tag->next;
      }
      node->next = p;
    }
    // The loop left first->next at the end of the first pair. The enclosing value reads on from
    // next, so it has to be the end of the whole list again.
    first->next = end;
  }

  std::shared_ptr<const Rmessage> message;
  bool* malformed;
  int depth = 0;
};

std::unique_ptr<Rexp> decodeValue(const char* position, const char* end,
                                  std::shared_ptr<const Rmessage> message, bool* malformed) {
  bool scratch = false;
  ValueDecoder decoder(std::move(message), malformed ? malformed : &scratch);
  return decoder.decode(position, end);
}

Rexp::Rexp(int typeCode, const char* bytes, int count, std::unique_ptr<Rexp> valueAttribute)
    : attribute(std::move(valueAttribute)), type(typeCode) {
  if (count > 0)
    ownBytes = QByteArray(bytes, count);
  length = std::uint32_t(ownBytes.size());
  data = ownBytes.constData();
  // Points into the caller's buffer, not into the copy behind data, so it is good only while that
  // buffer exists.
  next = bytes ? bytes + std::max(count, 0) : nullptr;
}

Rexp::Rexp(std::shared_ptr<const Rmessage> answer, bool* malformed) {
  bool scratch = false;
  bool* flag = malformed ? malformed : &scratch;
  // Taken before the move; the decoder then holds the share that keeps m valid.
  const Rmessage* m = answer.get();
  ValueDecoder decoder(std::move(answer), flag);
  if (!m || m->parameterCount < 1) {
    *flag = true;
    decoder.decodeHeader(this, nullptr, nullptr);
    return;
  }
  decoder.decodeHeader(this, m->parameterContent(0), m->parameterEnd(0));
}

Rexp::Rexp(const char* position, std::shared_ptr<const Rmessage> answer, bool* malformed) {
  bool scratch = false;
  bool* flag = malformed ? malformed : &scratch;
  const Rmessage* m = answer.get();
  ValueDecoder decoder(std::move(answer), flag);
  const char* begin = m ? m->bodyData() : nullptr;
  const char* end = begin ? begin + m->bodyLength : nullptr;
  // Only a header inside the body is read: the position may come from anywhere.
  if (!begin || position < begin || position >= end) {
    *flag = true;
    decoder.decodeHeader(this, nullptr, nullptr);
    return;
  }
  decoder.decodeHeader(this, position, end);
}

Rexp::~Rexp() = default;

namespace {

// length leaves the attribute out, but the length in the header has to cover it.
std::uint64_t encodedContent(const Rexp& value) {
  return std::uint64_t(value.length) + (value.attribute ? value.attribute->wireSize() : 0);
}

} // namespace

std::uint32_t Rexp::wireSize() const {
  const std::uint64_t content = encodedContent(*this);
  return std::uint32_t(content + (content >= 0x800000 ? 8 : 4));
}

void Rexp::writeTo(QByteArray* out) const {
  // The attribute (names, dimensions, class) is part of the value: without it a named list
  // would arrive unnamed.
  const auto content = std::uint32_t(encodedContent(*this));
  const std::uint32_t code = std::uint32_t(type) | (attribute ? XT_HAS_ATTR : 0);
  // This limit must match the one in wireSize, because a parent's header already counts this size.
  // The first word keeps the low 24 bits of the length: for 0x1000000 bytes it holds only type and
  // flags, and the second word is 1.
  if (content > 0x7FFFFF) {
    appendWord(out, (content << 8) | code | XT_LARGE);
    appendWord(out, content >> 24);
  } else {
    appendWord(out, (content << 8) | code);
  }
  if (attribute)
    attribute->writeTo(out);
  // The raw content is copied, so changes to decoded members such as elements or texts do not
  // reach the output.
  if (length > 0)
    out->append(data, qsizetype(length));
}

std::uint32_t Rexp::contentLength() const { return length; }

void Rexp::printTo(QByteArray* out) const {
  *out += "Rexp[type=" + QByteArray::number(type) + ",len=" + QByteArray::number(length) + "]";
}

QByteArray Rexp::printed() const {
  QByteArray out;
  printTo(&out);
  return out;
}

const Rexp* Rexp::attributeNamed(const QByteArray& name) const {
  if (!attribute || (attribute->type != XT_LIST && attribute->type != XT_LIST_NOTAG &&
                     attribute->type != XT_LIST_TAG))
    return nullptr;
  // Nodes without a tag, as in an XT_LIST_NOTAG list, cannot match. A matching node without a head
  // gives null, just like a missing name.
  for (const auto* node = static_cast<const Rlist*>(attribute.get()); node;
       node = node->tail.get()) {
    if (node->tag && (node->tag->type == XT_SYM || node->tag->type == XT_SYMNAME) &&
        static_cast<const Rsymbol*>(node->tag.get())->name == name)
      return node->head.get();
  }
  return nullptr;
}

std::vector<QByteArray> Rexp::attributeNameList() const {
  std::vector<QByteArray> names;
  if (!attribute || (attribute->type != XT_LIST && attribute->type != XT_LIST_NOTAG &&
                     attribute->type != XT_LIST_TAG))
    return names;
  for (const auto* node = static_cast<const Rlist*>(attribute.get()); node;
       node = node->tail.get()) {
    if (node->tag && (node->tag->type == XT_SYM || node->tag->type == XT_SYMNAME))
      names.push_back(static_cast<const Rsymbol*>(node->tag.get())->name);
  }
  return names;
}

void Rinteger::printTo(QByteArray* out) const {
  *out += "Rinteger[" + QByteArray::number(length / 4) + "]";
}

void Rdouble::printTo(QByteArray* out) const {
  *out += "Rdouble[" + QByteArray::number(length / 8) + "]";
}

// The search stops at length because a malformed text may lack its zero byte; then the whole
// content is returned. Padding after the zero is left out.
QByteArray Rstring::text() const {
  const void* zero = std::memchr(data, 0, length);
  return QByteArray(data, zero ? static_cast<const char*>(zero) - data : qsizetype(length));
}

void Rstring::printTo(QByteArray* out) const { *out += '"' + text() + '"'; }

void Rsymbol::printTo(QByteArray* out) const { *out += "Rsymbol[" + name + "]"; }

// Reads the name again from data, but without a malformed flag: if the zero byte is missing, the
// name runs to the end of the content.
void Rsymbol::resolveName() {
  name = QByteArray();
  if (!data)
    return;
  const char* p = data;
  const char* end = data + length;
  if (type == XT_SYM) {
    if (length < 4 || static_cast<unsigned char>(*p) != XT_STR)
      return;
    p += 4;
  } else if (type != XT_SYMNAME) {
    return;
  }
  const void* zero = std::memchr(p, 0, std::size_t(end - p));
  name = QByteArray(p, (zero ? static_cast<const char*>(zero) : end) - p);
}

QByteArray Rstrings::textAt(std::uint32_t index) const {
  return index < texts.size() ? texts[index] : QByteArray();
}

int Rstrings::indexOfText(const QByteArray& text) const {
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i] == text)
      return int(i);
  return -1;
}

void Rstrings::printTo(QByteArray* out) const {
  *out += "char*[" + QByteArray::number(qulonglong(texts.size())) + "]\"";
  if (!texts.empty())
    *out += texts.front() + "\"..";
}

const Rexp* Rvector::elementAt(int index) const {
  return index >= 0 && index < count() ? elements[std::size_t(index)].get() : nullptr;
}

int Rvector::indexOfElement(const Rexp* value) const {
  for (int i = 0; i < count(); ++i)
    if (elements[std::size_t(i)].get() == value)
      return i;
  return -1;
}

// Other elements are skipped, so positions in the result can differ from element indexes;
// indexOfText counts over all elements.
std::vector<QByteArray> Rvector::textElements() const {
  std::vector<QByteArray> out;
  for (const auto& e : elements)
    if (e && e->type == XT_STR)
      out.push_back(static_cast<const Rstring*>(e.get())->text());
  return out;
}

int Rvector::indexOfText(const QByteArray& text) const {
  for (int i = 0; i < count(); ++i) {
    const Rexp* e = elements[std::size_t(i)].get();
    if (e && e->type == XT_STR && static_cast<const Rstring*>(e)->text() == text)
      return i;
  }
  return -1;
}

const Rexp* Rvector::elementNamed(const QByteArray& name) const {
  if (elements.empty() || !attribute ||
      (attribute->type != XT_LIST && attribute->type != XT_LIST_TAG))
    return nullptr;
  const Rexp* names = attributeNamed("names");
  if (!names)
    return nullptr;
  // Names may come as a single text, a vector of texts or a text array. For the names a, b, c and
  // the wanted name b the index is 1. elementAt turns -1, or a position past the last element,
  // into null.
  int index = -1;
  if (names->type == XT_STR)
    index = static_cast<const Rstring*>(names)->text() == name ? 0 : -1;
  else if (names->type == XT_VECTOR)
    index = static_cast<const Rvector*>(names)->indexOfText(name);
  else if (names->type == XT_ARRAY_STR)
    index = static_cast<const Rstrings*>(names)->indexOfText(name);
  return elementAt(index);
}

void Rvector::printTo(QByteArray* out) const {
  *out += "Rvector[count=" + QByteArray::number(count()) + ":";
  for (int i = 0; i < count(); ++i) {
    if (i > 0)
      *out += ',';
    if (elements[std::size_t(i)])
      elements[std::size_t(i)]->printTo(out);
    else
      *out += "NULL";
  }
  *out += "]";
}

Rlist::~Rlist() {
  // Long pairlists are chained through their tails: unlink them one by one, so that the
  // destruction does not recurse once per node.
  std::unique_ptr<Rlist> rest = std::move(tail);
  // The move takes the tail out of a node before that node is deleted, so its own destructor finds
  // nothing left to unlink.
  while (rest)
    rest = std::move(rest->tail);
}

void Rlist::printTo(QByteArray* out) const {
  *out += "Rlist[tag=";
  if (tag)
    tag->printTo(out);
  else
    *out += "<none>";
  *out += ",head=";
  if (head)
    head->printTo(out);
  else
    *out += "<none>";
  if (tail) {
    *out += ",tail=";
    tail->printTo(out);
  }
  *out += "]";
}

} // namespace QVornaRServe
