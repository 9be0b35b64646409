// g.tec HDF5 reader: the recording description, extents and asynchronous events, and windows of
// one channel read as hyperslabs.

#include "formats/gtechdf5header.h"

#include "core/vornadebug.h"
#include "core/vornaxml.h"

#include <H5Cpp.h>

#include <QtCore/QDateTime>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

// Checks that the HDF5 library loaded at run time is the one these headers describe, and
// initialises it.
void startHdf5() {
  H5check_version(H5_VERS_MAJOR, H5_VERS_MINOR, H5_VERS_RELEASE);
  H5open();
  H5::Exception::dontPrint();
}

// One string, fixed or variable length. Read here rather than by the HDF5 C++ layer's string
// read, which measures a variable-length string without checking that the file holds one (a
// null string crashed it) and writes one pointer per element of the space into a single one.
std::string readText(const H5::Group& group, const char* name) {
  H5::DataSet ds = group.openDataSet(name);
  const H5::StrType type = ds.getStrType();
  const H5::DataSpace space = ds.getSpace();
  if (space.getSimpleExtentNpoints() != 1)
    throw std::length_error(std::string("the text \"") + name + "\" is not a single string");
  if (type.isVariableStr()) {
    char* value = nullptr;
    ds.read(&value, type, space);
    std::string text = value ? std::string(value) : std::string();
    H5::DataSet::vlenReclaim(&value, type, space);
    return text;
  }
  std::vector<char> bytes(type.getSize(), '\0');
  if (!bytes.empty())
    ds.read(bytes.data(), type, space);
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

std::vector<hsize_t> extents(const H5::DataSet& ds) {
  const H5::DataSpace space = ds.getSpace();
  std::vector<hsize_t> dims(static_cast<std::size_t>(std::max(0, space.getSimpleExtentNdims())));
  if (!dims.empty())
    space.getSimpleExtentDims(dims.data());
  return dims;
}

int extentAsInt(hsize_t e) {
  if (e > static_cast<hsize_t>(INT_MAX))
    throw std::length_error("an extent of the data set \"Samples\" is too large");
  return static_cast<int>(e);
}

// A one-dimensional table of events, converted to the integer type T.
template <class T>
std::vector<T> readTable(const H5::Group& group, const char* name, const H5::PredType& type) {
  H5::DataSet ds = group.openDataSet(name);
  const std::vector<hsize_t> dims = extents(ds);
  std::vector<T> table(dims.empty() ? 0 : static_cast<std::size_t>(dims[0]));
  if (dims.size() != 1)
    throw std::length_error(std::string("the event table \"") + name + "\" is not one-dimensional");
  if (!table.empty())
    ds.read(table.data(), type);
  return table;
}

// "yyyy-MM-ddTHH:mm:ss" with up to three digits of milliseconds after a ".".
vornaData::vornaDateTime parseDate(const vornaIo::vornaString& text) {
  const int dot = text.find_last_of_c('.');
  const std::string whole = dot < 0 ? text.narrow : text.narrow.substr(0, dot);
  const QDateTime qdt =
      QDateTime::fromString(QString::fromStdString(whole), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
  vornaData::vornaDateTime dt(qdt);
  if (dot >= 0) {
    const int ms = vornaIo::vornaString(text.narrow.substr(dot + 1, 3)).toInt();
    dt.setTime(dt.hour, dt.minute, dt.second, ms);
  }
  return dt;
}

vornaGTecHdf5Header readHeader(const vornaIo::vornaString& path) {
  vornaGTecHdf5Header h;
  h.filePath = path;
  vornaIo::vornaDebug() << "FilePath = " << path << "\n";
  H5::H5File file(path.narrow, H5F_ACC_RDONLY);
  bool hasAsync = false;
  const H5::Group root = file.openGroup("/");
  for (hsize_t i = 0; i < root.getNumObjs(); ++i) {
    const std::string name = root.getObjnameByIdx(i);
    vornaIo::vornaDebug() << "Group " << static_cast<int>(i) << ":  " << name.c_str() << "\n";
    if (name == "AsynchronData")
      hasAsync = true;
  }

  const H5::Group raw = file.openGroup("RawData");
  h.acquisitionTaskDescription = readText(raw, "AcquisitionTaskDescription");
  const std::string& xml = h.acquisitionTaskDescription.narrow;
  vornaIo::vornaDebug() << "xmlstr = " << h.acquisitionTaskDescription << "\n";
  h.sampleRate = vornaIo::ReadXmlAttribute(xml, "SampleRate").toDouble();
  vornaIo::vornaDebug() << "SampleRate = " << h.sampleRate << "\n";
  const vornaIo::vornaString dateText = vornaIo::ReadXmlAttribute(xml, "RecordingDateBegin");
  vornaIo::vornaDebug() << "DateStr = " << dateText << "\n";
  h.recordingDateBegin = parseDate(dateText);

  const std::vector<hsize_t> dims = extents(raw.openDataSet("Samples"));
  if (dims.size() < 2)
    throw std::length_error("the data set \"Samples\" has fewer than two dimensions");
  h.nChan = extentAsInt(dims[1]);
  h.nSamples = extentAsInt(dims[0]);
  vornaIo::vornaDebug() << "NChan = " << h.nChan << "\n"
                        << "NSamples = " << h.nSamples << "\n";
  if (dims.size() > 2)
    h.thirdExtent = extentAsInt(dims[2]);
  h.duration = h.nSamples / h.sampleRate;
  h.channelNames = vornaIo::ReadXmlAttributes(xml, "ChannelName");
  vornaIo::vornaDebug() << "ChannelNames = " << h.channelNames << "\n";

  if (hasAsync) {
    const H5::Group async = file.openGroup("AsynchronData");
    if (async.getNumObjs() > 0) {
      h.asynchronSignalTypes = readText(async, "AsynchronSignalTypes");
      vornaIo::vornaDebug() << "xmlstrAsync = " << h.asynchronSignalTypes << "\n";
      h.asyncTypeNames = vornaIo::ReadXmlAttributes(h.asynchronSignalTypes.narrow, "Name");
      h.asyncTypeIds = vornaIo::ReadXmlAttributes(h.asynchronSignalTypes.narrow, "ID");
      h.eventTimes = readTable<long long>(async, "Time", H5::PredType::NATIVE_LLONG);
      h.eventTypeIds = readTable<int>(async, "TypeID", H5::PredType::NATIVE_INT);
      h.eventValues = readTable<int>(async, "Value", H5::PredType::NATIVE_INT);
      h.nEvents = static_cast<int>(h.eventTimes.size());
      // A type named by one character gives its events that character's code + 255.
      const std::size_t events =
          std::min({h.eventTimes.size(), h.eventTypeIds.size(), h.eventValues.size()});
      for (std::size_t i = 0; i < events; ++i) {
        const int k = h.asyncTypeIds.indexOf(vornaIo::vornaString::fromNum(h.eventTypeIds[i]));
        if (k >= 0 && static_cast<std::size_t>(k) < h.asyncTypeNames.size() &&
            h.asyncTypeNames[static_cast<std::size_t>(k)].narrow.size() == 1)
          h.eventValues[i] =
              static_cast<signed char>(h.asyncTypeNames[static_cast<std::size_t>(k)].narrow[0]) +
              255;
      }
    }
  }
  file.close();
  return h;
}

void report(bool* error, vornaIo::vornaString* message, const std::string& text) {
  *error = true;
  *message = vornaIo::vornaString(text);
}

} // namespace

vornaGTecHdf5Header ReadGTecHdf5Header(bool* error, vornaIo::vornaString* message,
                                       vornaIo::vornaString path) {
  try {
    startHdf5();
    return readHeader(path);
  } catch (const H5::Exception& e) {
    report(error, message, "error reading g.tec file " + path.narrow + ": " + e.getDetailMsg());
  } catch (const std::exception& e) {
    report(error, message, "error reading g.tec file " + path.narrow + ": " + e.what());
  }
  vornaGTecHdf5Header empty;
  empty.filePath = path;
  return empty;
}

void vornaGTecHdf5Header::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadGTecHdf5Header(&error, &message, path);
}

