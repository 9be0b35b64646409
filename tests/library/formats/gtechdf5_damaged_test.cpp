// g.tec HDF5 files damaged where the HDF5 library trusts the file: the variable-length
// description's descriptor and global heap, and the extents of the samples. Each is a copy of
// gtec_events.hdf5 with a few bytes changed at places found in the file itself (no HDF5 call),
// and each must be refused with the reader's error before the library reads it.

#include "formatfixtures.h"
#include "vornatest.h"

#include "formats/gtechdf5header.h"

#include <hdf5.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Named, not anonymous: the test files are compiled together.
namespace gtecDamaged {

using vornaIo::vornaString;

using Bytes = std::vector<unsigned char>;

void putLe(Bytes& b, std::size_t at, std::uint64_t value, std::size_t width) {
  ASSERT_LE(at + width, b.size());
  for (std::size_t i = 0; i < width; ++i)
    b[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

Bytes le(std::uint64_t value, std::size_t width) {
  Bytes b(width);
  for (std::size_t i = 0; i < width; ++i)
    b[i] = static_cast<unsigned char>(value >> (8 * i));
  return b;
}

std::vector<std::size_t> findAll(const Bytes& haystack, const Bytes& needle) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i)
    if (std::memcmp(haystack.data() + i, needle.data(), needle.size()) == 0)
      at.push_back(i);
  return at;
}

// Where the fixture keeps what the cases change: its one global heap collection (16-byte
// header: "GCOL", version, reserved, size), the description's descriptor (length, collection
// address, object index 1) and the free-space object that ends the collection.
struct Layout {
  Bytes file;
  std::size_t collection = 0;
  std::size_t descriptor = 0;
  std::size_t freeSpace = 0;
  std::vector<std::size_t> sampleExtents; // the 50 x 3 of the extents and of their maxima
};

Layout layout() {
  Layout l;
  std::ifstream in(formatFixtures::path("gtec_events.hdf5"), std::ios::binary);
  l.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const std::vector<std::size_t> heaps = findAll(l.file, {'G', 'C', 'O', 'L'});
  EXPECT_EQ(heaps.size(), 1u);
  if (heaps.size() != 1)
    return l;
  l.collection = heaps[0];
  for (const std::size_t at : findAll(l.file, le(l.collection, 8)))
    if (at >= 4 && at + 12 <= l.file.size() && l.file[at + 8] == 1 && l.file[at + 9] == 0)
      l.descriptor = at - 4;
  EXPECT_NE(l.descriptor, 0u);
  // Objects 1 and 2 (427 and 255 bytes, padded to 8), then object 0.
  std::size_t p = l.collection + 16;
  while (p + 16 <= l.file.size() && (l.file[p] | l.file[p + 1]) != 0) {
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
      size = (size << 8) | l.file[p + 8 + std::size_t(i)];
    p += 16 + (size + 7) / 8 * 8;
  }
  l.freeSpace = p;
  Bytes extents = le(50, 8);
  const Bytes three = le(3, 8);
  extents.insert(extents.end(), three.begin(), three.end());
  l.sampleExtents = findAll(l.file, extents);
  EXPECT_EQ(l.sampleExtents.size(), 2u);
  return l;
}

std::string write(const Bytes& bytes, const std::string& name) {
  const std::string path = vornaTest::scratchFile("gtecdamaged", name).string();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// Where the first message of `type` in the version 1 object header of `object` starts (its
// 8-byte message header), the header found through the library; 0 when there is none.
std::size_t messageAt(const Bytes& file, const char* object, unsigned type) {
  const hid_t f =
      H5Fopen(formatFixtures::path("gtec_events.hdf5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  H5O_info_t info;
  const herr_t found = H5Oget_info_by_name2(f, object, &info, H5O_INFO_BASIC, H5P_DEFAULT);
  H5Fclose(f);
  if (found < 0 || file[info.addr] != 1)
    return 0;
  const auto le16 = [&](std::size_t at) {
    return unsigned(file[at]) | unsigned(file[at + 1]) << 8;
  };
  std::size_t p = std::size_t(info.addr) + 16;
  for (unsigned m = le16(std::size_t(info.addr) + 2); m > 0 && p + 8 <= file.size(); --m) {
    if (le16(p) == type)
      return p;
    p += 8 + le16(p + 2);
  }
  return 0;
}

} // namespace gtecDamaged

using namespace gtecDamaged;

TEST(GTecHdf5Damaged, IsRefusedBeforeTheLibraryReadsIt) {
  const Layout base = layout();
  ASSERT_GT(base.collection, 0u);
  ASSERT_GT(base.descriptor, 0u);
  struct Case {
    const char* name;
    std::function<void(Layout&)> damage;
    const char* expected; // part of the message
  };
  const Case cases[] = {
      // The length is what the library allocates and copies the heap object into.
      {"length beyond the object", [](Layout& l) { putLe(l.file, l.descriptor, 0x7ffffff0, 4); },
       "differ in length"},
      {"length short of the object", [](Layout& l) { putLe(l.file, l.descriptor, 20, 4); },
       "differ in length"},
      {"collection beyond the file",
       [](Layout& l) { putLe(l.file, l.descriptor + 4, std::uint64_t(1) << 40, 8); },
       "lies beyond the end of the file"},
      {"collection address at no collection",
       [](Layout& l) { putLe(l.file, l.descriptor + 4, l.collection + 8, 8); },
       "points to no heap collection"},
      {"object index 0 (the free space)", [](Layout& l) { putLe(l.file, l.descriptor + 12, 0, 4); },
       "names no valid heap object"},
      {"object index not in the collection",
       [](Layout& l) { putLe(l.file, l.descriptor + 12, 7, 4); }, "heap object is missing"},
      // The library reads the claimed size whole.
      {"collection size beyond the file",
       [](Layout& l) { putLe(l.file, l.collection + 8, std::uint64_t(1) << 20, 8); },
       "lies beyond the end of the file"},
      {"collection size of 1 TB",
       [](Layout& l) { putLe(l.file, l.collection + 8, std::uint64_t(1) << 40, 8); },
       "larger than the reader takes"},
      {"collection smaller than its header",
       [](Layout& l) { putLe(l.file, l.collection + 8, 8, 8); }, "is smaller than its header"},
      // A free space of size 0 never ends the library's walk of the collection.
      {"free space of size 0", [](Layout& l) { putLe(l.file, l.freeSpace + 8, 0, 8); },
       "does not fit"},
      {"object larger than the collection",
       [](Layout& l) { putLe(l.file, l.collection + 24, 5000, 8); }, "larger than itself"},
      // 2^30 x 3 floats in the 600 bytes that hold 50 x 3.
      {"samples beyond their storage",
       [](Layout& l) {
         for (const std::size_t at : l.sampleExtents)
           putLe(l.file, at, std::uint64_t(1) << 30, 8);
       },
       "claims more data than the file holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Layout damaged = base;
    c.damage(damaged);
    const vornaString path(write(damaged.file, "damaged.hdf5"));
    bool error = false;
    vornaString message;
    const vornaFileTypes::vornaGTecHdf5Header h =
        vornaFileTypes::ReadGTecHdf5Header(&error, &message, path);
    EXPECT_TRUE(error);
    EXPECT_NE(message.narrow.find("error reading g.tec file"), std::string::npos) << message.narrow;
    EXPECT_NE(message.narrow.find(c.expected), std::string::npos) << message.narrow;
    EXPECT_EQ(h.nChan, 0);
  }
  // The copy as it is reads: the places found are the right ones, the checks pass a sound file.
  const vornaString path(write(base.file, "sound.hdf5"));
  bool error = false;
  vornaString message;
  const vornaFileTypes::vornaGTecHdf5Header h =
      vornaFileTypes::ReadGTecHdf5Header(&error, &message, path);
  EXPECT_FALSE(error) << message.narrow;
  EXPECT_EQ(h.nSamples, 50);
  EXPECT_EQ(h.nEvents, 3);
}

// The samples read again for a channel window are checked as the header's were: a file changed
// since its header was read is refused, not read past its storage.
TEST(GTecHdf5Damaged, ChannelReadChecksTheSamplesAgain) {
  Layout l = layout();
  ASSERT_EQ(l.sampleExtents.size(), 2u);
  const std::string path = write(l.file, "changed.hdf5");
  bool error = false;
  vornaString message;
  vornaFileTypes::vornaGTecHdf5Header h =
      vornaFileTypes::ReadGTecHdf5Header(&error, &message, vornaString(path));
  ASSERT_FALSE(error) << message.narrow;
  for (const std::size_t at : l.sampleExtents)
    putLe(l.file, at, std::uint64_t(1) << 30, 8);
  write(l.file, "changed.hdf5");
  vornaString channel("Cz");
  const arma::Col<double> v = vornaFileTypes::ReadGTecHdf5Data(&error, &message, h, channel, 0, 10);
  EXPECT_TRUE(error);
  EXPECT_EQ(v.n_elem, 0u);
  EXPECT_NE(message.narrow.find("claims more data than the file holds"), std::string::npos)
      << message.narrow;
}

// A data set's header is checked before the library opens it: opening decodes its datatype,
// filter and external-file messages, copying names out of them with strdup and strlen.
TEST(GTecHdf5Damaged, DataSetHeadersAreCheckedBeforeOpening) {
  const Layout base = layout();
  const char* text = "/RawData/AcquisitionTaskDescription";
  const std::size_t type = messageAt(base.file, text, 0x0003);
  const std::size_t layoutMessage = messageAt(base.file, text, 0x0008);
  ASSERT_GT(type, 0u);
  ASSERT_GT(layoutMessage, 0u);
  const auto size = [&](std::size_t m) { return std::size_t(base.file[m + 2]); };
  ASSERT_GE(size(layoutMessage), 24u);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* expected;
  };
  const Case cases[] = {
      {"compound type", [&](Bytes& b) { b[type + 8] = (b[type + 8] & 0xF0) | 6; },
       "has a type the reader does not take"},
      {"enumeration type", [&](Bytes& b) { b[type + 8] = (b[type + 8] & 0xF0) | 8; },
       "has a type the reader does not take"},
      {"type stored elsewhere", [&](Bytes& b) { b[type + 4] |= 0x02; },
       "has its type stored elsewhere"},
      {"external file list", [&](Bytes& b) { putLe(b, layoutMessage, 0x0007, 2); },
       "is stored in external files"},
      // A version 1 filter list of one filter whose 8-byte name has no terminating zero.
      {"filter name without its end",
       [&](Bytes& b) {
         putLe(b, layoutMessage, 0x000B, 2);
         const Bytes filter = {1, 1, 0, 0, 0,   0,   0,   0,   44,  1,   8,   0,
                               0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
         std::copy(filter.begin(), filter.end(), b.begin() + std::ptrdiff_t(layoutMessage + 8));
       },
       "has a damaged filter name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = base.file;
    c.damage(damaged);
    const vornaString path(write(damaged, "header.hdf5"));
    bool error = false;
    vornaString message;
    vornaFileTypes::ReadGTecHdf5Header(&error, &message, path);
    EXPECT_TRUE(error);
    EXPECT_NE(message.narrow.find(c.expected), std::string::npos) << message.narrow;
  }
}

// A structure of the file that lies beyond its end is refused in the words of a user who knows
// the file's groups and data sets: the HDF5 file header's driver information, the header of the
// root group or of "RawData/Samples", the root group's member list, each with the file's size.
TEST(GTecHdf5Damaged, WhatLiesBeyondTheEndIsNamedAfterItsObject) {
  const Layout base = layout();
  ASSERT_GT(base.file.size(), 96u);
  // Superblock version 0 with 8-byte addresses: base, free space, end of file and driver
  // information addresses from 24, then the root's symbol table entry (name offset, object
  // header address, cache type, reserved, B-tree and heap addresses).
  ASSERT_EQ(base.file[8], 0);
  ASSERT_EQ(base.file[13], 8);
  constexpr std::size_t kDriver = 48, kRootHeader = 64, kRootTree = 80;
  const hid_t f =
      H5Fopen(formatFixtures::path("gtec_events.hdf5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  H5O_info_t samples;
  ASSERT_GE(H5Oget_info_by_name2(f, "/RawData/Samples", &samples, H5O_INFO_BASIC, H5P_DEFAULT), 0);
  H5Fclose(f);
  // Its symbol table entry, in the member list of "RawData": the address after the name offset.
  std::size_t samplesEntry = 0;
  for (const std::size_t at : findAll(base.file, le(samples.addr, 8)))
    if (at > kRootTree)
      samplesEntry = at;
  ASSERT_GT(samplesEntry, 0u);
  const std::string beyond = " lies beyond the end of the file (" +
                             std::to_string(base.file.size()) +
                             " bytes): the file is damaged or truncated";
  const struct {
    const char* name;
    std::size_t at;
    std::string told;
  } cases[] = {
      {"driver information", kDriver, "the driver information the HDF5 file header names" + beyond},
      {"root group's header", kRootHeader, "the HDF5 header of the root group" + beyond},
      {"root group's members", kRootTree, "the member list of the root group" + beyond},
      {"header of the samples", samplesEntry, "the HDF5 header of \"RawData/Samples\"" + beyond},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes damaged = base.file;
    putLe(damaged, c.at, std::uint64_t(1) << 40, 8);
    const vornaString path(write(damaged, "beyond.hdf5"));
    bool error = false;
    vornaString message;
    vornaFileTypes::ReadGTecHdf5Header(&error, &message, path);
    EXPECT_TRUE(error);
    EXPECT_EQ(message.narrow, "error reading g.tec file " + path.narrow + ": " + c.told);
  }
}
