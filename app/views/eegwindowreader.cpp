// The EEG view's window reader: positioned block reads of a recording file decoded by the
// library's sample code, and the event marks of a window.
#include "views/eegwindowreader.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemiheader.h"
#include "formats/biosemirawfile.h"
#include "formats/biosemirecordlayout.h"
#include "formats/egisbinary.h"
#include "formats/fileformat.h"
#include "formats/neuroscanheader.h"
#include "formats/rawegisheader.h"

#include <algorithm>
#include <cmath>

namespace QVornaMainWindow::EegWindow {

namespace {

using vornaFileTypes::BiosemiRawFile;
using vornaFileTypes::BiosemiRecordLayout;

// Gives false for any input, so a reader can store its reason and leave in one statement; a null
// `why` drops the text.
bool fail(QString* why, const QString& text) {
  if (why)
    *why = text;
  return false;
}

QString pathOf(const vornaIo::vornaString& path) { return path.toQString(); }

// Bytes [offset, offset + n) must lie in the file: a stretch past its end is an error, never
// zeros.
bool inFile(const BiosemiRawFile& file, int64_t offset, int64_t n) {
  const int64_t size = file.size();
  return offset >= 0 && n >= 0 && size >= 0 && offset + n <= size;
}

// Here p and m count samples of the first signal. The block is filled locally and moved to `out`
// once the reads have succeeded, so a failure half way leaves the caller's block as it was;
// readEgi and readCnt work the same way.
bool readEdfBdf(const vornaData::vornaDataSet& ds, int64_t p, int64_t m, bool transposed,
                Block* out, QString* why) {
  if (!ds.biosemiHeader)
    return fail(why, QStringLiteral("the data set has no EDF/BDF header"));
  const vornaFileTypes::vornaBiosemiHeader& h = *ds.biosemiHeader;
  BiosemiRecordLayout layout;
  std::string reason;
  const int width = BiosemiRecordLayout::sampleWidth(h, true);
  if (width == 0 || !layout.build(h, width, &reason))
    return fail(why, QStringLiteral("%1: %2").arg(pathOf(h.filePath),
                                                  reason.empty() ? QStringLiteral("unknown kind")
                                                                 : QString::fromStdString(reason)));
  BiosemiRawFile file;
  if (!file.openRead(h.filePath))
    return fail(why, QStringLiteral("%1 could not be opened for reading.").arg(pathOf(h.filePath)));
  // rows[r] is the file signal that fills row r of the block, so the block follows the data set's
  // order and not the file's.
  const std::vector<int> rows = loadedSignals(ds, h.signalCount);
  Block block;
  block.samples.set_size(rows.size(), arma::uword(m));
  const int64_t S0 = layout.perRecord[0];
  if (transposed) {
    // One record holds the whole trial, each signal's samples together.
    std::vector<double> column(static_cast<std::size_t>(m));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int c = rows[r];
      if (p + m > layout.length[std::size_t(c)] ||
          !layout.readSignal(file, c, p, p + m, column.data(), false))
        return fail(why, QStringLiteral("seek error! %1").arg(pathOf(h.filePath)));
      for (int64_t j = 0; j < m; ++j)
        block.samples(r, arma::uword(j)) = column[std::size_t(j)];
    }
    *out = std::move(block);
    return true;
  }
  if (S0 <= 0 || p < 0 || p + m > layout.length[0])
    return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
  // The record of the last wanted sample, not the one after it: with S0 = 256, p = 200 and m = 100
  // it is 299 / 256 = 1, so records 0 and 1 must lie whole in the file. An empty stretch has no
  // last sample and takes the record of p.
  const int64_t lastRecord = m > 0 ? (p + m - 1) / S0 : p / S0;
  if (!inFile(file, layout.headerBytes + (p / S0) * layout.recordBytes(),
              (lastRecord - p / S0 + 1) * layout.recordBytes()))
    return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
  // Every signal at the first signal's positions (each with its own samples per record),
  // straight into the block when every signal is loaded in file order.
  bool identity = int(rows.size()) == h.signalCount;
  for (std::size_t r = 0; identity && r < rows.size(); ++r)
    identity = rows[r] == int(r);
  // File order needs no copy. Another selection or order goes through a matrix of all the file's
  // signals, from which the wanted rows are picked; loadedSignals can name a signal twice.
  if (identity) {
    if (!layout.readAllSignals(file, p, p + m, block.samples))
      return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
  } else {
    arma::Mat<double> all(arma::uword(h.signalCount), arma::uword(m));
    if (!layout.readAllSignals(file, p, p + m, all))
      return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
    for (std::size_t r = 0; r < rows.size(); ++r)
      block.samples.row(arma::uword(r)) = all.row(arma::uword(rows[r]));
  }
  const int status = h.statusChannel;
  if (status >= 0 && status < h.signalCount) {
    // The status signal's own samples that cover the positions: its latest at or before each.
    const int64_t Ss = layout.perRecord[std::size_t(status)];
    // Maps a position of the first signal to the status signal's own sample, rounding down. With
    // S0 = 256 and Ss = 128, positions 5 to 8 map to samples 2, 3, 3 and 4, so a = 2, b = 5 and
    // three codes serve four columns.
    const auto own = [&](int64_t q) { return Ss == S0 ? q : q * Ss / S0; };
    const int64_t a = own(p);
    const int64_t b = m > 0 ? own(p + m - 1) + 1 : a;
    std::vector<double> codes(static_cast<std::size_t>(std::max<int64_t>(0, b - a)));
    if (b > layout.length[std::size_t(status)] ||
        !layout.readSignal(file, status, a, b, codes.data(), true))
      return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
    block.statusBits.zeros(8, arma::uword(m));
    for (int64_t j = 0; j < m; ++j) {
      // The step through a signed 64-bit integer keeps the low bits of a negative code; converting
      // a negative double straight to an unsigned type is undefined. A code of 5 sets rows 0 and 2
      // of its column.
      const auto code =
          static_cast<uint32_t>(static_cast<int64_t>(codes[std::size_t(own(p + j) - a)]));
      for (unsigned bit = 0; bit < 8; ++bit)
        block.statusBits(bit, arma::uword(j)) = (code >> bit) & 1U;
    }
  }
  *out = std::move(block);
  return true;
}

bool readEgi(const vornaData::vornaDataSet& ds, int64_t p, int64_t m, bool transposed, Block* out,
             QString* why) {
  if (!ds.rawEgisHeader)
    return fail(why, QStringLiteral("the data set has no EGI header"));
  const vornaFileTypes::vornaRawEgisHeader& h = *ds.rawEgisHeader;
  using vornaFileTypes::EgisBinary;
  EgisBinary::Kind kind{};
  std::string reason;
  if (!EgisBinary::rawKind(h.version, &kind, &reason))
    return fail(why,
                QStringLiteral("%1: %2").arg(pathOf(h.filePath), QString::fromStdString(reason)));
  BiosemiRawFile file;
  if (!file.openRead(h.filePath))
    return fail(why, QStringLiteral("%1 could not be opened for reading.").arg(pathOf(h.filePath)));
  const int64_t bpv = EgisBinary::width(kind);
  const float factor = EgisBinary::stepFactor(h.conversionBits, h.amplifierRange);
  const std::vector<int> rows = loadedSignals(ds, h.channelCount);
  Block block;
  block.samples.set_size(rows.size(), arma::uword(m));
  if (p < 0 || p + m > h.sampleCount)
    return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
  std::vector<unsigned char> bytes;
  if (transposed) {
    // Each channel's samples together; the stride is the header's sample count for every
    // caller.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Channels lie one after another, each sampleCount values long. With 2-byte values, 1000
      // samples, channel 3 and p = 10, the read starts 2 * (3 * 1000 + 10) = 6020 bytes after the
      // header.
      const int64_t at = h.headerBytes + bpv * (int64_t(rows[r]) * h.sampleCount + p);
      bytes.resize(std::size_t(m * bpv));
      if (!inFile(file, at, m * bpv) || !file.readAt(at, bytes.data(), bytes.size()))
        return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
      // Armadillo stores columns together, so neighbouring samples of row r are n_rows elements
      // apart; decoding starts at element r and steps by that much.
      EgisBinary::decode(bytes.data(), std::size_t(m), kind, factor, block.samples.memptr() + r,
                         block.samples.n_rows);
    }
    *out = std::move(block);
    return true;
  }
  // A frame is one value per channel followed by the event values. The events have to be counted,
  // or later frames would be read from the wrong place; they are decoded with the frame but not
  // copied to the block.
  const int64_t frameValues = int64_t(h.channelCount) + h.eventCount;
  const int64_t frameBytes = frameValues * bpv;
  const int64_t at = h.headerBytes + frameBytes * p;
  if (!inFile(file, at, frameBytes * m))
    return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
  // Chunks of about 4 MiB of whole frames.
  const int64_t perChunk =
      std::max<int64_t>(1, (int64_t(4) << 20) / std::max<int64_t>(1, frameBytes));
  std::vector<double> frame(static_cast<std::size_t>(frameValues));
  // With 260-byte frames a chunk is 4194304 / 260 = 16131 frames. A frame above 4 MiB still gives
  // one per chunk, so k advances; the last chunk takes what is left.
  for (int64_t k = 0; k < m; k += perChunk) {
    const int64_t n = std::min(perChunk, m - k);
    bytes.resize(std::size_t(n * frameBytes));
    if (!file.readAt(at + k * frameBytes, bytes.data(), bytes.size()))
      return fail(why, QStringLiteral("fseek error in file: %1").arg(pathOf(h.filePath)));
    for (int64_t j = 0; j < n; ++j) {
      EgisBinary::decode(bytes.data() + j * frameBytes, std::size_t(frameValues), kind, factor,
                         frame.data());
      for (std::size_t r = 0; r < rows.size(); ++r)
        block.samples(r, arma::uword(k + j)) = frame[std::size_t(rows[r])];
    }
  }
  *out = std::move(block);
  return true;
}

