// g.tec HDF5 reader: the recording description, extents and asynchronous events, and windows of
// one channel read as hyperslabs.

#include "formats/gtechdf5header.h"

#include "core/vornadebug.h"
#include "core/vornaxml.h"
#include "formats/headerfield.h"

#include <H5Cpp.h>

#include <QtCore/QDateTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace vornaFileTypes {

namespace {

// Checks that the HDF5 library loaded at run time is the one these headers describe, and
// initialises it.
void startHdf5() {
  H5check_version(H5_VERS_MAJOR, H5_VERS_MINOR, H5_VERS_RELEASE);
  H5open();
  H5::Exception::dontPrint();
}

// What a data set may claim of the file it lies in: every size and address read from the file
// is checked against these before the HDF5 library acts on it, so that a damaged file is refused
// with this reader's error instead of reaching the library's own faults (it allocates what a
// descriptor claims, and loops on a heap object of size 0).
struct FileLimits {
  std::string path;
  hsize_t size = 0;         // bytes of the file
  std::size_t addrSize = 8; // bytes of an address in the file
  std::size_t lengthSize = 8;
};

FileLimits limitsOf(const H5::H5File& file, const std::string& path) {
  FileLimits limits;
  limits.path = path;
  limits.size = file.getFileSize();
  // Through the C interface: the C++ layer's getCreatePlist() copies the file's creation list and
  // never closes the one it was handed, so every file opened kept a property list for good.
  const hid_t create = H5Fget_create_plist(file.getId());
  if (create < 0)
    throw std::length_error("the file's creation properties could not be read");
  const herr_t sizes = H5Pget_sizes(create, &limits.addrSize, &limits.lengthSize);
  H5Pclose(create);
  if (sizes < 0)
    throw std::length_error("the file's address and length sizes could not be read");
  if (limits.addrSize < 1 || limits.addrSize > 8 || limits.lengthSize < 1 || limits.lengthSize > 8)
    throw std::length_error("the file's address or length size is not 1 to 8 bytes");
  return limits;
}

// The largest data set the reader takes (elements times their size in memory): far beyond any
// recording, far below what would exhaust the memory.
constexpr hsize_t kMaxDataBytes = hsize_t(1) << 34;
// Deflate's best ratio is about 1032:1: chunked data that claim more than this per stored byte
// are no compressed recording but a descriptor without data.
constexpr hsize_t kMaxCompression = 1100;
// A global heap collection holds the texts of the description; far below this in any file.
constexpr std::uint64_t kMaxHeapBytes = std::uint64_t(1) << 28;
// One chunk is decompressed at a time into a buffer of its size.
constexpr hsize_t kMaxChunkBytes = hsize_t(1) << 28;

// Little-endian unsigned integer of `width` bytes.
std::uint64_t gtechdf5headerDecode(const unsigned char* p, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = (value << 8) | p[i];
  return value;
}

// `what` lies beyond the end of the file: a file cut short, or one whose numbers are damaged.
[[noreturn]] void refuseBeyondTheEnd(const FileLimits& limits, const std::string& what) {
  throw std::length_error(what + " lies beyond the end of the file (" +
                          std::to_string(limits.size) +
                          " bytes): the file is damaged or truncated");
}

std::vector<unsigned char> fileBytes(const FileLimits& limits, std::uint64_t offset,
                                     std::uint64_t count, const std::string& what) {
  if (offset > limits.size || count > limits.size - offset)
    refuseBeyondTheEnd(limits, what);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
  std::ifstream in(limits.path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count)))
    throw std::length_error(what + " could not be read");
  return bytes;
}

// Storage the data set's elements need in the file against what it has: contiguous and compact
// data hold every element, chunked data at least a compressed share, and no other layout
// (external files, virtual data sets) is taken.
void checkStorage(const FileLimits& limits, const H5::DataSet& ds, hsize_t elements,
                  hsize_t elementSize, const std::string& what) {
  if (elementSize == 0 || elements > kMaxDataBytes / elementSize)
    throw std::length_error(what + " claims more elements than the reader takes");
  const hsize_t bytes = elements * elementSize;
  const H5::DSetCreatPropList create = ds.getCreatePlist();
  if (create.getExternalCount() > 0)
    throw std::length_error(what + " is stored outside the file");
  const hsize_t stored = ds.getStorageSize();
  if (stored > limits.size)
    throw std::length_error(what + " claims more storage than the file holds");
  switch (create.getLayout()) {
  case H5D_COMPACT:
    if (bytes > limits.size)
      throw std::length_error(what + " claims more data than the file holds");
    // The library copies the extents' worth out of the data kept in the header, however little
    // that is (from a null buffer when there is none).
    if (stored < elements * ds.getDataType().getSize())
      throw std::length_error(what + " holds less data than its extents claim");
    return;
  case H5D_CONTIGUOUS: {
    if (bytes > limits.size)
      throw std::length_error(what + " claims more data than the file holds");
    const haddr_t offset = ds.getOffset();
    if (offset != HADDR_UNDEF && (offset > limits.size || bytes > limits.size - offset))
      refuseBeyondTheEnd(limits, what);
    return;
  }
  case H5D_CHUNKED: {
    const int rank = create.getChunk(0, nullptr);
    if (rank < 1 || rank > H5S_MAX_RANK)
      throw std::length_error(what + " has chunks of no valid rank");
    std::vector<hsize_t> chunk(static_cast<std::size_t>(rank));
    create.getChunk(rank, chunk.data());
    hsize_t chunkBytes = elementSize;
    for (const hsize_t c : chunk) {
      if (c == 0 || chunkBytes > kMaxChunkBytes / c)
        throw std::length_error(what + " has chunks larger than the reader takes");
      chunkBytes *= c;
    }
    if (bytes / kMaxCompression > stored)
      throw std::length_error(what + " claims more data than its storage can hold");
    return;
  }
  default:
    throw std::length_error(what + " is not stored in a layout the reader takes");
  }
}

