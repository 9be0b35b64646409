// EDF/BDF sample windows: the readers and writers over the record layout.

#include "formats/biosemidata.h"

#include "core/vornadebug.h"
#include "core/vornafatal.h"
#include "formats/biosemiheaderfile.h"
#include "formats/biosemirawfile.h"
#include "formats/biosemirecordlayout.h"

#include <cmath>
#include <string>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

// Every failure text goes to the debug output and, where there is one, into the message.
void report(vornaString* message, const vornaString& text) {
  // ReadBdfBlock passes a null message, so for its failures this debug line is the only trace of
  // the reason. With a message the text is appended, and whatever the caller left in it stays in
  // front.
  vornaIo::vornaDebug() << text;
  if (message != nullptr)
    message->append(text);
}

// The first match in signal order wins, so the second of two signals sharing a label cannot be
// reached by name; ReadBiosemiSignal passes an index for that reason.
int findLabelIgnoringCase(const vornaBiosemiHeader& h, const std::string& name) {
  const std::string wanted = vornaIo::vornaToLower(name);
  for (std::size_t i = 0; i < h.labels.size() && i < static_cast<std::size_t>(h.signalCount); ++i)
    if (vornaIo::vornaToLower(h.labels[i].narrow) == wanted)
      return static_cast<int>(i);
  return -1;
}

// Serves WriteBdfSegment, where case must match: "status" finds a signal labelled "Status" when
// reading but gives -1 here.
int findLabelExact(const vornaBiosemiHeader& h, const std::string& name) {
  for (std::size_t i = 0; i < h.labels.size() && i < static_cast<std::size_t>(h.signalCount); ++i)
    if (h.labels[i].narrow == name)
      return static_cast<int>(i);
  return -1;
}

// A window [start, end) of `length` samples: an end that is not finite means `length`.
// Returns false with the reason when it does not lie within the signal.
bool resolveWindow(double start, double end, int64_t length, int64_t* first, int64_t* count,
                   std::string* why) {
  // An infinite or NaN end becomes the signal's length, so the comparisons below work on a finite
  // value.
  const double e = std::isfinite(end) ? end : static_cast<double>(length);
  if (e > static_cast<double>(length)) {
    *why = "requested sample does not exist in data file!";
    return false;
  }
  // Written as a negation so that a NaN start fails as well; `start > e` would let it through.
  // Equal values pass and give an empty window, even at the very end of the signal.
  if (!(start <= e)) {
    *why = "requested beginning sample is later than end sample!";
    return false;
  }
  // Since start is at most e by now, a start of 0 or more implies the same for the end, which
  // needs no check of its own.
  if (start < 0.0) {
    *why = "requested beginning sample lies before the start of the recording!";
    return false;
  }
  *first = static_cast<int64_t>(start);
  *count = static_cast<int64_t>(e - start);
  // Fractions are cut off in both results: a start of 10.5 and an end of 20 give first 10 and
  // count 9.
  return true;
}

// The file must hold every byte up to the last sample of the window.
bool coversWindow(const BiosemiRawFile& file, const BiosemiRecordLayout& L, int c, int64_t first,
                  int64_t count) {
  // An empty window needs no bytes, and leaving here keeps `last` below from falling before
  // `first`.
  if (count <= 0)
    return true;
  // Q divides below, so a signal without samples in a record has to be turned away first.
  const int64_t Q = L.perRecord[static_cast<std::size_t>(c)];
  if (Q <= 0)
    return false;
  // With Q = 256, first 500 and count 100 the last sample is 599, which lies in record 2 at offset
  // 87, both counted from 0. The file must reach one sample width past that position; the rest of
  // the record is not asked for.
  const int64_t last = first + count - 1;
  return file.size() >= L.bytePosition(last / Q, c, last % Q) + L.width;
}