bool readCnt(const vornaData::vornaDataSet& ds, int64_t p, int64_t m, Block* out, QString* why) {
  if (!ds.neuroscanHeader)
    return fail(why, QStringLiteral("the data set has no CNT header"));
  const vornaFileTypes::vornaNeuroscanHeader& h = *ds.neuroscanHeader;
  const int channels = h.setupBlock.channelCount;
  if (channels <= 0)
    return fail(why, QStringLiteral("the CNT header has no channels"));
  BiosemiRawFile file;
  if (!file.openRead(ds.filePath))
    return fail(why,
                QStringLiteral("%1 could not be opened for reading.").arg(pathOf(ds.filePath)));
  const int64_t frameBytes = 2 * int64_t(channels);
  // With 4 channels a frame is 8 bytes, so p = 10 starts at 900 + 4 * 75 + 8 * 10 = 1280.
  const int64_t at = cntDataOffset(channels) + frameBytes * p;
  std::vector<unsigned char> bytes(std::size_t(std::max<int64_t>(0, m * frameBytes)));
  if (p < 0 || !inFile(file, at, m * frameBytes) ||
      (m > 0 && !file.readAt(at, bytes.data(), bytes.size())))
    return fail(why, QStringLiteral("seek error! %1").arg(pathOf(ds.filePath)));
  // Per-channel scale factors where the header holds one per channel, else the raw values.
  const bool scaled = h.values.n_elem == arma::uword(channels);
  Block block;
  block.samples.set_size(arma::uword(channels), arma::uword(m));
  for (int64_t j = 0; j < m; ++j)
    for (int c = 0; c < channels; ++c) {
      const double raw = vornaFileTypes::decodeSample16(bytes.data() + j * frameBytes + 2 * c);
      block.samples(arma::uword(c), arma::uword(j)) = scaled ? raw * h.values(arma::uword(c)) : raw;
    }
  *out = std::move(block);
  return true;
}

} // namespace

