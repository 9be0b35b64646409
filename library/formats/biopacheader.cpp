// Biopac AcqKnowledge header reader: graph header, channel headers, foreign data, data types and
// markers, walked in file order with every field's position checked.

#include "formats/biopacheader.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "formats/biopaclayout.h"
#include "formats/formatfilesize.h"
#include "system/debugoutput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vornaFileTypes {

namespace {

// AcqKnowledge 4 files (version 68 on) lay out their headers differently from the older
// versions: the graph header is shorter than the older layout's, the channel's divider sits at
// offset 152, the foreign-data block has 32-bit length fields and the markers another form.
constexpr int32_t kVersion4 = 68;

// The "compressed" flag: a 32-bit integer of the graph header, at 1936 in the older layout
// (versions 40 to 67, read with the graph header) and at 972 in the later one. Compressed files
// keep their samples in per-channel zlib streams that this reader does not unpack.
constexpr int64_t kCompressedFlagV4 = 972;

// From version 124 on, blocks of their own sit between the graph header and the first channel
// header; the graph header counts them in a 16-bit integer at 2398, and each block begins with
// its own 32-bit length.
constexpr int32_t kVersionExtraBlocks = 124;
constexpr int64_t kExtraBlockCountAt = 2398;

// The versions whose layouts this reader knows. A file of another one has headers of a layout
// not told here: read as the nearest known one, its fields would be whatever lies at their
// places, and its fault told as some block's that does not fit.
constexpr int32_t kFirstVersion = 30;
constexpr int32_t kLastVersion = 132;

int32_t graphTableLength(int32_t v) {
  if (v <= 33)
    return 150;
  if (v == 34)
    return 164;
  if (v == 35)
    return 326;
  if (v <= 38)
    return 1894;
  if (v == 39)
    return 1896;
  if (v <= 42)
    return 1944;
  if (v <= 44)
    return 2220;
  return 13104;
}

int32_t channelTableLength(int32_t v) {
  if (v <= 33)
    return 112;
  if (v <= 37)
    return 122;
  if (v == 38)
    return 252;
  if (v <= 42)
    return 254;
  return 262;
}

// The block length the file states when it is plausible (at least `minimum` and inside the
// file), else the fixed length of the version's layout.
int64_t chooseLength(int64_t stated, int64_t minimum, int64_t fixed, int64_t start,
                     int64_t fileSize) {
  if (stated >= minimum && start + stated <= fileSize)
    return stated;
  return fixed;
}

// Before version 38 (which brought the sample dividers) the saves of one version do not agree
// on which of the later fields their headers hold: version 36 and 37 graph headers may end at
// 886, before the grid and display fields, and older saves may stop earlier still. Their
// stated lengths are followed down to the first layout's (a 150-byte graph header, 112-byte
// channel headers); fields a shorter block does not reach stay 0.
constexpr int32_t kVersionDividers = 38;

// How the header lengths are measured: by the lengths the file states where they are plausible,
// or, for a file before version 38 whose stated lengths lead to no readable data types, by the
// fixed layout of its version.
enum class LengthRule { Stated, Fixed };

// The shortest graph and channel headers a version's files have: the version's layout, or, for
// the files before version 38 and the later layout, the first layout's.
int64_t graphMinimum(int32_t v) {
  const bool fromFirstLayout = v >= kVersion4 || v < kVersionDividers;
  return fromFirstLayout ? graphTableLength(33) : graphTableLength(v);
}

int64_t channelMinimum(int32_t v) {
  return v >= kVersion4         ? 262
         : v < kVersionDividers ? channelTableLength(33)
                                : channelTableLength(v);
}

int64_t graphLengthBy(LengthRule rule, int32_t v, int64_t stated, int64_t fileSize) {
  if (rule == LengthRule::Fixed)
    return graphTableLength(v);
  return chooseLength(stated, graphMinimum(v), graphTableLength(v), 0, fileSize);
}

int64_t channelLengthBy(LengthRule rule, int32_t v, int64_t stated, int64_t start,
                        int64_t fileSize) {
  if (rule == LengthRule::Fixed)
    return channelTableLength(v);
  return chooseLength(stated, channelMinimum(v), channelTableLength(v), start, fileSize);
}

bool knownDataType(int16_t size, int16_t type) {
  return (type == 1 && size == 8) || (type == 2 && size == 2);
}

// The value at `pos` when it lies inside the file; the stream's position is left anywhere.
template <class T> bool peek(vornaIo::vornaFile& f, int64_t pos, int64_t fileSize, T& v) {
  if (pos < 0 || pos + static_cast<int64_t>(sizeof(T)) > fileSize || !f.seek(pos))
    return false;
  f >> v;
  return !f.fail();
}

// Whether, with the header lengths measured by `rule`, every channel's data-type header
// decodes to a known type (a file before version 124: no blocks before the channel headers).
bool typesDecode(vornaIo::vornaFile& f, LengthRule rule, int32_t v, int32_t statedGraph,
                 int64_t fileSize) {
  int16_t channels = 0;
  if (!peek(f, 10, fileSize, channels) || channels < 0)
    return false;
  int64_t start = graphLengthBy(rule, v, statedGraph, fileSize);
  for (int16_t c = 0; c < channels; ++c) {
    int32_t stated = 0;
    if (!peek(f, start, fileSize, stated))
      return false;
    start += channelLengthBy(rule, v, stated, start, fileSize);
  }
  int16_t foreign = 0;
  if (!peek(f, start, fileSize, foreign))
    return false;
  start += 4 + std::max(0, foreign - 4);
  for (int16_t c = 0; c < channels; ++c, start += 4) {
    int16_t size = 0, type = 0;
    if (!peek(f, start, fileSize, size) || !peek(f, start + 2, fileSize, type) ||
        !knownDataType(size, type))
      return false;
  }
  return true;
}

bool plausibleVersion(int32_t v) { return v > 0 && v <= 0xFFFF; }

[[noreturn]] void failAt(vornaIo::vornaFile& f, const char* text) {
  f.close();
  vornaIo::throwText(text);
}

// A refusal that names a value.
[[noreturn]] void failAt(vornaIo::vornaFile& f, const std::string& text) {
  f.close();
  vornaIo::throwText(text);
}

// A stated header length shorter than any header of the version or reaching beyond the file
// (20, 0 or -8 for a channel, 8 for a graph header) is damage, whichever layout the reader would
// then take: `what` names the header in the refusal.
void refuseImpossibleLength(vornaIo::vornaFile& f, const std::string& what, int64_t stated,
                            int64_t minimum, int64_t start, int64_t fileSize) {
  if (stated < minimum)
    failAt(f, what + " length " + std::to_string(stated) +
                  " is not one its header can have (at least " + std::to_string(minimum) +
                  " bytes)!");
  if (start + stated > fileSize)
    failAt(f, what + " length " + std::to_string(stated) + " reaches beyond the end of the file (" +
                  std::to_string(fileSize) + " bytes): it is damaged or truncated!");
}

// Reads fields in file order. A field is read only when it ends inside the current block;
// before each read the stream must stand exactly at the field's position.
class FieldWalker {
public:
  explicit FieldWalker(vornaIo::vornaFile& file) : f(file) {}

