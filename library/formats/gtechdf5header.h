#pragma once
// g.tec HDF5 recording header record, its reader and the channel sample reader. The samples
// are the data set "Samples" of the group "RawData" (samples x channels); asynchronous events
// are the optional group "AsynchronData". Copies are independent (value members only).

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaGTecHdf5Header {
  vornaIo::vornaString filePath; // the data reader reopens this file
  vornaIo::vornaString spareText1;
  vornaIo::vornaString spareText2;
  vornaIo::vornaString acquisitionTaskDescription; // XML
  vornaIo::vornaString asynchronSignalTypes;       // XML
  vornaIo::vornaStringList asyncTypeNames;
  vornaIo::vornaStringList asyncTypeIds; // position k belongs to name k
  std::vector<int> eventTypeIds;
  std::vector<long long> eventTimes; // sample positions
  std::vector<int> eventValues;
  vornaData::vornaDateTime recordingDateBegin;
  vornaIo::vornaStringList channelNames;
  double sampleRate = 0.0; // Hz
  int nChan = 0;
  int nSamples = 0;      // per channel
  double duration = 0.0; // seconds
  int thirdExtent = 0;
  int nEvents = 0;

  // Replaces the record by what ReadGTecHdf5Header gives for `path`; flag and message are
  // dropped.
  void read(vornaIo::vornaString path);
};

// Reads the header of the g.tec file at `path`. Every failure (a file that is missing or no HDF5
// file, HDF5's, a missing group or data set, an impossible recording date, channel names that do
// not match the samples' channels one to one, event tables of different lengths or an event
// outside the recording) sets *error to true and *message to the reason naming the file and the
// field, and the header then holds only the path; on success flag and message are left
// untouched.
VORNA_EXPORT vornaGTecHdf5Header ReadGTecHdf5Header(bool* error, vornaIo::vornaString* message,
                                                    vornaIo::vornaString path);

// Samples [from, to) of one channel, both truncated toward zero and clipped to 0 .. nSamples.
// The channel "AsynchronData" is the event channel: zeros with each event's value at its
// position and the one after it (inside the recording). Every failure (HDF5's, a channel not
// in the header) sets *error to true and *message to the reason and returns an empty column.
VORNA_EXPORT arma::Col<double> ReadGTecHdf5Data(bool* error, vornaIo::vornaString* message,
                                                vornaGTecHdf5Header& header,
                                                vornaIo::vornaString& channel, double from,
                                                double to);

// The same for the recorded channel `channel` (0-based, the order of the samples' columns): by
// place, since two channels may carry one name. A channel outside 0 .. nChan - 1 sets *error and
// *message.
VORNA_EXPORT arma::Col<double> ReadGTecHdf5Signal(bool* error, vornaIo::vornaString* message,
                                                  vornaGTecHdf5Header& header, int channel,
                                                  double from, double to);

// Kept for the program's callers: returns an empty matrix and reads nothing.
VORNA_EXPORT arma::Mat<double> ReadGTecHdf5Data(bool* error, vornaIo::vornaString* message,
                                                vornaGTecHdf5Header& header, double from,
                                                double to);

} // namespace vornaFileTypes