// The shared body of ReadBdfSegment, ReadBdfMarkerSegment and ReadBiosemiSignal: the signal
// labelled `channel`, or the header's signal `signal` where that is not negative (labels need
// not be unique). *ok false on every failure.
arma::Col<double> readSegment(vornaString* message, const vornaBiosemiHeader& h,
                              const std::string& channel, double start, double end, bool status,
                              bool* ok, int signal = -1) {
  *ok = false;
  const int width = BiosemiRecordLayout::sampleWidth(h);
  if (width == 0) {
    report(message, "error in ReadBdfSegment: unknown file format!");
    return {};
  }
  BiosemiRawFile file;
  if (!file.openRead(h.filePath)) {
    report(message, vornaString("error in ReadBdfSegment - file:") + h.filePath +
                        "could not be opened for reading.\n");
    return {};
  }
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(h, width, &why)) {
    report(message, vornaString("error in ReadBdfSegment: ") + why);
    return {};
  }
  // The index goes straight into layout.length below, so it is held against the header's count and
  // the layout's. The default of -1 passes and leads to the lookup by label.
  if (signal >= h.signalCount || signal >= static_cast<int>(layout.length.size())) {
    report(message, vornaString("error in ReadBdfSegment: the file has no signal ") +
                        vornaString::fromNum(signal + 1) + ".");
    return {};
  }
  const int c = signal >= 0 ? signal : findLabelIgnoringCase(h, channel);
  if (c < 0) {
    report(message, vornaString("error in ReadBdfSegment: requested channel >> ") + channel +
                        " << not found in data file!");
    return {};
  }
  int64_t first = 0;
  int64_t count = 0;
  // The window is measured against this signal's own length. Two seconds into a recording is
  // position 512 for a signal at 256 Hz but 1024 for one at 512 Hz, so callers cannot share
  // positions between signals of different rates.
  if (!resolveWindow(start, end, layout.length[static_cast<std::size_t>(c)], &first, &count,
                     &why)) {
    report(message, vornaString("error in ReadBdfSegment: ") + why);
    return {};
  }
  if (!coversWindow(file, layout, c, first, count)) {
    report(message, "error in ReadBdfSegment: the file ends before the requested samples.\n");
    return {};
  }
  // The elements are indeterminate until readSignal has written them. If it fails, the vector is
  // dropped and an empty one returned, so none of them reach the caller.
  arma::Col<double> out(static_cast<arma::uword>(count), arma::fill::none);
  if (!layout.readSignal(file, c, first, first + count, out.memptr(), status)) {
    report(message, "seek error in ReadBdfSegment.\n");
    return {};
  }
  *ok = true;
  return out;
}

// The shared body of the block readers over first-signal positions.
bool readBlock(const char* who, vornaString* message, arma::Mat<double>& data,
               const vornaBiosemiHeader& h, double start, double end) {
  const vornaString prefix = vornaString("error in ") + who + ": ";
  const int width = BiosemiRecordLayout::sampleWidth(h);
  if (width == 0) {
    report(message, prefix + "unknown file format!");
    return false;
  }
  BiosemiRawFile file;
  if (!file.openRead(h.filePath)) {
    report(message, vornaString("error in ") + who + " - file:" + h.filePath +
                        "could not be opened for reading.");
    return false;
  }
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(h, width, &why)) {
    report(message, prefix + why);
    return false;
  }
  int64_t first = 0;
  int64_t count = 0;
  // The first signal's length bounds the window for every row, because block positions count in
  // that signal's samples.
  if (!resolveWindow(start, end, layout.length[0], &first, &count, &why)) {
    report(message, prefix + why);
    return false;
  }
  if (count > 0) {
    // Whole records are required here, unlike in coversWindow, because each signal has its samples
    // in its own part of the last record touched. With P = 100, first 250 and count 100, the last
    // position is 349 in record 3, so the file must hold the header and 4 records. This comes
    // before `data` is resized, so a short file leaves the caller's matrix as it was.
    const int64_t P = layout.perRecord[0];
    const int64_t lastRecord = (first + count - 1) / P;
    if (file.size() < layout.headerBytes + (lastRecord + 1) * layout.recordBytes()) {
      report(message, prefix + "the file ends before the requested samples.");
      return false;
    }
  }
  // Every element is written below, so the matrix is sized without filling it; a matrix of
  // the right size is reused as it is.
  data.set_size(static_cast<arma::uword>(h.signalCount), static_cast<arma::uword>(count));
  if (!layout.readAllSignals(file, first, first + count, data)) {
    data.reset(); // no half-read data passes as a result
    report(message, vornaString("seek error in ") + who + ".");
    return false;
  }
  return true;
}

} // namespace