  int64_t blockEnd = std::numeric_limits<int64_t>::max();

  void seekTo(int64_t pos) {
    if (!f.seek(pos))
      failAt(f, "wrong position...");
  }

  template <class T> bool value(int64_t pos, T& v) {
    if (!fits(pos, static_cast<int64_t>(sizeof(T))))
      return false;
    f >> v;
    return after();
  }

  template <class T> bool values(int64_t pos, std::vector<T>& v, std::size_t n) {
    if (!fits(pos, static_cast<int64_t>(n * sizeof(T))))
      return false;
    v.assign(n, T{});
    f >> &v;
    return after();
  }

  // n raw bytes at pos, of which the first `keep` become the text (NUL bytes included).
  bool text(int64_t pos, std::size_t n, std::size_t keep, vornaIo::vornaString& out) {
    std::vector<char> bytes;
    if (!values(pos, bytes, n))
      return false;
    out = vornaIo::vornaString(bytes.data(), static_cast<int>(std::min(keep, n)));
    return true;
  }

  template <std::size_t N> bool chars(int64_t pos, char (&out)[N]) {
    std::vector<char> bytes;
    if (!values(pos, bytes, N))
      return false;
    std::copy(bytes.begin(), bytes.end(), out);
    return true;
  }

private:
  vornaIo::vornaFile& f;