// A variable-length string as the file holds it: its length and the global heap object with its
// bytes. The descriptor and the heap collection are walked here as the library would walk them,
// and the text is refused unless its object is there, whole, and exactly as long as the string.
void checkVariableString(const FileLimits& limits, const H5::DataSet& ds, const std::string& what) {
  // The characters' type: the library sizes its conversion buffer by length times its size.
  const H5::DataType type = ds.getDataType();
  const hid_t characters = H5Tget_super(type.getId());
  const std::size_t characterSize = characters < 0 ? 0 : H5Tget_size(characters);
  if (characters >= 0)
    H5Tclose(characters);
  if (characterSize != 1)
    throw std::length_error(what + " is not made of one-byte characters");
  if (ds.getCreatePlist().getLayout() != H5D_CONTIGUOUS || ds.getOffset() == HADDR_UNDEF)
    throw std::length_error(what + " is not stored as a plain data set");
  // Length (4 bytes), heap collection address, object index (4 bytes).
  const std::size_t descriptorSize = 4 + limits.addrSize + 4;
  if (ds.getStorageSize() != descriptorSize)
    throw std::length_error(what + " has no valid variable-length descriptor");
  const std::vector<unsigned char> d = fileBytes(limits, ds.getOffset(), descriptorSize, what);
  const std::uint64_t length = gtechdf5headerDecode(d.data(), 4);
  const std::uint64_t collection = gtechdf5headerDecode(d.data() + 4, limits.addrSize);
  const std::uint64_t index = gtechdf5headerDecode(d.data() + 4 + limits.addrSize, 4);
  if (collection == 0) // a null string: no heap object is read
    return;
  if (index == 0 || index > 0xffff)
    throw std::length_error(what + " names no valid heap object");
  // "GCOL", version 1, three reserved bytes, the collection's size.
  const std::string heap = what + "'s heap collection";
  const std::size_t header = 8 + limits.lengthSize;
  const std::vector<unsigned char> h = fileBytes(limits, collection, header, heap);
  if (std::memcmp(h.data(), "GCOL", 4) != 0 || h[4] != 1)
    throw std::length_error(what + " points to no heap collection");
  const std::uint64_t size = gtechdf5headerDecode(h.data() + 8, limits.lengthSize);
  if (size < header)
    throw std::length_error(heap + " is smaller than its header");
  if (size > kMaxHeapBytes)
    throw std::length_error(heap + " is larger than the reader takes");
  const std::vector<unsigned char> c = fileBytes(limits, collection, size, heap);
  // Objects: index (2 bytes), references (2), reserved (4), size, data padded to 8 bytes.
  // Object 0 is the free space, whose size includes its header; a tail too short for a header
  // is free space too.
  const std::uint64_t objectHeader = 8 + limits.lengthSize;
  // The library decodes the whole collection, not only the object asked for.
  std::uint64_t p = header;
  bool found = false;
  while (p < size) {
    if (size - p < objectHeader)
      break;
    const std::uint64_t id = gtechdf5headerDecode(c.data() + p, 2);
    const std::uint64_t bytes = gtechdf5headerDecode(c.data() + p + 8, limits.lengthSize);
    if (bytes > size)
      throw std::length_error(heap + " holds an object larger than itself");
    const std::uint64_t need = id == 0 ? bytes : objectHeader + ((bytes + 7) / 8) * 8;
    if (need < objectHeader || need > size - p)
      throw std::length_error(heap + " holds an object that does not fit it");
    // The library copies the whole object into a buffer of the string's length.
    if (id == index) {
      if (bytes != length)
        throw std::length_error(what + " and its heap object differ in length");
      found = true;
    }
    p += need;
  }
  if (!found)
    throw std::length_error(what + "'s heap object is missing");
}

void requireInFile(const FileLimits& limits, std::uint64_t address, std::uint64_t bytes,
                   const std::string& what) {
  if (address > limits.size || bytes > limits.size - address)
    refuseBeyondTheEnd(limits, what);
}

// The HDF5 structures in the words of a user who knows the file's groups and data sets: each
// named after the object it belongs to ("RawData/Samples", the root group).
std::string headerOf(const std::string& object) { return "the HDF5 header of " + object; }
std::string memberListOf(const std::string& group) { return "the member list of " + group; }
const char* const kFileHeader = "the HDF5 file header";
const char* const kDriverInformation = "the driver information the HDF5 file header names";

struct HeaderMessage {
  std::uint64_t type = 0;
  unsigned flags = 0;
  std::uint64_t data = 0; // where the message's data starts in the file
  std::uint64_t bytes = 0;
};

// Calls `visit` for each message of the version 1 object header at `at`, following its
// continuation blocks; each message and block must lie in the file. Messages: type (2 bytes),
// size (2), flags and 3 reserved, data; a continuation message (0x10) gives the address and
// length of the next block. Headers of a later version are left to the library.
// `object` names the group or data set in the refusals.
template <class Visit>
void forEachHeaderMessage(const FileLimits& limits, std::uint64_t at, const std::string& object,
                          Visit&& visit) {
  constexpr std::size_t kMaxBlocks = 64;
  const std::string header = headerOf(object);
  const std::string continuation = "the continuation of " + header;
  requireInFile(limits, at, 16, header);
  const std::vector<unsigned char> h = fileBytes(limits, at, 16, header);
  if (h[0] != 1)
    return;
  // Every message of each block counts, whatever the header's message count says, and every
  // continuation is followed: the library loads each block a continuation names, wherever it
  // stands, and reads a continuation's address and length even from a message too short to
  // hold them, before it compares anything.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks = {
      {at + 16, gtechdf5headerDecode(h.data() + 8, 4)}};
  for (std::size_t b = 0; b < blocks.size() && b < kMaxBlocks; ++b) {
    const std::uint64_t block = blocks[b].first;
    requireInFile(limits, block, blocks[b].second, b == 0 ? header : continuation);
    const std::uint64_t blockEnd = block + blocks[b].second;
    for (std::uint64_t p = block; p + 8 <= blockEnd;) {
      const std::vector<unsigned char> m = fileBytes(limits, p, 8, header);
      HeaderMessage message;
      message.type = gtechdf5headerDecode(m.data(), 2);
      message.bytes = gtechdf5headerDecode(m.data() + 2, 2);
      message.flags = m[4];
      message.data = p + 8;
      if (message.bytes > blockEnd - p - 8)
        throw std::length_error(header + " holds a message longer than the header: the file is "
                                         "damaged");
      if (message.type == 0x10) {
        const std::vector<unsigned char> d =
            fileBytes(limits, p + 8, limits.addrSize + limits.lengthSize, continuation);
        const std::uint64_t next = gtechdf5headerDecode(d.data(), limits.addrSize);
        const std::uint64_t length =
            gtechdf5headerDecode(d.data() + limits.addrSize, limits.lengthSize);
        requireInFile(limits, next, length, continuation);
        blocks.emplace_back(next, length);
      }
      visit(message);
      p += 8 + message.bytes;
    }
  }
}