// `ok` is not passed on, so callers tell failure by a non-empty message. An empty result alone
// proves nothing, since a window with start equal to end gives one too.
arma::Col<double> ReadBdfSegment(vornaString* message, vornaBiosemiHeader& header,
                                 vornaString channel, double start, double end) {
  *message = vornaString();
  bool ok = false;
  return readSegment(message, header, channel.narrow, start, end, false, &ok);
}

// The true handed down to readSignal sets this apart from ReadBdfSegment with "Status", which
// returns the same signal scaled to physical values.
arma::Col<double> ReadBdfMarkerSegment(vornaString* message, vornaBiosemiHeader& header,
                                       double start, double end) {
  *message = vornaString();
  bool ok = false;
  return readSegment(message, header, "Status", start, end, true, &ok);
}

// Only the exact spelling "Status" yields trigger codes. "status" takes the other branch, where
// the lookup still finds the signal but its values come back scaled. The last parameter is
// ignored.
arma::Col<double> ReadBiosemiData(bool* error, vornaString* message, vornaBiosemiHeader& header,
                                  vornaString channel, double start, double end, bool) {
  *message = vornaString();
  bool ok = false;
  arma::Col<double> out;
  if (channel.narrow == "Status")
    out = readSegment(message, header, "Status", start, end, true, &ok);
  else
    out = readSegment(message, header, channel.narrow, start, end, false, &ok);
  *error = !ok;
  return out;
}

int BiosemiListedSignal(const vornaBiosemiHeader& header, int entry) {
  if (entry < 0)
    return -1;
  // `entry` counts down only on signals that are not annotations, because && skips the decrement
  // for the others. With signal 1 an annotation, entry 1 drops to 0 at signal 0, passes over
  // signal 1 and returns 2.
  for (int i = 0; i < header.signalCount; ++i)
    if (!header.isAnnotationSignal(i) && entry-- == 0)
      return i;
  return -1;
}

arma::Col<double> ReadBiosemiSignal(bool* error, vornaString* message, vornaBiosemiHeader& header,
                                    int entry, double start, double end) {
  *message = vornaString();
  bool ok = false;
  arma::Col<double> out;
  // A missing entry must be caught before readSegment, which takes a negative index as a request
  // to search by label. The message counts entries from 1.
  const int signal = BiosemiListedSignal(header, entry);
  if (signal < 0)
    report(message, vornaString("error in ReadBdfSegment: the file has no signal ") +
                        vornaString::fromNum(entry + 1) + " with samples.");
  else
    out = readSegment(message, header, std::string(), start, end, false, &ok, signal);
  *error = !ok;
  return out;
}

bool ReadBdfBlock(vornaBiosemiHeader& header, arma::Mat<double>& data, double startTime,
                  double endTime) {
  // Seconds become positions by rounding down: at 256 Hz, 1.0 to 2.5 s gives the window 256 to
  // 640, or 384 columns. An infinite or NaN end time stays so through the product and is replaced
  // by sampleCount.
  double endPos = std::floor(endTime * header.samplingRate);
  if (!std::isfinite(endPos))
    endPos = static_cast<double>(header.sampleCount);
  const double startPos = std::floor(startTime * header.samplingRate);
  return readBlock("ReadBdfBlock", nullptr, data, header, startPos, endPos);
}

bool ReadBdfBlockData(vornaString* message, arma::Mat<double>& data, vornaBiosemiHeader& header,
                      int start, int end) {
  // The int bounds are always finite as doubles, so the open end that ReadBdfBlock accepts cannot
  // be expressed here; callers pass the end position itself.
  return readBlock("ReadBdfBlockData", message, data, header, start, end);
}

