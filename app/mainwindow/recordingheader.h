#pragma once
// A recording's header as the checks before a run read it, by the study's data format: the
// channel labels the batch start looks for and the length that segments of the recording's
// timing file are held to. The header is read with the format's own reader, as the opening does.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vornaFileTypes {
class vornaTimingSet;
}

namespace QVornaOpening {

struct RecordingHeader {
  // False when the header cannot be read or the data format has no header reader here; `why`
  // then says so, without the reader's function name or the path.
  bool readable = false;
  QString why;
  // The channel labels (BDF/EDF and Vitaport headers).
  QStringList labels;
  // The recording's length in s as its signal list gives it (the length a run's data set gets).
  double seconds = 0.0;
};

RecordingHeader readRecordingHeader(const QString& path, int format);

// The data format a recording is read with: the one its file name's extension names (as a file
// named on the command line is opened: s1.bdf by the EDF/BDF reader whatever format the study
// has chosen), else `fallback`.
int recordingFormat(const QString& path, int fallback);

// A timing file as every reader takes it (the value export, the timing editor, the delete tool):
// the reader's refusals (a row that is no segment, a start before 0, an end before the start),
// then each list held to the length of the recording, read by the recording's own format: a
// segment that starts at or after the end refuses the file, one that runs past it ends there.
// Each refusal and cut names the file and the line, in the reader's words.
struct TimingFileRead {
  // The set holds the file's segments (cut to the recording where they ran past it).
  bool usable = false;
  // Why the file is refused (the set is then left empty); empty when usable or when there is
  // nothing to read (no file, or one without segments).
  QString refusal;
  QStringList cut; // one line per segment that now ends at the recording's end
  // Why the segments were not held to a length (the recording's header gives none); empty when
  // they were.
  QString unchecked;
};
// `recordingPath` equal to `timingPath` (a batch naming the timing file itself) leaves the
// segments unchecked; `fallbackFormat` reads a recording whose name gives no format.
TimingFileRead readTimingFileOfRecording(const QString& timingPath, const QString& recordingPath,
                                         int fallbackFormat, vornaFileTypes::vornaTimingSet* set);

} // namespace QVornaOpening
