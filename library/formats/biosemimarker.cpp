// EDF/BDF status signal: trigger bits and event detection into the timing file.

#include "formats/biosemimarker.h"

#include "core/vornadebug.h"
#include "core/vornafatal.h"
#include "formats/biosemirawfile.h"
#include "formats/biosemirecordlayout.h"
#include "formats/stepfunction.h"

#include <cmath>
#include <string>
#include <utility>

namespace vornaFileTypes {

namespace {

// Takes the first label that is exactly "Status", whereas ReadBiosemiHeader leaves the last one in
// statusChannel. The search stops at the shorter of the label list and signalCount; -1 means there
// is none.
int findStatusExact(const vornaBiosemiHeader& h) {
  for (std::size_t i = 0; i < h.labels.size() && i < static_cast<std::size_t>(h.signalCount); ++i)
    if (h.labels[i].narrow == "Status")
      return static_cast<int>(i);
  return -1;
}

// The extension of the file name (the kind's, any letter case) replaced by ".t"; folder
// names that hold the same text are left alone.
vornaIo::vornaString BdfTimingFilePath(const vornaBiosemiHeader& header) {
  // Any kind other than "edf" takes ".bdf". The kind and the path's ending must agree: kind "bdf"
  // with "run1.BDF" gives "run1.t", while kind "bdf" with "run1.edf" is refused.
  const std::string kind = vornaIo::vornaToLower(header.fileKind.narrow);
  const std::string ext = kind == "edf" ? ".edf" : ".bdf";
  const std::string& path = header.filePath.narrow;
  // The length test comes first because the unsigned subtraction after it would wrap for a path
  // shorter than its extension.
  if (path.size() < ext.size() ||
      vornaIo::vornaToLower(path.substr(path.size() - ext.size())) != ext)
    vornaIo::throwText("Unknown file extension!");
  return vornaIo::vornaString(path.substr(0, path.size() - ext.size()) + ".t");
}

} // namespace

// Gives one column per status sample from startTime up to, but not including, endTime (both in
// seconds), with bit k of the code in row k. Failures go to the debug output and give an empty
// matrix, except that a missing status signal gives zeros of the window's size. The file read is
// header.filePath; the unnamed path argument is ignored.
arma::Mat<unsigned long long> ReadBdfMarkerMat(vornaBiosemiHeader header, vornaIo::vornaString,
                                               double startTime, double endTime) {
  const vornaBiosemiHeader& h = header;
  const vornaIo::vornaDebug debug;
  const int width = BiosemiRecordLayout::sampleWidth(h);
  BiosemiRawFile file;
  if (width == 0) {
    debug << "unknown file format!";
    return {};
  }
  if (!file.openRead(h.filePath)) {
    debug << "error in ReadBdfMarkerMat - file:" << h.filePath
          << "could not be opened for reading.\n";
    return {};
  }
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(h, width, &why)) {
    debug << "error in ReadBdfMarkerMat: " << why.c_str();
    return {};
  }
  // The window counts in the status signal's own samples (its rate may differ from the
  // first signal's).
  const int status = h.statusChannel >= 0 && h.statusChannel < h.signalCount &&
                             h.labels[static_cast<std::size_t>(h.statusChannel)].narrow == "Status"
                         ? h.statusChannel
                         : -1;
  // Without a status signal, signal 0 lends its rate and length, so the window can still be
  // checked and the zero matrix sized.
  const auto ref = static_cast<std::size_t>(status >= 0 ? status : 0);
  const double rate = h.samplingRates.size() > ref ? h.samplingRates[ref] : h.samplingRate;
  const int64_t length = layout.length[ref];
  double endPos = std::floor(endTime * rate);
  // An infinite or NaN end time means "to the end of the signal".
  if (!std::isfinite(endPos))
    endPos = static_cast<double>(length);
  const double startPos = std::floor(startTime * rate);
  if (endPos > static_cast<double>(length)) {
    debug << "requested sample does not exist in data file!";
    return {};
  }
  // The negated comparison also refuses a NaN start, which would pass a plain startPos > endPos.
  // Equal positions are allowed and give a matrix of 8 rows and no columns.
  if (!(startPos <= endPos) || startPos < 0.0) {
    debug << "requested beginning sample is later than end sample!";
    return {};
  }
  const auto first = static_cast<int64_t>(startPos);
  // At 512 Hz, 1.0 s to 2.5 s gives positions 512 and 1280: 768 columns, the last one for sample
  // 1279.
  const auto n = static_cast<int64_t>(endPos - startPos);
  arma::Mat<unsigned long long> bits(8, static_cast<arma::uword>(n), arma::fill::zeros);
  if (status < 0) {
    debug << "requested channel >> Status << not found in data file!";
    return bits;
  }
  arma::Col<double> codes(static_cast<arma::uword>(n), arma::fill::none);
  if (!layout.readSignal(file, status, first, first + n, codes.memptr(), true)) {
    debug << "seek error in ReadBdfMarkerMat.\n";
    return {};
  }
  for (arma::uword j = 0; j < codes.n_elem; ++j) {
    // The low byte of the code: for 16-bit samples the readers give the signed value.
    const auto low = static_cast<unsigned>(static_cast<int64_t>(codes[j])) & 0xFFu;
    // A code of 5 sets rows 0 and 2; a signed -2 has the low byte 0xFE and sets rows 1 to 7.
    for (arma::uword k = 0; k < 8; ++k)
      bits(k, j) = (low >> k) & 1u;
  }
  return bits;
}