  bool fits(int64_t pos, int64_t width) {
    if (pos + width > blockEnd)
      return false;
    if (f.tell() != pos)
      failAt(f, "wrong position...");
    return true;
  }
  bool after() {
    if (f.fail())
      failAt(f, "wrong position...");
    return true;
  }
};

void readGraphHeader(FieldWalker& w, vornaBiopacHeader& h) {
  const int32_t v = h.FileVersion;
  w.value(10, h.ChannelCount);
  w.value(12, h.GraphShort12);
  w.value(14, h.GraphShort14);
  w.value(16, h.SampleTime);
  w.value(24, h.GraphDouble24);
  w.value(32, h.GraphDouble32);
  w.value(40, h.GraphDouble40);
  w.value(48, h.GraphDouble48);
  w.values(56, h.GraphShorts56, 4);
  w.values(64, h.GraphShorts64, 6);
  w.value(76, h.GraphShort76);
  w.value(78, h.GraphDouble78);
  w.value(86, h.GraphShort86);
  w.chars(88, h.GraphText88);
  w.chars(128, h.GraphText128);
  int16_t* s138[] = {&h.GraphShort138, &h.GraphShort140, &h.GraphShort142,
                     &h.GraphShort144, &h.GraphShort146, &h.GraphShort148};
  for (int k = 0; k < 6; ++k)
    w.value(138 + 2 * k, *s138[k]);
  if (v > 33) {
    int16_t* s150[] = {&h.GraphShort150, &h.GraphShort152, &h.GraphShort154, &h.GraphShort156,
                       &h.GraphShort158, &h.GraphShort160, &h.GraphShort162};
    for (int k = 0; k < 7; ++k)
      w.value(150 + 2 * k, *s150[k]);
  }
  if (v > 34) {
    w.value(164, h.GraphShort164);
    w.values(166, h.GraphShorts166, 40);
    w.values(246, h.GraphShorts246, 40);
  }
  if (v > 35) {
    w.values(326, h.GraphShorts326, 40);
    w.values(406, h.GraphShorts406, 40);
    w.values(486, h.GraphShorts486, 40);
    w.values(566, h.GraphDoubles566, 40);
    w.value(886, h.GraphInt886);
    w.value(890, h.GraphInt890);
    w.value(894, h.GraphInt894);
    w.value(898, h.GraphShort898);
    w.value(900, h.GraphShort900);
    w.value(902, h.GraphShort902);
    w.value(904, h.GraphShort904);
    w.value(906, h.GraphInt906);
    w.value(910, h.GraphInt910);
    w.value(914, h.GraphDouble914);
    w.values(922, h.GraphDoubles922, 60);
    w.value(1402, h.GraphDouble1402);
    w.values(1410, h.GraphDoubles1410, 60);
    w.value(1890, h.GraphInt1890);
  }
  if (v > 38)
    w.value(1894, h.GraphShort1894);
  if (v > 39) {
    w.values(1896, h.GraphBytes1896, 20);
    int32_t* i1916[] = {&h.GraphInt1916, &h.GraphInt1920, &h.GraphInt1924, &h.GraphInt1928,
                        &h.GraphInt1932, &h.GraphInt1936, &h.GraphInt1940};
    for (int k = 0; k < 7; ++k)
      w.value(1916 + 4 * k, *i1916[k]);
  }
  if (v > 42) {
    w.values(1944, h.GraphBytes1944, 260);
    w.value(2204, h.GraphInt2204);
    w.value(2208, h.GraphDouble2208);
    w.value(2216, h.GraphInt2216);
  }
  if (v > 44) {
    w.value(2220, h.GraphInt2220);
    w.values(2224, h.GraphBytes2224, 10240);
    w.values(12464, h.GraphInts12464, 40);
    w.values(12624, h.GraphInts12624, 40);
    w.values(12784, h.GraphInts12784, 40);
    w.values(12944, h.GraphInts12944, 40);
  }
}

// Each list set to n value-initialised entries (zeros, empty texts).
template <class... Lists> void assignAll(std::size_t n, Lists&... lists) {
  (lists.assign(n, typename Lists::value_type{}), ...);
}

void resizeChannelLists(vornaBiopacHeader& h, std::size_t n) {
  assignAll(n, h.ChannelInts0, h.ChannelShorts4, h.ChannelNames, h.ChannelInts46, h.ChannelShorts50,
            h.ChannelDoubles52, h.ChannelDoubles60, h.ChannelTexts68, h.BufferLengths,
            h.AmplitudeScales, h.AmplitudeOffsets, h.ChannelShorts108, h.ChannelShorts110,
            h.ChannelShorts112, h.ChannelDoubles114, h.ChannelTexts122, h.SampleDividers,
            h.ChannelShorts252, h.ChannelInts254, h.ChannelInts258, h.SampleSizes, h.SampleTypes);
  h.SampleSizeColumn.zeros(n);
  h.SampleTypeColumn.zeros(n);
  h.BufferLengthColumn.zeros(n);
  h.SampleDividerColumn.zeros(n);
}

// Channel c's header at `start` (relative offsets as in the layout); returns its length.
void readChannelHeader(FieldWalker& w, vornaBiopacHeader& h, std::size_t c, int64_t start) {
  const int32_t v = h.FileVersion;
  w.value(start + 4, h.ChannelShorts4[c]);
  w.text(start + 6, 40, 40, h.ChannelNames[c]);
  w.value(start + 46, h.ChannelInts46[c]);
  w.value(start + 50, h.ChannelShorts50[c]);
  w.value(start + 52, h.ChannelDoubles52[c]);
  w.value(start + 60, h.ChannelDoubles60[c]);
  w.text(start + 68, 20, 20, h.ChannelTexts68[c]);
  w.value(start + 88, h.BufferLengths[c]);
  h.MaxBufferLength = std::max(h.MaxBufferLength, h.BufferLengths[c]);
  h.BufferLengthColumn[c] = h.BufferLengths[c];
  w.value(start + 92, h.AmplitudeScales[c]);
  w.value(start + 100, h.AmplitudeOffsets[c]);
  w.value(start + 108, h.ChannelShorts108[c]);
  w.value(start + 110, h.ChannelShorts110[c]);
  if (v > 33) {
    w.value(start + 112, h.ChannelShorts112[c]);
    w.value(start + 114, h.ChannelDoubles114[c]);
  }
  if (v > 37) {
    w.text(start + 122, 128, 20, h.ChannelTexts122[c]);
    if (v < kVersion4)
      w.value(start + 250, h.SampleDividers[c]);
    else
      w.seekTo(start + 252); // the divider is read from its own place below
  }
  if (v > 38)
    w.value(start + 252, h.ChannelShorts252[c]);
  if (v > 42) {
    w.value(start + 254, h.ChannelInts254[c]);
    w.value(start + 258, h.ChannelInts258[c]);
  }
  if (v >= kVersion4) {
    w.seekTo(start + 152);
    w.value(start + 152, h.SampleDividers[c]);
  }
  h.SampleDividerColumn[c] = h.SampleDividers[c];
}

// The two layouts of a marker before version 68. The full one: int32, three int16 (the second
// the "selected" flag), the int16 text length, the text and a NUL byte the length does not count
// (12 + length + 1 bytes). The short one of early saves (a revision-35 file from a big-endian
// machine holds it): no "selected" field, and the length counts the text's closing NUL
// (10 + length bytes).
struct MarkerLayout {
  int64_t fixed;   // bytes before the text
  int64_t closing; // NUL bytes after the counted text
  bool selected;   // whether the "selected" field is there
};
constexpr MarkerLayout kFullMarkers{12, 1, true};
constexpr MarkerLayout kShortMarkers{10, 0, false};

// How many of `count` markers of `layout` lie whole inside the file from `first`, and where the
// last of them ends.
struct MarkerFit {
  int32_t whole = 0;
  int64_t end = 0;
};
MarkerFit fitMarkers(vornaIo::vornaFile& f, const MarkerLayout& layout, int32_t count,
                     int64_t first, int64_t fileSize) {
  MarkerFit fit{0, first};
  int64_t p = first;
  for (int32_t m = 0; m < count; ++m) {
    if (p + layout.fixed > fileSize || !f.seek(p + layout.fixed - 2))
      break;
    int16_t len = 0;
    f >> len;
    if (f.fail() || len < 0 || (layout.closing == 0 && len < 1))
      break;
    const int64_t next = p + layout.fixed + len + layout.closing;
    if (next > fileSize)
      break;
    p = next;
    fit = {m + 1, p};
  }
  return fit;
}

void readMarkers(vornaIo::vornaFile& f, FieldWalker& w, vornaBiopacHeader& h, int64_t fileSize) {
  h.MarkerCount = 0;
  // Every version writes the marker section's length and count after the samples, also for no
  // markers: a file that ends before them has lost its tail. The samples are whole and stay
  // readable; the loss is told.
  const auto cutTail = [&](const std::string& why) {
    vornaSys::debugOutput("warning: AcqKnowledge file " + h.SourceFilePath.narrow + ": " + why +
                          ": its tail is cut; the samples are whole, what followed them is "
                          "lost\n");
  };
  if (h.DataEnd + 8 > fileSize) {
    cutTail("the file ends " + std::to_string(fileSize - h.DataEnd) +
            " bytes after the samples, before the marker section's length and count");
    return;
  }
  w.seekTo(h.DataEnd);
  f >> h.MarkerSectionLength;
  f >> h.MarkerCount;
  h.FirstMarkerPosition = f.tell();
  if (h.FileVersion >= kVersion4) {
    // Their markers are laid out in another form, which nothing of the program reads; the
    // section's length counts from the end of the samples.
    if (h.DataEnd + int64_t{h.MarkerSectionLength} > fileSize)
      cutTail("the marker section of " + std::to_string(h.MarkerSectionLength) +
              " bytes reaches beyond the end of the file, " + std::to_string(fileSize - h.DataEnd) +
              " bytes after the samples");
    h.MarkerCount = 0;
    return;
  }
  // The layout is the one whose markers all lie in the file and end where the section or the
  // file does; else the one of which more markers fit. Markers that do not fit end the list
  // with a warning: the samples before them are whole and stay readable.
  const int32_t stated = std::max<int32_t>(0, h.MarkerCount);
  const int64_t first = h.FirstMarkerPosition;
  const MarkerFit full = fitMarkers(f, kFullMarkers, stated, first, fileSize);
  const MarkerFit brief = fitMarkers(f, kShortMarkers, stated, first, fileSize);
  const auto endsRight = [&](const MarkerFit& fit) {
    return fit.whole == stated &&
           (fit.end == fileSize || fit.end == first + h.MarkerSectionLength ||
            fit.end == h.DataEnd + h.MarkerSectionLength);
  };
  bool useShort = false;
  if (endsRight(full))
    useShort = false;
  else if (endsRight(brief))
    useShort = true;
  else
    useShort = brief.whole > full.whole;
  const MarkerLayout& layout = useShort ? kShortMarkers : kFullMarkers;
  const int32_t whole = useShort ? brief.whole : full.whole;
  if (h.MarkerCount < 0 || whole < h.MarkerCount) {
    vornaSys::debugOutput("warning: AcqKnowledge file " + h.SourceFilePath.narrow + ": " +
                          std::to_string(h.MarkerCount) +
                          " markers stated, but the marker section holds only " +
                          std::to_string(whole) + " within the file; the rest are left out\n");
    h.MarkerCount = whole;
  }

  const auto n = static_cast<std::size_t>(h.MarkerCount);
  assignAll(n, h.MarkerInts0, h.MarkerShorts4, h.MarkerShorts6, h.MarkerShorts8,
            h.MarkerTextLengths, h.MarkerTexts);
  int64_t p = first;
  w.seekTo(p);
  for (std::size_t m = 0; m < n; ++m) {
    w.value(p, h.MarkerInts0[m]);
    int64_t at = p + 4;
    if (layout.selected) {
      w.value(at, h.MarkerShorts4[m]);
      at += 2;
    }
    w.value(at, h.MarkerShorts6[m]);
    w.value(at + 2, h.MarkerShorts8[m]);
    w.value(at + 4, h.MarkerTextLengths[m]);
    const auto len = static_cast<std::size_t>(h.MarkerTextLengths[m]);
    // The short layout's length counts the NUL: the text is what comes before it.
    w.text(p + layout.fixed, len, layout.closing == 0 ? len - 1 : len, h.MarkerTexts[m]);
    p += layout.fixed + static_cast<int64_t>(len) + layout.closing;
    w.seekTo(p);
  }
}

} // namespace