// The superblock of version 0 or 1, checked before the HDF5 library opens the file: its driver
// information block, if it names one, must lie in the file with the size it claims (the library
// reads a block of that size, up to 4 GB, filling what lies beyond the end with zeros). The
// library looks for the superblock at offset 0 and then at every power of two from 512 on, and
// takes the place where it found it for the base of the file's addresses whatever base address
// the superblock states: the block is looked for there, and also where the stated base puts it.
// Returns the file's limits when the superblock is one of those versions at offset 0.
std::optional<FileLimits> checkSuperblock(const std::string& path) {
  std::error_code failed;
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  if (failed)
    return std::nullopt; // the library reports a file it cannot open
  FileLimits limits;
  limits.path = path;
  limits.size = size;
  static const unsigned char signature[8] = {0x89, 'H', 'D', 'F', '\r', '\n', 0x1a, '\n'};
  for (std::uint64_t at = 0; at + 24 <= size; at = at == 0 ? 512 : 2 * at) {
    const std::vector<unsigned char> head = fileBytes(limits, at, 24, kFileHeader);
    if (std::memcmp(head.data(), signature, 8) != 0)
      continue;
    const int version = head[8];
    if (version > 1)
      return std::nullopt; // later versions keep their driver information elsewhere
    const std::size_t addrSize = head[13];
    const std::size_t lengthSize = head[14];
    if (addrSize < 1 || addrSize > 8 || lengthSize < 1 || lengthSize > 8)
      return std::nullopt; // refused by the library itself
    limits.addrSize = addrSize;
    limits.lengthSize = lengthSize;
    // Base, free-space, end-of-file and driver information addresses after the fixed part.
    const std::uint64_t fixed = version == 0 ? 24 : 28;
    const std::vector<unsigned char> a = fileBytes(limits, at + fixed, 4 * addrSize, kFileHeader);
    const std::uint64_t base = gtechdf5headerDecode(a.data(), addrSize);
    const std::uint64_t driver = gtechdf5headerDecode(a.data() + 3 * addrSize, addrSize);
    const std::uint64_t undefined =
        addrSize == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * addrSize)) - 1;
    if (driver != undefined) {
      // Version, three reserved bytes, the size of the information, the driver's name.
      constexpr std::uint64_t header = 16;
      for (const std::uint64_t from : {at, base}) {
        if (from > size || driver > size - from)
          refuseBeyondTheEnd(limits, kDriverInformation);
        const std::vector<unsigned char> d =
            fileBytes(limits, from + driver, header, kDriverInformation);
        requireInFile(limits, from + driver + header, gtechdf5headerDecode(d.data() + 4, 4),
                      kDriverInformation);
      }
    }
    if (at != 0)
      return std::nullopt;
    return limits;
  }
  return std::nullopt;
}

// The groups' symbol tables of a file with a version 0 or 1 superblock, walked from the root's
// cached entry before the HDF5 library walks them: every B-tree node and symbol node must lie in
// the file. The library takes an address of all ones (its "undefined") for one next to its empty
// metadata cache and copies from a null buffer. Groups without a cached table, and files with a
// later superblock, are left to the library's own checks.
class GroupTreeCheck {
public:
  explicit GroupTreeCheck(const FileLimits& limits) : limits_(limits) {}

  void run() {
    const std::vector<unsigned char> sb = fileBytes(limits_, 0, 9, kFileHeader);
    if (sb[8] > 1)
      return;
    // Signature, versions, sizes, the two K values of version 0 (and 4 more bytes of version
    // 1), flags, four addresses, then the root's symbol table entry.
    const std::uint64_t entry = (sb[8] == 0 ? 24 : 28) + 4 * limits_.addrSize;
    visitEntry(entry, 0, std::string(), kFileHeader);
  }

private:
  // Where a group's local heap keeps its members' names.
  struct Names {
    std::uint64_t data = 0;
    std::uint64_t bytes = 0;
    bool valid = false;
  };

  std::size_t entryBytes() const { return limits_.lengthSize + limits_.addrSize + 24; }

  void require(std::uint64_t address, std::uint64_t bytes, const std::string& what) const {
    requireInFile(limits_, address, bytes, what);
  }

  // The object at `path` ("" for the root group, "RawData/Samples" below it) in the refusals.
  static std::string objectWords(const std::string& path) {
    return path.empty() ? std::string("the root group") : "\"" + path + "\"";
  }
  static std::string membersOf(const std::string& path) {
    return memberListOf(path.empty() ? std::string("the root group")
                                     : "the group \"" + path + "\"");
  }

  // The name kept at `offset` of a group's heap; "(unnamed)" where the heap holds none there.
  std::string memberName(const Names& names, std::uint64_t offset, const std::string& what) const {
    constexpr std::uint64_t kLongestName = 256;
    if (!names.valid || offset >= names.bytes)
      return "(unnamed)";
    const std::vector<unsigned char> b =
        fileBytes(limits_, names.data + offset, std::min(names.bytes - offset, kLongestName), what);
    const auto end = std::find(b.begin(), b.end(), static_cast<unsigned char>(0));
    if (end == b.end() || end == b.begin())
      return "(unnamed)";
    return std::string(b.begin(), end);
  }

