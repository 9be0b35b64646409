#pragma once
// Timing files that every reader of timing files must refuse, each with the words of the refusal,
// and the recording of 60 s they belong to. The value export, the timing editor, the delete tool
// and the analyses run the same table: one rule for a timing file wherever it is read.

#include "edffixture.h"
#include "vornatest.h"

#include <QtCore/QString>

#include <string>

namespace vornaTest {

// The length of the recording the broken files are held to.
constexpr int kTimingRecordingSeconds = 60;

struct BrokenTimingFile {
  const char* name;
  const char* row;     // line 4 of the file, after the good first row of the list "cues"
  const char* refusal; // what the refusal says after "timing file <path>, "
};

inline constexpr BrokenTimingFile kBrokenTimingFiles[] = {
    {"negative start", "2\t-1.5\t3",
     "line 4 (\"2\t-1.5\t3\"): it starts at -1.5 s, before the "
     "recording."},
    {"reversed", "2\t30\t25", "line 4 (\"2\t30\t25\"): it ends at 25 s, before its start at 30 s."},
    {"row of non-numbers", "a\tb\tc",
     "line 4 (\"a\tb\tc\"): its condition code \"a\" is no whole number: a segment is a condition "
     "code (a whole number), its start and its end in seconds, with a point as the decimal sign."},
    {"decimal comma", "2\t12,5\t13",
     "line 4 (\"2\t12,5\t13\"): its start \"12,5\" is no number: a segment is a condition code (a "
     "whole number), its start and its end in seconds, with a point as the decimal sign."},
    {"starts past the recording's end", "2\t70\t80",
     "line 4: the segment starts at 70 s, at or after the recording's end at 60 s."},
};

// The whole file: the header line, the list "cues" with a good row, then `row`.
inline std::string timingFileText(const char* row) {
  return std::string("Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\ncues:\n"
                     "1\t10\t20\n") +
         row + "\n";
}

// The refusal every reader gives the file at `path`.
inline QString timingRefusal(const QString& path, const BrokenTimingFile& file) {
  return QStringLiteral("timing file ") + path + QStringLiteral(", ") +
         QString::fromUtf8(file.refusal);
}

// A BDF recording of kTimingRecordingSeconds s (one "Status" sample a second).
inline void writeTimingRecording(const QString& path) {
  edfFixture::File recording;
  recording.signals.push_back({"Status", 1});
  recording.signals.back().digital.assign(kTimingRecordingSeconds, 0);
  writeBytes(path.toStdString(), edfFixture::image(recording));
}

} // namespace vornaTest