arma::Col<double> ReadGTecHdf5Data(bool* error, vornaIo::vornaString* message,
                                   vornaGTecHdf5Header& header, vornaIo::vornaString& channel,
                                   double from, double to) {
  // One half-open window for every channel, clipped to the recording.
  const double n = header.nSamples;
  const double lo = std::isnan(from) ? 0.0 : std::clamp(std::trunc(from), 0.0, n);
  const double hi = std::isnan(to) ? n : std::clamp(std::trunc(to), lo, n);
  const auto first = static_cast<hsize_t>(lo);
  const auto count = static_cast<hsize_t>(hi - lo);

  if (channel.narrow == "AsynchronData") {
    arma::Col<double> marks(static_cast<arma::uword>(header.nSamples), arma::fill::zeros);
    const std::size_t events = std::min(header.eventTimes.size(), header.eventValues.size());
    // Each event marks its sample and the next; later writes win, the second pass last.
    for (long long shift = 0; shift < 2; ++shift) {
      for (std::size_t i = 0; i < events; ++i) {
        const long long p = header.eventTimes[i] + shift;
        if (p >= 0 && p < header.nSamples)
          marks[static_cast<arma::uword>(p)] = header.eventValues[i];
      }
    }
    if (count == 0)
      return arma::Col<double>();
    return marks.subvec(first, first + count - 1);
  }

  const int k = header.channelNames.indexOf(channel);
  if (k < 0 || k >= header.nChan) {
    report(error, message, "requested channel " + channel.narrow + " not found in data file!");
    return arma::Col<double>();
  }
  try {
    startHdf5();
    H5::H5File file(header.filePath.narrow, H5F_ACC_RDONLY);
    const H5::DataSet samples = file.openGroup("RawData").openDataSet("Samples");
    H5::DataSpace space = samples.getSpace();
    const int rank = space.getSimpleExtentNdims();
    if (rank < 2)
      throw std::length_error("the data set \"Samples\" has fewer than two dimensions");
    std::vector<hsize_t> dims(static_cast<std::size_t>(rank));
    space.getSimpleExtentDims(dims.data());
    if (first + count > dims[0] || static_cast<hsize_t>(k) >= dims[1])
      throw std::length_error("the window lies beyond the data set \"Samples\"");
    if (count == 0)
      return arma::Col<double>();
    std::vector<hsize_t> start(dims.size(), 0), extent(dims.size(), 1);
    start[0] = first;
    start[1] = static_cast<hsize_t>(k);
    extent[0] = count;
    space.selectHyperslab(H5S_SELECT_SET, extent.data(), start.data());
    const hsize_t memDims[1] = {count};
    const H5::DataSpace memory(1, memDims);
    std::vector<float> values(static_cast<std::size_t>(count));
    samples.read(values.data(), H5::PredType::NATIVE_FLOAT, memory, space);
    file.close();
    return arma::conv_to<arma::Col<double>>::from(values);
  } catch (const H5::Exception& e) {
    report(error, message, e.getDetailMsg());
  } catch (const std::length_error& e) {
    report(error, message, e.what());
  }
  return arma::Col<double>();
}

arma::Mat<double> ReadGTecHdf5Data(bool*, vornaIo::vornaString*, vornaGTecHdf5Header&, double,
                                   double) {
  return arma::Mat<double>();
}

} // namespace vornaFileTypes
