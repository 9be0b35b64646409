#pragma once
// A recording's header as the checks before a run read it, by the study's data format: the
// channel labels the batch start looks for and the length that segments of the recording's
// timing file are held to. The header is read with the format's own reader, as the opening does.

#include <QtCore/QString>
#include <QtCore/QStringList>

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

} // namespace QVornaOpening
