#pragma once
// EGI session header record; the session reader fills in its fields and the writer stores them.
// Copies are independent (value members only). All binary fields of the file are big-endian.
// The raw EGI header record (raw and TAW files) lives in rawegisheader.h, included here so that
// holders of both records need one include.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "formats/rawegisheader.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaEgisHeader {
  vornaIo::vornaString filePath; // the trial functions open this path
  vornaIo::vornaString fileName;
  vornaIo::vornaString directory;
  int16_t version = 0; // -1: samples are 32-bit floats, otherwise 16-bit integers
  int16_t year = 0;
  int16_t month = 0;
  int16_t day = 0;
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int32_t millisecond = 0;
  // Summary fields the program fills when it creates a header; not stored in the file (the
  // reader gives samplingRate the first category's rate).
  int16_t samplingRate = 0;
  int16_t channelCount = 0;
  int16_t boardGain = 0;
  int16_t conversionBits = 0; // converter bits used for scaling
  int16_t amplifierRange = 0; // amplifier range used for scaling
  int32_t sampleCount = 0;
  int16_t headerBytes = 0; // byte offset of the sample data
  char fileTag[4] = {};    // the first four bytes, raw
  int32_t reservedValue = 0;
  vornaIo::vornaString headerText; // the 80-byte text field
  int16_t fileDate[3] = {};        // day, month, year as stored
  int16_t fileTime[3] = {};        // hour, minute, second as stored
  // [7] categories, [8] channels, [10] converter bits, [11] amplifier range; the others are
  // carried through.
  int16_t sessionFields[13] = {};
  std::vector<int16_t> categoryLengths; // bytes of each category block
  std::vector<int16_t> channelZeros;    // carried through, not used for scaling
  std::vector<int16_t> channelGains;
  std::vector<int16_t> categoryCodes;
  vornaIo::vornaStringList categoryNames; // all 80 bytes of each name
  std::vector<int16_t> categoryTrialCounts;
  std::vector<int16_t> categoryPointCounts; // samples per trial
  std::vector<int16_t> categorySamplingRates;
  std::vector<int16_t> categorySpecLengths; // bytes of trial information per trial
  // Per trial of every category in file order: its trial information values.
  std::vector<std::vector<int16_t>> trialSpecs;
  // Per channel: value of one 16-bit step (mean gain / gain x range / 2^bits).
  arma::Col<double> channelScales;

  // Replaces the record by what ReadEgisHeader gives for `path`; its flag and message are
  // dropped.
  void read(vornaIo::vornaString path);
};

} // namespace vornaFileTypes