arma::Mat<double> ReadBdtTrial(bool* error, vornaString* message, vornaBiosemiHeader& header,
                               int trigger, int before, int after) {
  *error = false;
  *message = vornaString();
  const vornaBiosemiHeader& h = header;
  // Lets each check below report its text, set *error and return an empty matrix in a single
  // statement.
  auto failed = [&](const vornaString& text) {
    report(message, text);
    *error = true;
    return arma::Mat<double>();
  };
  // The sum is formed in 64 bits so that a large trigger plus `after` cannot overflow int. This
  // case alone is thrown and not reported through *error.
  if (static_cast<int64_t>(trigger) + after > h.sampleCount)
    vornaIo::throwText("Requested sample is beyond end of file!");
  const int width = BiosemiRecordLayout::sampleWidth(h, true);
  if (width == 0)
    return failed("error in ReadBdtTrial: unknown file format!");
  // Trigger 1000 with 200 before and 800 after gives first 800 and count 1000, thus positions 800
  // to 1799. The trigger's own sample is column `before`.
  const int64_t first = static_cast<int64_t>(trigger) - before;
  const int64_t count = static_cast<int64_t>(before) + after;
  if (first < 0 || count < 0)
    return failed("error in ReadBdtTrial: the trial starts before the recording.");
  BiosemiRawFile file;
  if (!file.openRead(h.filePath))
    return failed(vornaString("error in ReadBdtTrial - file:") + h.filePath +
                  "could not be opened for reading.\n");
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(h, width, &why))
    return failed(vornaString("error in ReadBdtTrial: ") + why);
  if (count > 0 &&
      file.size() < layout.headerBytes +
                        ((first + count - 1) / layout.perRecord[0] + 1) * layout.recordBytes())
    return failed("error in ReadBdtTrial: the file ends before the requested samples.");

  // The EEG channels chosen by setEegChannelLabels, else the first channelCount signals.
  std::vector<arma::uword> rows;
  const auto ns = static_cast<std::size_t>(h.signalCount);
  // The mask counts only if it has one entry per signal; an empty one, as when no labels were
  // selected, leads to the first channelCount signals.
  if (h.eegChannelMask.size() == ns) {
    for (std::size_t i = 0; i < ns; ++i)
      if (h.eegChannelMask[i])
        rows.push_back(i);
  } else {
    // A negative channelCount is raised to 0 first, as its conversion to size_t would turn it into
    // a huge bound.
    for (std::size_t i = 0; i < ns && i < static_cast<std::size_t>(std::max(h.channelCount, 0));
         ++i)
      rows.push_back(i);
  }
  arma::Mat<double> all(ns, static_cast<arma::uword>(count), arma::fill::none);
  if (!layout.readAllSignals(file, first, first + count, all))
    return failed("seek error in ReadBdtTrial.\n");
  // The rows were collected in ascending order, so channels come out in file order, whatever order
  // the labels were selected in.
  return all.rows(arma::uvec(rows));
}