vornaBiopacHeader ReadBiopacHeader(bool* error, vornaIo::vornaString* message,
                                   vornaIo::vornaString path) {
  *error = false;
  vornaBiopacHeader h;
  h.SourceFilePath = path;
  vornaIo::vornaFile f(path);
  const int64_t fileSize = formatFileSize(path);
  if (!f.open(std::ios_base::in) || fileSize < 0) {
    *error = true;
    vornaIo::vornaString text = vornaIo::vornaString("error in ReadBiopacHeader - file:\n") + path +
                                "\ncould not be opened for reading.\n";
    text.wide = u"error in ReadBiopacHeader - file:\n" + path.wide +
                u"\ncould not be opened for reading.\n";
    *message = text;
    return h;
  }
  if (fileSize == 0) {
    *error = true;
    vornaIo::vornaString text = vornaIo::vornaString("error in ReadBiopacHeader - file:\n") + path +
                                "\nthe file is empty.\n";
    text.wide = u"error in ReadBiopacHeader - file:\n" + path.wide + u"\nthe file is empty.\n";
    *message = text;
    return h;
  }

  // The version decides the byte order: a file saved on a big-endian machine only gives a
  // sensible version with its bytes swapped.
  FieldWalker w(f);
  w.value(0, h.GraphShort0);
  w.value(2, h.FileVersion);
  if (!plausibleVersion(h.FileVersion)) {
    int32_t swapped = h.FileVersion;
    vornaIo::vornaEndianSwap(swapped);
    if (!plausibleVersion(swapped))
      failAt(f, "not an AcqKnowledge file: its version makes sense in neither byte order!");
    f.swapBytes = 1;
    h.ByteSwapped = true;
    w.seekTo(0);
    w.value(0, h.GraphShort0);
    w.value(2, h.FileVersion);
  }
  const int32_t v = h.FileVersion;
  if (v < kFirstVersion || v > kLastVersion)
    failAt(f, "the file's version " + std::to_string(v) +
                  " is not one this reader knows: it reads AcqKnowledge files of versions " +
                  std::to_string(kFirstVersion) + " to " + std::to_string(kLastVersion) + "!");
  w.value(6, h.GraphInt6);

  // Files state their own header lengths, and some differ from the fixed layout; the stated
  // length is followed where it is plausible, and one that no header can have is refused.
  refuseImpossibleLength(f, "the graph header", h.GraphInt6, graphMinimum(v), 0, fileSize);
  LengthRule rule = LengthRule::Stated;
  if (v < kVersionDividers && !typesDecode(f, LengthRule::Stated, v, h.GraphInt6, fileSize) &&
      typesDecode(f, LengthRule::Fixed, v, h.GraphInt6, fileSize))
    rule = LengthRule::Fixed;
  w.seekTo(10);
  const int64_t graphLength = graphLengthBy(rule, v, h.GraphInt6, fileSize);
  w.blockEnd = graphLength;
  readGraphHeader(w, h);
  w.blockEnd = std::numeric_limits<int64_t>::max();
  // Thrown texts must be literals (the pointer itself is thrown).
  if (h.ChannelCount < 0)
    failAt(f, "the header declares a negative number of channels!");
  if (h.ChannelCount == 0)
    failAt(f, "the header declares no channels!");
  // Every channel's rate is 1000 / (divider x sample interval): an interval of 0, below 0 or no
  // number gives no rate and no length.
  if (!std::isfinite(h.SampleTime) || h.SampleTime <= 0.0)
    failAt(f, "the header's sample interval is not a number of milliseconds above zero!");
  if (graphLength + int64_t{h.ChannelCount} * channelTableLength(33) > fileSize)
    failAt(f, "the header declares more channels than the file can hold: it is damaged or "
              "truncated!");
  int32_t compressed = v > 39 && v < kVersion4 ? h.GraphInt1936 : 0;
  if (v >= kVersion4 && graphLength >= kCompressedFlagV4 + 4) {
    w.seekTo(kCompressedFlagV4);
    w.value(kCompressedFlagV4, compressed);
  }
  if (compressed != 0)
    failAt(f, "compressed AcqKnowledge files cannot be read: save the recording uncompressed!");

  int64_t start = graphLength;
  if (v >= kVersionExtraBlocks && graphLength >= kExtraBlockCountAt + 2) {
    const char* beyond = "a block before the channel headers reaches beyond the end of the file!";
    int16_t blocks = 0;
    w.seekTo(kExtraBlockCountAt);
    w.value(kExtraBlockCountAt, blocks);
    if (blocks < 0)
      failAt(f, beyond);
    for (int16_t k = 0; k < blocks; ++k) {
      int32_t length = 0;
      w.seekTo(start);
      w.value(start, length);
      if (length < 4 || start + length > fileSize)
        failAt(f, beyond);
      start += length;
    }
  }

  const auto n = static_cast<std::size_t>(h.ChannelCount);
  resizeChannelLists(h, n);
  h.MaxBufferLength = 0;
  for (std::size_t c = 0; c < n; ++c) {
    w.seekTo(start);
    w.value(start, h.ChannelInts0[c]);
    refuseImpossibleLength(f, "channel " + std::to_string(c + 1) + "'s header", h.ChannelInts0[c],
                           channelMinimum(v), start, fileSize);
    const int64_t length = channelLengthBy(rule, v, h.ChannelInts0[c], start, fileSize);
    w.blockEnd = start + length;
    readChannelHeader(w, h, c, start);
    w.blockEnd = std::numeric_limits<int64_t>::max();
    start += length;
  }

  // Foreign data: 16-bit length and id before version 68, 32-bit from then on; the length
  // counts the two fields themselves.
  w.seekTo(start);
  int64_t fieldBytes = 4;
  if (v >= kVersion4) {
    fieldBytes = 8;
    w.value(start, h.ForeignLength);
    w.value(start + 4, h.ForeignId);
  } else {
    int16_t len = 0, id = 0;
    w.value(start, len);
    w.value(start + 2, id);
    h.ForeignLength = len;
    h.ForeignId = id;
  }
  // Read as no foreign data, a negative length would put the data types inside the block and
  // the fault would be told as an unknown type.
  if (h.ForeignLength < 0)
    failAt(f, "the foreign data length is negative!");
  const int64_t foreignBytes = std::max<int64_t>(0, int64_t{h.ForeignLength} - fieldBytes);
  const std::string foreignLength = "the foreign data length " + std::to_string(h.ForeignLength);
  if (start + fieldBytes + foreignBytes + 4 * int64_t{h.ChannelCount} > fileSize)
    failAt(f, foreignLength + " reaches beyond the end of the file (" + std::to_string(fileSize) +
                  " bytes): it is damaged or truncated!");
  w.values(start + fieldBytes, h.ForeignData, static_cast<std::size_t>(foreignBytes));

  const int64_t typeStart = start + fieldBytes + foreignBytes;
  // The fewest bytes the channels' samples can take (2 a sample): a foreign block that leaves
  // less than that reads its data types from inside the samples, and the fault is its length,
  // not a type.
  int64_t fewestSampleBytes = 0;
  for (std::size_t c = 0; c < n; ++c)
    fewestSampleBytes += 2 * int64_t{std::max<int32_t>(0, h.BufferLengths[c])};
  for (std::size_t c = 0; c < n; ++c) {
    w.value(typeStart + 4 * static_cast<int64_t>(c), h.SampleSizes[c]);
    w.value(typeStart + 4 * static_cast<int64_t>(c) + 2, h.SampleTypes[c]);
    h.SampleSizeColumn[c] = h.SampleSizes[c];
    h.SampleTypeColumn[c] = h.SampleTypes[c];
    const bool knownType = h.SampleTypes[c] == 1 || h.SampleTypes[c] == 2;
    if ((!knownType || !knownDataType(h.SampleSizes[c], h.SampleTypes[c])) &&
        typeStart + 4 * int64_t{h.ChannelCount} + fewestSampleBytes > fileSize)
      failAt(f, foreignLength + " leaves too little of the file (" + std::to_string(fileSize) +
                    " bytes) for the samples its channels declare: it is damaged!");
    if (!knownType)
      failAt(f, "unknown channel data type!");
    if (!knownDataType(h.SampleSizes[c], h.SampleTypes[c]))
      failAt(f, "a channel's sample size does not fit its data type (8 bytes for doubles, 2 for "
                "16-bit integers)!");
  }
  h.DataStart = f.tell();

  h.EqualLengths = true;
  int64_t dataBytes = 0;
  for (std::size_t c = 0; c < n; ++c) {
    if (h.BufferLengths[c] < 0)
      failAt(f, "a channel of the file holds a negative number of samples!");
    if (h.MaxBufferLength - h.BufferLengths[c] > 5)
      h.EqualLengths = false;
    dataBytes += int64_t{h.SampleSizes[c]} * h.BufferLengths[c];
  }
  // The recording's length is the first channel's, and the samples a channel declares too few
  // of are taken for the markers behind the data. A channel sampled more slowly than the
  // recording is long may hold none.
  int64_t ticks = 0;
  for (std::size_t c = 0; c < n; ++c)
    ticks = std::max(ticks, int64_t{h.BufferLengths[c]} * biopacLayoutDivider(h, c));
  if (ticks == 0)
    failAt(f, "every channel's sample count is 0: the file holds no recording!");
  for (std::size_t c = 0; c < n; ++c)
    if (h.BufferLengths[c] == 0 && ticks >= biopacLayoutDivider(h, c))
      failAt(f, "a channel's sample count is 0 while the other channels hold samples!");
  h.DataEnd = h.DataStart + dataBytes;
  if (h.DataEnd > fileSize)
    failAt(f, "the samples reach beyond the end of the file: it is truncated or compressed!");
  h.OlderLastPeriod = biopacOlderLastPeriod(h);
  readMarkers(f, w, h, fileSize);
  f.close();
  return h;
}

void vornaBiopacHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadBiopacHeader(&error, &message, path);
}

vornaBiopacChannelInfo GetBiopacChannelInfo(vornaBiopacHeader header, vornaIo::vornaString name) {
  const std::string wanted = name.deblankc().narrow;
  for (std::size_t i = 0; i < header.ChannelNames.size() && header.ChannelCount > 0; ++i) {
    if (header.ChannelNames[i].deblankc().narrow != wanted)
      continue;
    vornaBiopacChannelInfo info;
    info.ChannelIndex = static_cast<int>(i);
    // Versions without dividers sample every channel at the base rate.
    const double rate = 1000.0 / header.SampleTime / biopacDivider(header, i);
    // A rate beyond int (a sample time of almost 0) is as unusable as one that is not finite.
    const bool representable = std::isfinite(rate) && std::abs(rate) < 2147483648.0;
    info.SamplingRate = representable ? static_cast<int>(rate) : 0;
    info.SampleCount = static_cast<int>(biopacReadableLength(header, i));
    info.ChannelName = name;
    return info;
  }
  vornaIo::throwText("requested channel not found in data file!");
}

} // namespace vornaFileTypes
