#pragma once
// The segments (events) of one recording grouped by condition name, and their tab-separated
// text file, the timing file (".t" beside the recording). The condition "default" holds the
// segments that stand before any condition line of the file.

#include "core/vornastring.h"
#include "data/namedinterval.h"
#include "vorna_export.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace vornaFileTypes {

// One list as a timing file holds it, before a writer replaces it.
struct vornaTimingFileList {
  bool held = false;    // the file has a block of that name
  std::size_t rows = 0; // its segments (the rows of every block of that name)
  bool same = false;    // held, and row for row the segments the set holds under that name
};

class VORNA_EXPORT vornaTimingSet {
public:
  // Keys ordered byte-wise; each segment's start and end are in seconds.
  std::map<std::string, std::vector<vornaData::vornaNamedIntervalF>> conditions;
  vornaIo::vornaString filePath;
  std::string name; // free text carried with the set

  void setFilePath(vornaIo::vornaString path);

  // Why the last read refused the file, naming the file and the line (or why the last save would
  // not write it, naming the list and the segment); empty otherwise.
  std::string error;
  // The file's line of each segment, parallel to `conditions`, as the last read found them; a
  // list changed since (or a condition the file did not hold) has none.
  std::map<std::string, std::vector<int>> lines;

  // Holds the segments of `condition` to a recording of `seconds`: a segment that starts at or
  // after its end refuses the set (false; `error` names the file and the segment's line, nothing
  // changes); a segment that runs past it is cut at the end, and `cut` gets one text naming it.
  bool fitToRecording(const std::string& condition, double seconds, std::vector<std::string>* cut);

  // Reads the timing file (a non-empty `path` replaces filePath first). Conditions the file
  // names are replaced, others stay. False when the file cannot be opened or a condition block
  // without rows was stored; false, with `error` and the set unchanged, when a row is no
  // segment, starts before the recording or ends before its start. Throws "trying to open a
  // textfile without valid path!" for an empty path.
  bool read(vornaIo::vornaString path);

  // Writes the set (a non-empty `path` replaces filePath first). Without `overwrite`,
  // conditions of the existing file that the set lacks are first taken into the set so that
  // they survive. An empty set writes nothing. A file that cannot be written is reported on the
  // debug output and gives false. A segment the reader would refuse (a start before 0, an end
  // before the start, a time that is no finite number) writes nothing: false, and `error` names
  // the list and the segment. Numbers are written with 10 significant digits where these give
  // the value back, else in the shortest form that does: read again, every time is the double
  // that was written. The calling thread's number precision is back to its old value
  // afterwards, and other threads' is never touched.
  bool save(vornaIo::vornaString path, bool overwrite);

  // Writes the list under `condition` into the set's file and nothing else: the file's other
  // lines stay byte for byte, the condition's block (every one of that name) is replaced where
  // the file has one, else added at its end, laid out as save() lays it; a list that is empty or
  // missing removes the block. A file that does not exist is made with the header line. Refusals
  // and failures as for save(); throws as save() does for an empty file path.
  bool saveCondition(const std::string& condition);

  // The list under `condition` as the set's file holds it now (nothing when there is no file):
  // how many rows saveCondition would replace, and whether they are the set's own segments of
  // that list (code, start and end as the reader takes them), so that writing changes nothing.
  vornaTimingFileList fileList(const std::string& condition) const;
};

} // namespace vornaFileTypes