// A matched signal is marked used, so repeated names pair up one by one: signals Fp1, Cz, Fp1 with
// traces Fp1, Fp1 give 0 and 2. The result has one entry per trace, because readEdfBdf and readEgi
// take its size as the block's row count.
std::vector<int> loadedSignals(const vornaData::vornaDataSet& ds, int signalCount) {
  const auto& names = ds.signalList.SignalNames;
  std::vector<int> rows;
  std::vector<bool> used(std::size_t(std::max(0, signalCount)), false);
  for (std::size_t r = 0; r < ds.dataTraces.size(); ++r) {
    int signal = -1;
    const vornaData::vornaDataTrace* t = ds.dataTraces[r];
    if (t)
      for (int s = 0; s < signalCount && s < int(names.size()); ++s)
        if (!used[std::size_t(s)] && names[std::size_t(s)].toQString() == t->Name.toQString()) {
          signal = s;
          break;
        }
    // A null trace or an unknown name falls back to its row number, held to the last signal.
    // `used` is not asked here, so two rows can end on the same signal.
    if (signal < 0)
      signal = std::min<int>(int(r), signalCount - 1);
    if (signal >= 0)
      used[std::size_t(signal)] = true;
    // With no signals the fallback is -1; 0 is stored in its place, so the entries still line up
    // with the traces.
    rows.push_back(std::max(0, signal));
  }
  return rows;
}