  // A symbol table entry: a group that caches its B-tree and heap addresses has them checked.
  // `where` is what holds the entry, for a refusal.
  void visitEntry(std::uint64_t at, int depth, const std::string& path, const std::string& where) {
    require(at, entryBytes(), where);
    const std::vector<unsigned char> e = fileBytes(limits_, at, entryBytes(), where);
    const std::size_t cache = limits_.lengthSize + limits_.addrSize;
    const std::uint64_t header =
        gtechdf5headerDecode(e.data() + limits_.lengthSize, limits_.addrSize);
    require(header, 1, headerOf(objectWords(path)));
    visitObjectHeader(header, depth, path);
    if (gtechdf5headerDecode(e.data() + cache, 4) != 1)
      return;
    const std::uint64_t tree = gtechdf5headerDecode(e.data() + cache + 8, limits_.addrSize);
    const std::uint64_t heap =
        gtechdf5headerDecode(e.data() + cache + 8 + limits_.addrSize, limits_.addrSize);
    const Names names = visitHeap(heap, path);
    visitTree(tree, depth, path, names);
  }

  // The symbol table message of a group's object header is what the library walks, whatever
  // the entry caches.
  void visitObjectHeader(std::uint64_t at, int depth, const std::string& path) {
    if (depth > kMaxDepth || !seenHeaders_.insert(at).second)
      return;
    const std::string object = objectWords(path);
    forEachHeaderMessage(limits_, at, object, [&](const HeaderMessage& m) {
      if (m.type == 0x11 && m.bytes >= 2 * limits_.addrSize) {
        const std::vector<unsigned char> d =
            fileBytes(limits_, m.data, 2 * limits_.addrSize, headerOf(object));
        const Names names =
            visitHeap(gtechdf5headerDecode(d.data() + limits_.addrSize, limits_.addrSize), path);
        visitTree(gtechdf5headerDecode(d.data(), limits_.addrSize), depth + 1, path, names);
      }
    });
  }

  // A group's local heap: its data segment must lie in the file (the library takes a block of
  // the claimed size, all but 2^64 bytes for a damaged one).
  Names visitHeap(std::uint64_t at, const std::string& path) {
    const std::string what = membersOf(path);
    const std::size_t header = 8 + 2 * limits_.lengthSize + limits_.addrSize;
    require(at, header, what);
    const std::vector<unsigned char> h = fileBytes(limits_, at, header, what);
    if (std::memcmp(h.data(), "HEAP", 4) != 0)
      return {}; // not a heap: the library refuses it itself
    const std::uint64_t bytes = gtechdf5headerDecode(h.data() + 8, limits_.lengthSize);
    const std::uint64_t data =
        gtechdf5headerDecode(h.data() + 8 + 2 * limits_.lengthSize, limits_.addrSize);
    require(data, bytes, what);
    const Names names{data, bytes, true};
    // The free list: each free block holds the offset of the next (1 ends the list) and its own
    // size. The library follows it without remembering where it has been, taking memory for
    // every step, so a list that comes back to a block never ends.
    constexpr std::uint64_t kEnd = 1;
    const std::uint64_t entry = 2 * limits_.lengthSize;
    std::set<std::uint64_t> visited;
    for (std::uint64_t block =
             gtechdf5headerDecode(h.data() + 8 + limits_.lengthSize, limits_.lengthSize);
         block != kEnd;) {
      if (block >= bytes)
        return names; // refused by the library itself
      if (entry > bytes - block)
        throw std::length_error(what + " has a free block beyond its end: the file is damaged");
      if (!visited.insert(block).second)
        throw std::length_error(what + " has a free list that comes back on itself: the file is "
                                       "damaged");
      const std::vector<unsigned char> f = fileBytes(limits_, data + block, entry, what);
      block = gtechdf5headerDecode(f.data(), limits_.lengthSize);
      if (block == 0)
        return names; // refused by the library itself
    }
    return names;
  }

  void visitTree(std::uint64_t at, int depth, const std::string& path, const Names& names) {
    // Nested deeper than any file holds, or visited before: a cycle stops here.
    if (depth > kMaxDepth || !seen_.insert(at).second)
      return;
    const std::string what = membersOf(path);
    const std::size_t nodeHeader = 8 + 2 * limits_.addrSize;
    require(at, nodeHeader, what);
    const std::vector<unsigned char> h = fileBytes(limits_, at, nodeHeader, what);
    if (std::memcmp(h.data(), "TREE", 4) != 0 || h[4] != 0)
      return; // not a group node: the library refuses it itself
    const int level = h[5];
    const std::uint64_t used = gtechdf5headerDecode(h.data() + 6, 2);
    const std::size_t pair = limits_.lengthSize + limits_.addrSize;
    require(at, nodeHeader + used * pair + limits_.lengthSize, what);
    const std::vector<unsigned char> body = fileBytes(limits_, at + nodeHeader, used * pair, what);
    for (std::uint64_t i = 0; i < used; ++i) {
      const std::uint64_t child =
          gtechdf5headerDecode(body.data() + i * pair + limits_.lengthSize, limits_.addrSize);
      if (level > 0)
        visitTree(child, depth + 1, path, names);
      else
        visitSymbols(child, depth + 1, path, names);
    }
  }