void WriteBdfBlockData(vornaString* message, vornaBiosemiHeader& header, arma::Mat<double>& data,
                       int start, int end) {
  const vornaBiosemiHeader& h = header;
  const int width = BiosemiRecordLayout::sampleWidth(h);
  if (width == 0) {
    report(message, "error in WriteBdfBlockData: unknown file format!");
    return;
  }
  BiosemiRawFile file;
  if (!file.openReadWrite(h.filePath)) {
    report(message, vornaString("error in WriteBdfBlockData: file:") + h.filePath +
                        "could not be opened for reading and writing.");
    return;
  }
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(h, width, &why)) {
    report(message, vornaString("error in WriteBdfBlockData: ") + why);
    return;
  }
  // All checks on the window and the matrix precede the first write. Their order matters: end -
  // start is converted to an unsigned type only once start is known not to exceed end. Equal
  // samples per record are needed because one column stands for the same position in every signal.
  const char* problem = nullptr;
  if (end > layout.length[0] || start < 0)
    problem = "requested sample does not exist in data file!";
  else if (start > end)
    problem = "requested beginning sample is later than end sample!";
  else if (data.n_cols != static_cast<arma::uword>(end - start))
    problem = "Data size does not correspond to start and end sample positions.";
  else if (data.n_rows != static_cast<arma::uword>(h.signalCount))
    problem = "Data size does not correspond to the number of channels in the data file.";
  else
    for (int64_t q : layout.perRecord)
      if (q != layout.perRecord[0])
        problem = "signals with different samples per record cannot be written as a block.";
  if (problem != nullptr) {
    report(message, vornaString("error in WriteBdfBlockData: ") + problem);
    return;
  }
  // Must precede the record test: with P = 256 an empty window at 256 would give 1 - 1 = 0 there
  // and throw.
  if (start == end)
    return;
  const int64_t P = layout.perRecord[0];
  // Counts the records touched, the end rounded up and the start rounded down. With P = 256, 256
  // to 512 gives 2 - 1 = 1 and is written, while 200 to 300 gives 2 - 0 = 2 and throws.
  if ((end + P - 1) / P - start / P != 1)
    vornaIo::throwText("WriteBdfBlockData not yet implemented für multiple data records!");
  if (!coversWindow(file, layout, 0, start, end - start)) {
    report(message, "error in WriteBdfBlockData: the file ends before the requested samples.");
    return;
  }
  for (arma::uword i = 0; i < data.n_rows; ++i) {
    // Armadillo stores matrices by column, so a row is copied out to give writeSignal consecutive
    // values.
    const arma::Row<double> row = data.row(i);
    if (!layout.writeSignal(file, static_cast<int>(i), start, end, row.memptr())) {
      report(message, "seek error in WriteBdfBlockData.");
      return;
    }
  }
}

void WriteBdfSegment(vornaString* message, vornaBiosemiHeader& header, arma::Col<double>& data,
                     vornaString channel, double start, double end) {
  *message = vornaString();
  const int width = BiosemiRecordLayout::sampleWidth(header);
  if (width == 0) {
    report(message, "error in WriteBdfSegment: unknown file format!");
    return;
  }
  vornaIo::SepFilePath(&header.directory, header.filePath);
  BiosemiRawFile file;
  // Any failure to open leads to writing a file from the header and one more attempt, whose
  // outcome decides. The label and the window are checked only afterwards, so a call that fails on
  // them can still have created the file.
  if (!file.openReadWrite(header.filePath)) {
    WriteBiosemiHeader(header.filePath, header);
    if (!file.openReadWrite(header.filePath)) {
      report(message, vornaString("error in WriteBdfSegment - file:") + header.filePath +
                          "could not be opened for read/write.");
      return;
    }
  }
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(header, width, &why)) {
    report(message, vornaString("error in WriteBdfSegment: ") + why);
    return;
  }
  const int c = findLabelExact(header, channel.narrow);
  if (c < 0) {
    report(message, vornaString("error in WriteBdfSegment: requested channel >> ") + channel +
                        " << not found in data file!");
    return;
  }
  int64_t first = 0;
  int64_t count = 0;
  if (!resolveWindow(start, end, layout.length[static_cast<std::size_t>(c)], &first, &count,
                     &why)) {
    report(message, vornaString("error in WriteBdfSegment: ") + why);
    return;
  }
  // Surplus values are allowed: the first `count` are written and the rest ignored, whereas
  // WriteBdfBlockData demands an exact match.
  if (static_cast<int64_t>(data.n_elem) < count) {
    report(message, "error in WriteBdfSegment: the data hold fewer values than the window.");
    return;
  }
  if (!coversWindow(file, layout, c, first, count)) {
    report(message, "error in WriteBdfSegment: the file ends before the requested samples.");
    return;
  }
  if (!layout.writeSignal(file, c, first, first + count, data.memptr()))
    report(message, "seek error in WriteBdfSegment.");
}

} // namespace vornaFileTypes
