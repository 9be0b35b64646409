#pragma once
// Reading a stretch of a continuous recording for the EEG view's time window: the samples of
// the loaded channels (through the library's own sample decoding, one positioned block read
// per stretch) and the event marks of the window. Plain functions over a data set, so that
// the window logic of the view and these readers are tested apart.

#include "core/vornadatetime.h"
#include "formats/triggerbit.h"
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaData {
class vornaDataSet;
}
namespace vornaFileTypes {
struct vornaNeuroscanEventTable;
}

namespace QVornaMainWindow::EegWindow {

using Marks = arma::Mat<unsigned long long>; // 0/1, event rows x window columns

// What reads: the window grew at its end, moved later or earlier (part of it kept), or was
// read whole.
enum class Caller { Growth, LaterMove, EarlierMove, CompleteWindow };

// Recording samples p .. p + m - 1 of the loaded channels.
struct Block {
  arma::Mat<double> samples; // loaded channels (data-set rows) x m, physical units
  Marks statusBits;          // EDF/BDF: bits 0 .. 7 of the status signal's low byte, 8 x m;
                             // empty when the recording has no status signal
};

// Reads p .. p + m - 1 of the data set's recording (EDF/BDF, BDT, raw EGI, TAW, CNT). False,
// with the reason, when the file cannot be opened, the stretch is not all in the file or a
// read comes back short; `out` is then unchanged. Any other format reads nothing (true, an
// empty block).
bool readBlock(const vornaData::vornaDataSet& ds, int64_t p, int64_t m, Block* out, QString* why);

// The file signal of each loaded channel, in data-set row order: the signal whose name is the
// trace's name (first unused match), else the row number.
std::vector<int> loadedSignals(const vornaData::vornaDataSet& ds, int signalCount);

// Which EDF/BDF records a stretch p .. p + m - 1 touches, with S samples per record of the
// first signal: first record R0 from its sample f, last record R1 up to (excluding) its sample
// r, n whole records between them.
struct RecordSpan {
  int64_t R0 = 0, f = 0, e = 0, R1 = 0, r = 0, n = 0;
};
RecordSpan recordSpan(int64_t p, int64_t m, int64_t S);
// The debug lines a move writes about its stretch (k samples kept, m read).
QStringList recordSpanLines(const RecordSpan& s, int64_t S, int64_t k, int64_t m, bool later);

// Marks of event-time lists (list i -> row i, at most 8 rows) for the window of n samples from
// recording sample `first`: each event at the sample nearest its time (ties to the earlier),
// from full date-times and the true rate, so sub-millisecond periods and midnight work.
Marks eventTimeMarks(const std::vector<std::vector<vornaFileTypes::vornaTriggerBit>>& lists,
                     const vornaData::vornaDateTime& recordingStart, double rate, int64_t first,
                     int64_t n);

// Marks of a CNT event table (`channels` rows) for the window: code bits 128, 64, ... 2 to rows
// 7 ... 1, any remainder to row 0; a tag's sample is its byte offset / (2 x channels).
Marks cntEventMarks(const vornaFileTypes::vornaNeuroscanEventTable& table, int channels,
                    int64_t first, int64_t n);

// Where the samples of a CNT file start: after the 900-byte set-up block and one 75-byte
// electrode block per channel.
constexpr int64_t cntDataOffset(int channels) { return 900 + 75 * int64_t(channels); }

} // namespace QVornaMainWindow::EegWindow