// Detects the events of the whole status signal and leaves them in *set, without saving them. An
// empty return text means success; when a failure text is returned, *set has not been touched.
vornaIo::vornaString ReadBdfStatusEvents(vornaBiosemiHeader header, vornaTimingSet* set,
                                         StepFunctionCounts* counts) {
  const vornaIo::vornaDebug debug;
  // Every failure is both printed and returned, so callers can stop instead of going on
  // without a timing file.
  auto fail = [&](const std::string& text) {
    debug << text.c_str();
    return vornaIo::vornaString(text);
  };
  if (BiosemiRecordLayout::sampleWidth(header) == 0)
    return fail("unknown file format!");
  const vornaIo::vornaString timingPath = BdfTimingFilePath(header);
  const int status = findStatusExact(header);
  if (status < 0)
    return fail("requested channel >> Status << not found in data file!");
  BiosemiRawFile file;
  if (!file.openRead(header.filePath))
    return fail("error in ReadBdfMarker - file: " + header.filePath.narrow +
                " could not be opened for reading.");
  BiosemiRecordLayout layout;
  std::string why;
  if (!layout.build(header, BiosemiRecordLayout::sampleWidth(header), &why))
    return fail("error in ReadBdfMarker: " + why);
  const int64_t length = layout.length[static_cast<std::size_t>(status)];
  const int64_t Q = layout.perRecord[static_cast<std::size_t>(status)];
  // The last sample's record and place within it come from its index: with Q = 512 and length =
  // 5120, index 5119 is sample 511 of record 9. The file must reach the end of that sample. The
  // length test keeps an empty signal out of this arithmetic.
  if (length > 0 &&
      file.size() < layout.bytePosition((length - 1) / Q, status, (length - 1) % Q) + layout.width)
    return fail("error in ReadBdfMarker: the file ends before its last status sample.");
  arma::Col<double> codes(static_cast<arma::uword>(length), arma::fill::none);
  if (!layout.readSignal(file, status, 0, length, codes.memptr(), true))
    return fail("seek error in ReadBdfMarker.");
  file.close();
  const double rate = header.samplingRates[static_cast<std::size_t>(status)];
  *set = FindStepFunction(codes, rate, counts);
  // Set after the assignment above, which replaces the whole set and would discard a path stored
  // earlier.
  set->filePath = timingPath;
  return {};
}

// Runs ReadBdfStatusEvents and saves its result; the text returned is empty on success, else the
// reason.
vornaIo::vornaString ReadBdfMarker(vornaBiosemiHeader header, StepFunctionCounts* counts) {
  vornaTimingSet set;
  const vornaIo::vornaString failure = ReadBdfStatusEvents(std::move(header), &set, counts);
  // Returning here keeps a failed detection from changing the timing file.
  if (!failure.narrow.empty())
    return failure;
  // The events are the list "default"; the file's other lists are other writers' and stay.
  if (set.saveCondition("default"))
    return {};
  // The save has told the debug output already.
  return vornaIo::vornaString(set.error.empty() ? "error in ReadBdfMarker: the timing file " +
                                                      set.filePath.narrow + " could not be written."
                                                : set.error);
}

} // namespace vornaFileTypes