// Negative positions and lengths are refused here for all formats, so the readers can turn m into
// unsigned sizes. An empty stretch (m = 0) is let through.
bool readBlock(const vornaData::vornaDataSet& ds, int64_t p, int64_t m, Block* out, QString* why) {
  if (m < 0 || p < 0)
    return fail(why, QStringLiteral("the stretch %1 + %2 is not in the recording").arg(p).arg(m));
  switch (ds.fileFormat) {
  case vornaFileTypes::vornaFormatEdfBdf:
    return readEdfBdf(ds, p, m, false, out, why);
  case vornaFileTypes::vornaFormatEdfBdfTransposed:
    return readEdfBdf(ds, p, m, true, out, why);
  case vornaFileTypes::vornaFormatEgiRaw:
    return readEgi(ds, p, m, false, out, why);
  case vornaFileTypes::vornaFormatEgiTransposed:
    return readEgi(ds, p, m, true, out, why);
  case vornaFileTypes::vornaFormatNeuroscanCnt:
    return readCnt(ds, p, m, out, why);
  default:
    *out = Block{};
    return true;
  }
}

// With S = 100, p = 250 and m = 500: R0 = 2, f = 50, e = 750, R1 = 7, r = 50 and n = 4 (records 3
// to 6). A stretch that ends inside its first record gives n = -1. One that ends on a record
// boundary gives r = 0, and R1 is then the record after the last one read. Without a positive S
// the fields stay 0.
RecordSpan recordSpan(int64_t p, int64_t m, int64_t S) {
  RecordSpan s;
  if (S <= 0)
    return s;
  s.R0 = p / S;
  s.f = p % S;
  s.e = p + m;
  s.R1 = s.e / S;
  s.r = s.e % S;
  s.n = s.R1 - s.R0 - 1;
  return s;
}