  void visitSymbols(std::uint64_t at, int depth, const std::string& path, const Names& names) {
    if (depth > kMaxDepth || !seen_.insert(at).second)
      return;
    const std::string what = membersOf(path);
    require(at, 8, what);
    const std::vector<unsigned char> h = fileBytes(limits_, at, 8, what);
    if (std::memcmp(h.data(), "SNOD", 4) != 0)
      return;
    const std::uint64_t count = gtechdf5headerDecode(h.data() + 6, 2);
    require(at + 8, count * entryBytes(), what);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t entry = at + 8 + i * entryBytes();
      // The entry begins with the offset of the member's name in the group's heap.
      const std::vector<unsigned char> e = fileBytes(limits_, entry, limits_.lengthSize, what);
      const std::string name =
          memberName(names, gtechdf5headerDecode(e.data(), limits_.lengthSize), what);
      visitEntry(entry, depth + 1, path.empty() ? name : path + "/" + name, what);
    }
  }

  static constexpr int kMaxDepth = 64;
  const FileLimits& limits_;
  std::set<std::uint64_t> seen_;
  std::set<std::uint64_t> seenHeaders_;
};

// What the HDF5 library reads while it opens the file, checked before it does: the superblock's
// driver information and the root group's object header with its continuations (it loads them
// before anything of ours could run), and the rest of the group tree with them.
void checkBeforeOpening(const std::string& path) {
  if (const std::optional<FileLimits> limits = checkSuperblock(path))
    GroupTreeCheck(*limits).run();
}

// A data set's header checked before the HDF5 library opens it. Opening decodes its datatype,
// filter and external-file messages, and the library copies the member names of a compound or
// enumeration type and the external file names with strdup, reading past the message where a
// damaged file leaves a name unterminated; filter names it measures with strlen. The reader takes
// strings and numbers only, from the file itself, so any other type class (also as the base of a
// variable-length type), a type stored elsewhere, or an external file list refuses the data set;
// a filter name must end within its message.
void checkDataSetHeader(const FileLimits& limits, std::uint64_t at, const std::string& what) {
  const auto plainClass = [](unsigned char c) {
    const int kind = c & 0x0F;
    return kind == 0 || kind == 1 || kind == 3;
  };
  forEachHeaderMessage(limits, at, what, [&](const HeaderMessage& m) {
    if (m.type == 0x0003) {
      if (m.flags & 0x02)
        throw std::length_error(what + " has its type stored elsewhere");
      const std::vector<unsigned char> t =
          fileBytes(limits, m.data, std::min<std::uint64_t>(m.bytes, 9), headerOf(what));
      if (t.empty() || ((t[0] & 0x0F) == 9 ? t.size() < 9 || !plainClass(t[8]) : !plainClass(t[0])))
        throw std::length_error(what + " has a type the reader does not take");
    } else if (m.type == 0x0007) {
      throw std::length_error(what + " is stored in external files");
    } else if (m.type == 0x000B) {
      const std::vector<unsigned char> d = fileBytes(limits, m.data, m.bytes, headerOf(what));
      if (d.size() < 2)
        throw std::length_error(what + " has a damaged filter message");
      const int version = d[0];
      if (version != 1 && version != 2)
        return; // refused by the library itself
      std::size_t p = version == 1 ? 8 : 2;
      for (int f = 0; f < d[1]; ++f) {
        if (p + 2 > d.size())
          throw std::length_error(what + " has a damaged filter message");
        const std::uint64_t id = gtechdf5headerDecode(d.data() + p, 2);
        const bool named = version == 1 || id >= 256;
        if (p + (named ? 8 : 6) > d.size())
          throw std::length_error(what + " has a damaged filter message");
        const std::uint64_t nameBytes = named ? gtechdf5headerDecode(d.data() + p + 2, 2) : 0;
        const std::size_t fixed = named ? 8 : 6;
        const std::uint64_t values = gtechdf5headerDecode(d.data() + p + fixed - 2, 2);
        p += fixed;
        const std::uint64_t stored = version == 1 ? (nameBytes + 7) / 8 * 8 : nameBytes;
        if (stored > d.size() - p ||
            (nameBytes > 0 && std::memchr(d.data() + p, 0, std::size_t(nameBytes)) == nullptr))
          throw std::length_error(what + " has a damaged filter name");
        p += std::size_t(stored);
        const std::uint64_t valueBytes = 4 * (version == 1 ? (values + 1) / 2 * 2 : values);
        if (valueBytes > d.size() - p)
          throw std::length_error(what + " has a damaged filter message");
        p += std::size_t(valueBytes);
      }
    }
  });
}

// The file opened read-only, or refused saying why: HDF5's own "H5Fopen failed" tells neither a
// file that is not there nor one that is no HDF5 file. The library finds a superblock at offset
// 0 or at a power of two from 512 on; a file without its signature at any of them is none.
H5::H5File openRecording(const std::string& path) {
  std::error_code failed;
  if (!std::filesystem::exists(path, failed))
    throw std::runtime_error("the file does not exist");
  const std::uintmax_t size = std::filesystem::file_size(path, failed);
  std::ifstream in(path, std::ios::binary);
  if (failed || !in)
    throw std::runtime_error("the file cannot be read");
  static const char signature[8] = {'\x89', 'H', 'D', 'F', '\r', '\n', '\x1a', '\n'};
  bool found = false;
  for (std::uintmax_t at = 0; !found && at + sizeof signature <= size;
       at = at == 0 ? 512 : 2 * at) {
    char head[sizeof signature];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(head, sizeof head))
      throw std::runtime_error("the file cannot be read");
    found = std::memcmp(head, signature, sizeof head) == 0;
  }
  if (!found)
    throw std::runtime_error("the file is not an HDF5 file");
  checkBeforeOpening(path);
  try {
    return H5::H5File(path, H5F_ACC_RDONLY);
  } catch (const H5::Exception&) {
    throw std::runtime_error("the file is an HDF5 file the HDF5 library cannot open: it is "
                             "damaged or truncated");
  }
}