// Records count from 0 in the span and from 1 in the text. For R0 = 2 and R1 = 7 the whole records
// 3 to 6 are named #4 to #7, hence R0 + 2 and R1.
QStringList recordSpanLines(const RecordSpan& s, int64_t S, int64_t k, int64_t m, bool later) {
  QStringList lines;
  lines << QStringLiteral(" shifting %1%2%3 new samples:")
               .arg(k)
               .arg(later ? QStringLiteral(" samples to the left, reading only ")
                          : QStringLiteral(" samples to the right, reading only "))
               .arg(m);
  if (s.R0 > 0)
    lines << QStringLiteral(" jumping records from #1 to #%1").arg(s.R0);
  if (s.R0 == s.R1) {
    lines << QStringLiteral(" reading middle part of record #%1 ignoring the first %2 samples and "
                            "ignoring the last %3 samples.")
                 .arg(s.R0 + 1)
                 .arg(s.f)
                 .arg(S - s.r);
    return lines;
  }
  lines << QStringLiteral(" reading last part of record #%1 ignoring the first %2 samples.")
               .arg(s.R0 + 1)
               .arg(s.f);
  if (s.n < 1)
    lines << QStringLiteral(" reading no intermediate complete records.");
  else
    lines << QStringLiteral(" reading %1complete records (#%2 to #%3).")
                 .arg(s.n)
                 .arg(s.R0 + 2)
                 .arg(s.R1);
  if (s.r < 1)
    lines << QStringLiteral(" reading no truncated record at the end.");
  else
    lines << QStringLiteral(" reading first part of record #%1 ignoring the last %2 samples.")
                 .arg(s.R1 + 1)
                 .arg(S - s.r);
  return lines;
}

Marks eventTimeMarks(const std::vector<std::vector<vornaFileTypes::vornaTriggerBit>>& lists,
                     const vornaData::vornaDateTime& recordingStart, double rate, int64_t first,
                     int64_t n) {
  Marks marks(8, arma::uword(std::max<int64_t>(0, n)), arma::fill::zeros);
  // Written as a negation so that a NaN rate is refused too. A special date-time, such as
  // not-a-date-time, has no usable distance to an event.
  if (!(rate > 0.0) || recordingStart.timeStamp.is_special())
    return marks;
  const std::size_t listCount = std::min<std::size_t>(lists.size(), 8);
  for (std::size_t i = 0; i < listCount; ++i)
    for (const vornaFileTypes::vornaTriggerBit& event : lists[i]) {
      if (event.dateTime.timeStamp.is_special())
        continue;
      // At 500 samples a second, an event 5000 microseconds in falls on 2.5 and ceil(2.5 - 0.5)
      // gives sample 2; at 5001 microseconds it falls on 2.5005 and gives 3.
      const double us =
          double((event.dateTime.timeStamp - recordingStart.timeStamp).total_microseconds());
      // Nearest sample, a tie going to the earlier one.
      const auto sample = static_cast<int64_t>(std::ceil(us * rate / 1e6 - 0.5));
      const int64_t column = sample - first;
      if (column >= 0 && column < n)
        marks(i, arma::uword(column)) = 1;
    }
  return marks;
}

Marks cntEventMarks(const vornaFileTypes::vornaNeuroscanEventTable& table, int channels,
                    int64_t first, int64_t n) {
  Marks marks(arma::uword(std::max(0, channels)), arma::uword(std::max<int64_t>(0, n)),
              arma::fill::zeros);
  if (channels <= 0)
    return marks;
  for (const vornaFileTypes::vornaNeuroscanEventTag& tag : table.tags) {
    const int64_t sample = int64_t(tag.offset) / (2 * int64_t(channels));
    if (sample < first || sample >= first + n)
      continue;
    const auto column = arma::uword(sample - first);
    // A code of 133 sets rows 7 (128) and 2 (4), and the 1 that is left sets row 0. A negative
    // code reaches no weight and marks row 0 alone; one above 255 leaves a remainder after the
    // last weight and marks row 0 as well.
    int code = tag.stimulusType;
    for (int row = 7; row >= 1; --row) {
      const int weight = 1 << row;
      if (code >= weight) {
        code -= weight;
        // The weight is taken off even when the matrix has no such row, so the lower rows and the
        // remainder do not depend on the channel count.
        if (row < channels)
          marks(arma::uword(row), column) = 1;
      }
    }
    if (code != 0)
      marks(0, column) = 1;
  }
  return marks;
}

} // namespace QVornaMainWindow::EegWindow