// The group `name` below the root, or refused naming it: HDF5's "H5Gopen2 failed" names neither
// the group nor what is wrong with it.
H5::Group openGroupNamed(const H5::H5File& file, const char* name) {
  H5O_info_t info;
  if (H5Lexists(file.getId(), name, H5P_DEFAULT) <= 0 ||
      H5Oget_info_by_name2(file.getId(), name, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0)
    throw std::runtime_error("the file holds no group \"" + std::string(name) +
                             "\": it is no g.tec recording, or not a whole one");
  if (info.type != H5O_TYPE_GROUP)
    throw std::runtime_error("\"" + std::string(name) + "\" in the file is not a group");
  return file.openGroup(name);
}

H5::DataSet openDataSet(const FileLimits& limits, const H5::Group& group, const char* name,
                        const std::string& what) {
  H5O_info_t info;
  if (H5Oget_info_by_name2(group.getId(), name, &info, H5O_INFO_BASIC, H5P_DEFAULT) < 0)
    throw std::length_error(what + " is missing");
  if (info.type != H5O_TYPE_DATASET)
    throw std::length_error(what + " is not a data set");
  checkDataSetHeader(limits, info.addr, what);
  return group.openDataSet(name);
}

// One string, fixed or variable length. Read here rather than by the HDF5 C++ layer's string
// read, which measures a variable-length string without checking that the file holds one (a
// null string crashed it) and writes one pointer per element of the space into a single one.
std::string gtechdf5headerReadText(const FileLimits& limits, const H5::Group& group,
                                   const char* name) {
  const std::string what = std::string("the text \"") + name + "\"";
  H5::DataSet ds = openDataSet(limits, group, name, what);
  if (ds.getTypeClass() != H5T_STRING)
    throw std::length_error(what + " is not a string");
  const H5::StrType type = ds.getStrType();
  const H5::DataSpace space = ds.getSpace();
  if (space.getSimpleExtentNpoints() != 1)
    throw std::length_error(what + " is not a single string");
  if (type.isVariableStr()) {
    checkVariableString(limits, ds, what);
    char* value = nullptr;
    ds.read(&value, type, space);
    std::string text = value ? std::string(value) : std::string();
    H5::DataSet::vlenReclaim(&value, type, space);
    return text;
  }
  checkStorage(limits, ds, 1, type.getSize(), what);
  std::vector<char> bytes(type.getSize(), '\0');
  if (!bytes.empty())
    ds.read(bytes.data(), type, space);
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

std::vector<hsize_t> extents(const H5::DataSet& ds) {
  const H5::DataSpace space = ds.getSpace();
  std::vector<hsize_t> dims(static_cast<std::size_t>(std::max(0, space.getSimpleExtentNdims())));
  if (!dims.empty())
    space.getSimpleExtentDims(dims.data());
  return dims;
}

int extentAsInt(hsize_t e) {
  if (e > static_cast<hsize_t>(INT_MAX))
    throw std::length_error("an extent of the data set \"Samples\" is too large");
  return static_cast<int>(e);
}

// A one-dimensional table of events, converted to the integer type T.
template <class T>
std::vector<T> readTable(const FileLimits& limits, const H5::Group& group, const char* name,
                         const H5::PredType& type) {
  const std::string what = std::string("the event table \"") + name + "\"";
  H5::DataSet ds = openDataSet(limits, group, name, what);
  const H5T_class_t kind = ds.getTypeClass();
  if (kind != H5T_INTEGER && kind != H5T_FLOAT)
    throw std::length_error(what + " holds no numbers");
  const std::vector<hsize_t> dims = extents(ds);
  if (dims.size() != 1)
    throw std::length_error(what + " is not one-dimensional");
  checkStorage(limits, ds, dims[0], std::max<hsize_t>(sizeof(T), ds.getDataType().getSize()), what);
  std::vector<T> table(static_cast<std::size_t>(dims[0]));
  if (!table.empty())
    ds.read(table.data(), type);
  return table;
}

// The samples as the reader takes them: numbers, two or three extents, each within int, the
// storage able to hold them. Returns the extents.
std::vector<hsize_t> checkSamples(const FileLimits& limits, const H5::DataSet& ds) {
  const std::string what = "the data set \"Samples\"";
  const std::vector<hsize_t> dims = extents(ds);
  if (dims.size() < 2)
    throw std::length_error(what + " has fewer than two dimensions");
  const H5T_class_t kind = ds.getTypeClass();
  if (kind != H5T_INTEGER && kind != H5T_FLOAT)
    throw std::length_error(what + " holds no numbers");
  // A channel list is made per channel even when the file holds no samples at all; no amplifier
  // records anywhere near this many.
  constexpr hsize_t kMaxChannels = 1 << 16;
  if (dims[1] > kMaxChannels)
    throw std::length_error(what + " claims more channels than the reader takes");
  // The import dialog would offer a recording of 0 s that no window can be read from; told
  // before the storage, which such a data set may not have.
  if (dims[0] == 0)
    throw std::length_error("the sample count of " + what + " is 0: the file holds no recording");
  // Nor is a recording without channels one: nothing could be read from it, nothing shown.
  if (dims[1] == 0)
    throw std::length_error("the channel count of " + what + " is 0: the file holds no channels");
  hsize_t elements = 1;
  for (const hsize_t e : dims) {
    if (e > static_cast<hsize_t>(INT_MAX))
      throw std::length_error("an extent of " + what + " is too large");
    if (e != 0 && elements > kMaxDataBytes / e)
      throw std::length_error(what + " claims more elements than the reader takes");
    elements *= e;
  }
  checkStorage(limits, ds, elements, std::max<hsize_t>(sizeof(float), ds.getDataType().getSize()),
               what);
  return dims;
}

// "yyyy-MM-ddTHH:mm:ss" with up to three digits of milliseconds after a ".". A text that is no
// such date, or one outside the calendar's years, is refused naming the element: the recording's
// start would otherwise be a made-up one or the date library's bare range error.
vornaData::vornaDateTime parseDate(const vornaIo::vornaString& text) {
  const auto refuse = [&] {
    return std::runtime_error(headerField::notA("the recording start RecordingDateBegin",
                                                text.narrow,
                                                "a date and time yyyy-MM-ddTHH:mm:ss"));
  };
  const int dot = text.find_last_of_c('.');
  const std::string whole = dot < 0 ? text.narrow : text.narrow.substr(0, dot);
  const QDateTime qdt =
      QDateTime::fromString(QString::fromStdString(whole), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
  if (!qdt.isValid())
    throw refuse();
  try {
    vornaData::vornaDateTime dt(qdt);
    if (dot >= 0) {
      const std::optional<int> ms = headerField::wholeNumber(text.narrow.substr(dot + 1, 3));
      if (!ms || *ms < 0)
        throw refuse();
      dt.setTime(dt.hour, dt.minute, dt.second, *ms);
    }
    return dt;
  } catch (const std::out_of_range&) {
    throw refuse();
  }
}

// Each event is one entry of each of the three tables, placed at its sample: tables of
// different lengths leave events without a time, type or value, and an event before the first
// sample or after the last cannot be placed on the recording. An event at the last sample is;
// its mark there is one sample long, the one after it being beyond the recording.
void checkEvents(const vornaGTecHdf5Header& h) {
  const std::size_t n = h.eventTimes.size();
  if (h.eventTypeIds.size() != n || h.eventValues.size() != n)
    throw std::runtime_error(
        "the event tables \"Time\", \"TypeID\" and \"Value\" of the group \"AsynchronData\" hold " +
        std::to_string(n) + ", " + std::to_string(h.eventTypeIds.size()) + " and " +
        std::to_string(h.eventValues.size()) + " entries: each event needs one of each");
  for (std::size_t i = 0; i < n; ++i) {
    const long long t = h.eventTimes[i];
    if (t < 0 || t >= h.nSamples)
      throw std::runtime_error(
          "event " + std::to_string(i + 1) + " of the group \"AsynchronData\" lies at sample " +
          std::to_string(t) + " (its \"Time\"), outside the recording's samples 0 to " +
          std::to_string(h.nSamples - 1) + ": it cannot be placed");
  }
}

vornaGTecHdf5Header readHeader(const vornaIo::vornaString& path) {
  vornaGTecHdf5Header h;
  h.filePath = path;
  vornaIo::vornaDebug() << "FilePath = " << path << "\n";
  H5::H5File file = openRecording(path.narrow);
  const FileLimits limits = limitsOf(file, path.narrow);
  bool hasAsync = false;
  const H5::Group root = file.openGroup("/");
  for (hsize_t i = 0; i < root.getNumObjs(); ++i) {
    const std::string name = root.getObjnameByIdx(i);
    vornaIo::vornaDebug() << "Group " << static_cast<int>(i) << ":  " << name.c_str() << "\n";
    if (name == "AsynchronData")
      hasAsync = true;
  }

  const H5::Group raw = openGroupNamed(file, "RawData");
  h.acquisitionTaskDescription = gtechdf5headerReadText(limits, raw, "AcquisitionTaskDescription");
  const std::string& xml = h.acquisitionTaskDescription.narrow;
  vornaIo::vornaDebug() << "xmlstr = " << h.acquisitionTaskDescription << "\n";
  // A rate that is no number would give every channel a rate of 0 (or NaN) and no length.
  const vornaIo::vornaString rateText = vornaIo::ReadXmlAttribute(xml, "SampleRate");
  const std::optional<double> rate = headerField::number(rateText.narrow);
  if (!rate || *rate <= 0)
    throw std::runtime_error(headerField::notA("the sample rate SampleRate", rateText.narrow,
                                               "a number of samples per second above zero"));
  h.sampleRate = *rate;
  vornaIo::vornaDebug() << "SampleRate = " << h.sampleRate << "\n";
  const vornaIo::vornaString dateText = vornaIo::ReadXmlAttribute(xml, "RecordingDateBegin");
  vornaIo::vornaDebug() << "DateStr = " << dateText << "\n";
  h.recordingDateBegin = parseDate(dateText);

  const std::vector<hsize_t> dims =
      checkSamples(limits, openDataSet(limits, raw, "Samples", "the data set \"Samples\""));
  h.nChan = extentAsInt(dims[1]);
  h.nSamples = extentAsInt(dims[0]);
  vornaIo::vornaDebug() << "NChan = " << h.nChan << "\n"
                        << "NSamples = " << h.nSamples << "\n";
  if (dims.size() > 2)
    h.thirdExtent = extentAsInt(dims[2]);
  h.duration = h.nSamples / h.sampleRate;
  h.channelNames = vornaIo::ReadXmlAttributes(xml, "ChannelName");
  vornaIo::vornaDebug() << "ChannelNames = " << h.channelNames << "\n";

  if (hasAsync) {
    const H5::Group async = openGroupNamed(file, "AsynchronData");
    if (async.getNumObjs() > 0) {
      h.asynchronSignalTypes = gtechdf5headerReadText(limits, async, "AsynchronSignalTypes");
      vornaIo::vornaDebug() << "xmlstrAsync = " << h.asynchronSignalTypes << "\n";
      h.asyncTypeNames = vornaIo::ReadXmlAttributes(h.asynchronSignalTypes.narrow, "Name");
      h.asyncTypeIds = vornaIo::ReadXmlAttributes(h.asynchronSignalTypes.narrow, "ID");
      h.eventTimes = readTable<long long>(limits, async, "Time", H5::PredType::NATIVE_LLONG);
      h.eventTypeIds = readTable<int>(limits, async, "TypeID", H5::PredType::NATIVE_INT);
      h.eventValues = readTable<int>(limits, async, "Value", H5::PredType::NATIVE_INT);
      h.nEvents = static_cast<int>(h.eventTimes.size());
      checkEvents(h);
      // A type named by one character gives its events that character's code + 255.
      for (std::size_t i = 0; i < h.eventTimes.size(); ++i) {
        const int k = h.asyncTypeIds.indexOf(vornaIo::vornaString::fromNum(h.eventTypeIds[i]));
        if (k >= 0 && static_cast<std::size_t>(k) < h.asyncTypeNames.size() &&
            h.asyncTypeNames[static_cast<std::size_t>(k)].narrow.size() == 1)
          h.eventValues[i] =
              static_cast<signed char>(h.asyncTypeNames[static_cast<std::size_t>(k)].narrow[0]) +
              255;
      }
    }
  }
  // The names belong to the samples' columns by place: with more or fewer of them no channel's
  // name can be told, and the channels would open unnamed or under another's name.
  if (h.channelNames.size() != static_cast<std::size_t>(h.nChan))
    throw std::runtime_error("the description names " + std::to_string(h.channelNames.size()) +
                             " channels (its ChannelName elements) but the data set " +
                             "\"Samples\" holds " + std::to_string(h.nChan) +
                             ": which name belongs to which channel cannot be told");
  file.close();
  return h;
}

void gtechdf5headerReport(bool* error, vornaIo::vornaString* message, const std::string& text) {
  *error = true;
  *message = vornaIo::vornaString(text);
}

} // namespace

vornaGTecHdf5Header ReadGTecHdf5Header(bool* error, vornaIo::vornaString* message,
                                       vornaIo::vornaString path) {
  try {
    startHdf5();
    return readHeader(path);
  } catch (const H5::Exception& e) {
    gtechdf5headerReport(error, message,
                         "error reading g.tec file " + path.narrow + ": " + e.getDetailMsg());
  } catch (const std::exception& e) {
    gtechdf5headerReport(error, message,
                         "error reading g.tec file " + path.narrow + ": " + e.what());
  }
  vornaGTecHdf5Header empty;
  empty.filePath = path;
  return empty;
}

void vornaGTecHdf5Header::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadGTecHdf5Header(&error, &message, path);
}

namespace {

// One half-open window of samples for every channel, [first, first + count), clipped to the
// recording.
struct GTecSampleWindow {
  hsize_t first = 0;
  hsize_t count = 0;
};

GTecSampleWindow gtechdf5headerWindow(const vornaGTecHdf5Header& header, double from, double to) {
  const double n = header.nSamples;
  const double lo = std::isnan(from) ? 0.0 : std::clamp(std::trunc(from), 0.0, n);
  const double hi = std::isnan(to) ? n : std::clamp(std::trunc(to), lo, n);
  return {static_cast<hsize_t>(lo), static_cast<hsize_t>(hi - lo)};
}

} // namespace

arma::Col<double> ReadGTecHdf5Data(bool* error, vornaIo::vornaString* message,
                                   vornaGTecHdf5Header& header, vornaIo::vornaString& channel,
                                   double from, double to) {
  if (channel.narrow == "AsynchronData") {
    const auto [first, count] = gtechdf5headerWindow(header, from, to);
    // The window only: marking the whole recording first cost a zero-filled column of all its
    // samples for every window.
    if (count == 0)
      return arma::Col<double>();
    arma::Col<double> marks(static_cast<arma::uword>(count), arma::fill::zeros);
    const std::size_t events = std::min(header.eventTimes.size(), header.eventValues.size());
    const auto lo64 = static_cast<long long>(first);
    const auto hi64 = static_cast<long long>(first + count);
    // Each event marks its sample and the next; later writes win, the second pass last.
    for (long long shift = 0; shift < 2; ++shift) {
      for (std::size_t i = 0; i < events; ++i) {
        const long long t = header.eventTimes[i];
        if (t < lo64 - shift || t >= hi64 - shift)
          continue;
        marks[static_cast<arma::uword>(t + shift - lo64)] = header.eventValues[i];
      }
    }
    return marks;
  }

  const int k = header.channelNames.indexOf(channel);
  if (k < 0 || k >= header.nChan) {
    gtechdf5headerReport(error, message,
                         "requested channel " + channel.narrow + " not found in data file!");
    return arma::Col<double>();
  }
  return ReadGTecHdf5Signal(error, message, header, k, from, to);
}

arma::Col<double> ReadGTecHdf5Signal(bool* error, vornaIo::vornaString* message,
                                     vornaGTecHdf5Header& header, int k, double from, double to) {
  if (k < 0 || k >= header.nChan) {
    gtechdf5headerReport(error, message,
                         "requested channel " + std::to_string(k + 1) + " not found in data file!");
    return arma::Col<double>();
  }
  const auto [first, count] = gtechdf5headerWindow(header, from, to);
  try {
    startHdf5();
    // The file may have changed since its header was read.
    H5::H5File file = openRecording(header.filePath.narrow);
    const FileLimits limits = limitsOf(file, header.filePath.narrow);
    const H5::DataSet samples =
        openDataSet(limits, openGroupNamed(file, "RawData"), "Samples", "the data set \"Samples\"");
    const std::vector<hsize_t> dims = checkSamples(limits, samples);
    H5::DataSpace space = samples.getSpace();
    if (first + count > dims[0] || static_cast<hsize_t>(k) >= dims[1])
      throw std::length_error("the window lies beyond the data set \"Samples\"");
    if (count == 0)
      return arma::Col<double>();
    std::vector<hsize_t> start(dims.size(), 0), extent(dims.size(), 1);
    start[0] = first;
    start[1] = static_cast<hsize_t>(k);
    extent[0] = count;
    space.selectHyperslab(H5S_SELECT_SET, extent.data(), start.data());
    const hsize_t memDims[1] = {count};
    const H5::DataSpace memory(1, memDims);
    std::vector<float> values(static_cast<std::size_t>(count));
    samples.read(values.data(), H5::PredType::NATIVE_FLOAT, memory, space);
    file.close();
    return arma::conv_to<arma::Col<double>>::from(values);
  } catch (const H5::Exception& e) {
    gtechdf5headerReport(error, message, e.getDetailMsg());
  } catch (const std::exception& e) {
    gtechdf5headerReport(error, message,
                         "error reading g.tec file " + header.filePath.narrow + ": " + e.what());
  }
  return arma::Col<double>();
}

arma::Mat<double> ReadGTecHdf5Data(bool*, vornaIo::vornaString*, vornaGTecHdf5Header&, double,
                                   double) {
  return arma::Mat<double>();
}

} // namespace vornaFileTypes
