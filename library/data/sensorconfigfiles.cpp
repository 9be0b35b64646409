// Reading and writing sensor configuration files, by file type.
#include "data/sensorconfigfiles.h"

#include "core/vornadebug.h"
#include "core/vornafile.h"
#include "data/sensorpositions.h"
#include "formats/drimselectrodes.h"
#include "formats/headerfield.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// The text brings its own line feed, so the rows after it need only be separated from one another.
// The reader skips this line without comparing it: the column order rests on the word positions in
// parseRow and the write order in saveText, and the three must change together.
const char* const kHeader = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
constexpr std::size_t kNameBytes = 6; // electrode-file names, blank padded

} // namespace

namespace vornaFileTypes {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A run of blanks is one separator, so an empty column vanishes and later words move one place
// left: a row with nothing under Occular yields seven words, which parseRow refuses. The views
// point into line, which must outlive them.
std::vector<std::string_view> splitWords(const std::string& line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i]))
      ++i;
    const std::size_t start = i;
    while (i < line.size() && !isBlank(line[i]))
      ++i;
    if (i > start)
      words.emplace_back(line.data() + start, i - start);
  }
  return words;
}

// One SensorRow serves the whole file. A successful parseRow overwrites every field, and after a
// failure the half-filled row is dropped with the rest of the read.
struct SensorRow {
  vornaIo::vornaString type, name, inRawFile, occular;
  double refWeight = 0.0;
  std::array<double, 3> position{};       // theta, phi, rho
  std::array<std::string, 4> numberTexts; // refWeight, theta, phi, rho as the file writes them
};

// Reads the row; gives why it is no sensor row (its number fields named as the header names
// them), else empty.
std::string parseRow(const std::string& line, SensorRow* row) {
  const std::vector<std::string_view> w = splitWords(line);
  // Words past the eighth are ignored. A blank inside a name is still noticed: "EEG Left ear Yes
  // 1" puts Yes where RefWeight belongs, and Yes is no number.
  if (w.size() < 8)
    return "is not a sensor row of eight fields!";
  row->type = vornaIo::vornaString(std::string(w[0]));
  row->name = vornaIo::vornaString(std::string(w[1]));
  row->inRawFile = vornaIo::vornaString(std::string(w[2]));
  row->occular = vornaIo::vornaString(std::string(w[4]));
  // Word 4, Occular, is text and has no entry. The order here is that of numberTexts, which
  // ReadQVConfig pairs with its own array of values.
  const struct {
    std::size_t word;
    const char* name;
    double* value;
  } numbers[] = {{3, "RefWeight", &row->refWeight},
                 {5, "Theta", &row->position[0]},
                 {6, "Phi", &row->position[1]},
                 {7, "Rho", &row->position[2]}};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& n = numbers[k];
    // A field that is no number would place the sensor (or weight it) at 0.
    const std::optional<double> v = headerField::number(w[n.word]);
    if (!v)
      return "(sensor " + row->name.narrow +
             "): " + headerField::notA(n.name, w[n.word], "a number");
    *n.value = *v;
    row->numberTexts[k] = std::string(w[n.word]);
  }
  // Anything but "No" would count as in the raw file, and a radius below 0 puts the sensor
  // through the head's centre on its other side (a sensor at the centre, 0, is named by the
  // users of the positions, which need a direction).
  if (row->inRawFile.narrow != "Yes" && row->inRawFile.narrow != "No")
    return "(sensor " + row->name.narrow + "): InRawFile \"" + std::string(w[2]) +
           "\" is neither Yes nor No.";
  if (row->position[2] < 0)
    return "(sensor " + row->name.narrow + "): Rho \"" + row->numberTexts[3] + "\" is below 0.";
  return {};
}

arma::Mat<double> positionMatrix(const std::vector<std::array<double, 3>>& rows) {
  arma::Mat<double> m(rows.size(), 3);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (arma::uword j = 0; j < 3; ++j)
      m(i, j) = rows[i][j];
  return m;
}

// The labels are looked up among the in-raw-file sensors, so an index found here also selects that
// sensor's name, type and position row. Sensors appended later by the channelCount merge do not
// shift it.
void setOcularIndices(vornaData::vornaSensorConfig& c) {
  const vornaIo::vornaStringList& o = c.SensorOccular;
  c.HEOG_L_Index = o.indexOf("HEOG_L");
  c.HEOG_R_Index = o.indexOf("HEOG_R");
  c.LVEOG_T_Index = o.indexOf("LVEOG_T");
  c.LVEOG_B_Index = o.indexOf("LVEOG_B");
  c.RVEOG_T_Index = o.indexOf("RVEOG_T");
  c.RVEOG_B_Index = o.indexOf("RVEOG_B");
  // The REOG channels are the vertical EOG electrodes; only the reference has its own label.
  c.REOG_RT_Index = c.RVEOG_T_Index;
  c.REOG_RB_Index = c.RVEOG_B_Index;
  c.REOG_LT_Index = c.LVEOG_T_Index;
  c.REOG_LB_Index = c.LVEOG_B_Index;
  c.REOG_Ref_Index = o.indexOf("REOGRef");
}

// The record holds its origin but no sensors. ReadQVConfig fills a copy and returns the untouched
// one on failure, so partly read lists never reach the caller.
vornaData::vornaSensorConfig textConfigFor(const vornaIo::vornaString& path) {
  vornaData::vornaSensorConfig c;
  c.SourceFileFormat = vornaSensorConfigText;
  c.SourceFilePath = path;
  vornaIo::vornaString directory;
  c.SourceFileName = vornaIo::SepFilePath(&directory, path);
  c.SourcePath = directory;
  return c;
}

} // namespace

// parseRow checks each row, which then joins the in-raw-file or the not-in-raw-file lists, while
// SensorInRawFile keeps one flag per row in file order for saveText to interleave the groups
// again. The merge by channelCount waits until all rows are counted, and the matrices are built
// after it because they must contain the merged rows.
vornaData::vornaSensorConfig ReadQVConfig(bool* error, vornaIo::vornaString* message,
                                          vornaIo::vornaString path, int channelCount,
                                          vornaFileTypes::vornaFileFormat, bool skipStatusLines) {
  *error = false;
  message->narrow.clear();
  const vornaData::vornaSensorConfig start = textConfigFor(path);
  auto fail = [&](std::string text) {
    *error = true;
    message->narrow = std::move(text);
    return start;
  };

  vornaIo::vornaFile file(path);
  if (!file.checkRead(message)) {
    *error = true;
    return start;
  }
  if (!file.openTextFile(std::ios_base::in))
    return fail("error in ReadQVConfig: failed to open requested file \n\"" + path.narrow +
                "\"\nfor reading.");

  vornaData::vornaSensorConfig c = start;
  std::vector<std::array<double, 3>> present, absent;
  file.getline(); // header
  SensorRow row;
  for (int lineNumber = 2;; ++lineNumber) {
    const vornaIo::vornaString line = file.getline();
    if (file.fail())
      break;
    if (line.deblankc().narrow.empty())
      continue;
    // The word may stand in any column. A row skipped here is also missing from the count that
    // channelCount is compared with.
    if (skipStatusLines && line.narrow.find("Status") != std::string::npos)
      continue;
    if (const std::string why = parseRow(line.narrow, &row); !why.empty())
      return fail("Error in ReadQVConfig: line " + std::to_string(lineNumber) + " " + why);
    c.SensorInRawFile.push_back(row.inRawFile);
    const double values[4] = {row.refWeight, row.position[0], row.position[1], row.position[2]};
    // The key is the bit pattern, so a text is found again only for exactly the same double, and 0
    // and -0 stay apart. emplace keeps the first text of a value: if 1.5 is followed by 1.50, both
    // are later written as 1.5.
    for (std::size_t k = 0; k < 4; ++k)
      c.NumberTexts.emplace(std::bit_cast<uint64_t>(values[k]), row.numberTexts[k]);
    if (row.inRawFile.narrow == "No") {
      c.SensorTypesNotInRawFile.push_back(row.type);
      c.SensorNamesNotInRawFile.push_back(row.name);
      c.SensorRefWeightNotInRawFile.push_back(row.refWeight);
      c.SensorOccularNotInRawFile.push_back(row.occular);
      absent.push_back(row.position);
      // This is the position of the flag just pushed: 1 for the No in the rows Yes, No, Yes.
      c.NotInRawFileIndices.push_back(static_cast<int32_t>(c.SensorInRawFile.size() - 1));
    } else {
      c.SensorTypes.push_back(row.type);
      c.SensorNames.push_back(row.name);
      c.SensorRefWeight.push_back(row.refWeight);
      c.SensorOccular.push_back(row.occular);
      present.push_back(row.position);
    }
  }
  // The loop also stops on a failed read; only the end of the file is a complete read.
  const bool complete = file.eof();
  file.close();
  if (!complete)
    return fail("Error in ReadQVConfig: failed to read \"" + path.narrow + "\"!");
  c.NSensors = static_cast<int32_t>(present.size());
  c.NSensorsNotInRawFile = static_cast<int32_t>(absent.size());
  setOcularIndices(c);

  // With three Yes and two No rows, a channelCount of 5 means that the sensors marked No have
  // channels as well, so they join the others; 3 or -1 leaves the groups apart.
  if (channelCount >= 0 &&
      static_cast<std::size_t>(channelCount) == present.size() + absent.size()) {
    for (std::size_t i = 0; i < absent.size(); ++i) {
      c.SensorTypes.push_back(c.SensorTypesNotInRawFile[i]);
      c.SensorNames.push_back(c.SensorNamesNotInRawFile[i]);
      c.SensorRefWeight.push_back(c.SensorRefWeightNotInRawFile[i]);
      c.SensorOccular.push_back(c.SensorOccularNotInRawFile[i]);
      // For the rows Yes, No, Yes, present.size() is 2 and the stored index is 1, so flags 2 and 1
      // are set and every flag reads Yes. saveText then writes the sensors in the merged order.
      // present may grow only after this loop, or the index would run past the flags.
      c.SensorInRawFile[present.size() + i] = vornaIo::vornaString("Yes");
      c.SensorInRawFile[static_cast<std::size_t>(c.NotInRawFileIndices[i])] =
          vornaIo::vornaString("Yes");
    }
    present.insert(present.end(), absent.begin(), absent.end());
    absent.clear();
    c.NSensors = channelCount;
    c.NSensorsNotInRawFile = 0;
    c.SensorTypesNotInRawFile.clear();
    c.SensorNamesNotInRawFile.clear();
    c.SensorRefWeightNotInRawFile.clear();
    c.SensorOccularNotInRawFile.clear();
  } else {
    c.SensorPosSpherNotInRawFile = positionMatrix(absent);
  }

  // Every Cartesian position is computed on the sphere of the first sensor's radius.
  if (present.empty())
    return fail("Error in ReadQVConfig: the file lists no sensor of the raw file!");
  // SensorPosSpher keeps each sensor's own rho: with radii 9 and 10, the second sensor still has
  // rho 10 here although its Cartesian point lies at distance 9. The radius comes from present[0],
  // which is why an empty list has to be refused first.
  c.SensorPosSpher = positionMatrix(present);
  c.SensorPosCart = vornaMath::Sphere2CartD(c.SensorPosSpher, c.NSensors, 2, present[0][2], 1);
  if (!absent.empty())
    c.SensorPosCartNotInRawFile = vornaMath::Sphere2CartD(
        c.SensorPosSpherNotInRawFile, c.NSensorsNotInRawFile, 2, absent[0][2], 1);
  return c;
}

vornaData::vornaSensorConfig ReadSensorConfiguration(bool* error, vornaIo::vornaString* message,
                                                     vornaIo::vornaString path) {
  *error = false;
  message->narrow.clear();
  // The leading dot keeps the two tests apart, since ".qvcfg" does not contain ".vcfg".
  if (path.narrow.find(".vcfg") != std::string::npos)
    return ReadDrimsSensorConfiguration(error, message, path);
  if (path.narrow.find(".qvcfg") != std::string::npos)
    return ReadQVConfig(error, message, path, -1, vornaFormatUnknown, false);
  *error = true;
  message->narrow = "Error in ReadSensorConfiguration: unknown file extension!";
  return vornaData::vornaSensorConfig();
}

bool SaveQVConfig(vornaData::vornaSensorConfig& config, vornaIo::vornaString path) {
  vornaIo::vornaString message;
  const bool ok = config.save(&message, path, vornaSensorConfigOwn);
  if (!ok)
    vornaIo::vornaDebug() << message << vornaIo::vornaEndl;
  return ok;
}

} // namespace vornaFileTypes

namespace vornaData {

namespace {

const char* const kSaveError = "Error in vornaSensorConfig::save: ";

// Whether every entry of SensorInRawFile has its sensor in the matching lists and matrix.
bool rowsMatchFlags(const vornaSensorConfig& c) {
  // The test for "No" must match the one in saveText, which uses these counts as index limits and
  // does not check again. Longer lists pass, and their surplus is not written. A group without
  // flags is not looked at, so its matrix may be empty.
  std::size_t present = 0, absent = 0;
  for (const vornaIo::vornaString& flag : c.SensorInRawFile)
    ++(flag.narrow == "No" ? absent : present);
  const bool presentOk =
      present == 0 || (present <= c.SensorTypes.size() && present <= c.SensorNames.size() &&
                       present <= c.SensorRefWeight.size() && present <= c.SensorOccular.size() &&
                       present <= c.SensorPosSpher.n_rows && c.SensorPosSpher.n_cols >= 3);
  const bool absentOk =
      absent == 0 ||
      (absent <= c.SensorTypesNotInRawFile.size() && absent <= c.SensorNamesNotInRawFile.size() &&
       absent <= c.SensorRefWeightNotInRawFile.size() &&
       absent <= c.SensorOccularNotInRawFile.size() &&
       absent <= c.SensorPosSpherNotInRawFile.n_rows && c.SensorPosSpherNotInRawFile.n_cols >= 3);
  return presentOk && absentOk;
}

// Closes the file; a write or the final flush that failed is reported.
bool finish(vornaIo::vornaFile& file, vornaIo::vornaString* message,
            const vornaIo::vornaString& path) {
  // The old file stays when a write or the rename failed.
  if (file.commit())
    return true;
  message->narrow = std::string(kSaveError) + "failed to write \"" + path.narrow + "\"!";
  return false;
}

// A number of the text file: as the source file wrote it when `asRead` holds its text, else
// through the file object (17 significant digits) or in the shortest form that reads back to the
// same double ("1.6057" rather than "1.6056999999999999").
void writeNumber(vornaIo::vornaFile& file, double v, bool shortest,
                 const std::map<uint64_t, std::string>* asRead) {
  // The text read from the file takes precedence over both number formats. A changed value has
  // other bits and falls through to them, unless the new value also occurred in the file.
  if (asRead) {
    const auto text = asRead->find(std::bit_cast<uint64_t>(v));
    if (text != asRead->end()) {
      file << text->second;
      return;
    }
  }
  if (!shortest) {
    file << v;
    return;
  }
  // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308, so
  // the buffer suffices and the error code of to_chars is not consulted.
  char text[40];
  const char* end = std::to_chars(text, text + sizeof text, v).ptr;
  file << std::string(static_cast<const char*>(text), end);
}

bool saveText(const vornaSensorConfig& c, vornaIo::vornaString* message,
              const vornaIo::vornaString& path, bool shortest, bool asRead) {
  const std::map<uint64_t, std::string>* texts = asRead ? &c.NumberTexts : nullptr;
  if (path.narrow.empty() && path.wide.empty()) {
    message->narrow = std::string(kSaveError) + "output filename is empty!";
    return false;
  }
  // This runs before the file is opened, so a refused record leaves an existing file as it was.
  if (!rowsMatchFlags(c)) {
    message->narrow = std::string(kSaveError) + "the sensor lists do not match InRawFile!";
    return false;
  }
  vornaIo::vornaFile file(path);
  if (!file.checkWrite(message)) {
    message->narrow = kSaveError + message->narrow;
    return false;
  }
  if (!file.openReplacing(true)) {
    message->narrow =
        std::string(kSaveError) + "failed to open \"" + path.narrow + "\" for writing!";
    return false;
  }
  file << kHeader;
  std::size_t present = 0, absent = 0;
  const char tab = '\t';
  const char lineFeed = '\n';
  for (std::size_t r = 0; r < c.SensorInRawFile.size(); ++r) {
    const vornaIo::vornaString& flag = c.SensorInRawFile[r];
    const bool in = flag.narrow != "No";
    // Each group has its own counter: the flags Yes, No, Yes give present 0, absent 0, present 1.
    // The same index serves all lists and the matrix of a group, so these must stay in step.
    const std::size_t i = in ? present++ : absent++;
    const vornaIo::vornaStringList& types = in ? c.SensorTypes : c.SensorTypesNotInRawFile;
    const vornaIo::vornaStringList& names = in ? c.SensorNames : c.SensorNamesNotInRawFile;
    const std::vector<double>& weights = in ? c.SensorRefWeight : c.SensorRefWeightNotInRawFile;
    const vornaIo::vornaStringList& ocular = in ? c.SensorOccular : c.SensorOccularNotInRawFile;
    const arma::Mat<double>& spher = in ? c.SensorPosSpher : c.SensorPosSpherNotInRawFile;
    file << types[i] << tab << names[i] << tab << flag << tab;
    writeNumber(file, weights[i], shortest, texts);
    file << tab << ocular[i];
    for (arma::uword j = 0; j < 3; ++j) {
      file << tab;
      writeNumber(file, spher(i, j), shortest, texts);
    }
    if (r + 1 < c.SensorInRawFile.size())
      file << lineFeed;
  }
  return finish(file, message, path);
}

// The file takes the in-raw-file sensors alone: their count, one radius, all thetas, all phis,
// then the names. Types, reference weights, ocular labels and the other sensors are not written.
bool saveElectrodeFile(const vornaSensorConfig& c, vornaIo::vornaString* message,
                       const vornaIo::vornaString& path) {
  if (path.narrow.empty() && path.wide.empty()) {
    message->narrow = "Error writing sensor configuration: output filename is empty!";
    vornaIo::vornaDebug() << "Error writing sensor configuration: output filename is empty!:";
    return false;
  }
  const std::size_t n = c.SensorNames.size();
  // A matrix without rows is refused even when there are no names, because the radius is read from
  // row 0.
  if (c.SensorPosSpher.n_rows == 0 || c.SensorPosSpher.n_cols < 3 || c.SensorPosSpher.n_rows < n) {
    message->narrow = std::string(kSaveError) + "the sensor positions do not match the names!";
    return false;
  }
  if (n > static_cast<std::size_t>(std::numeric_limits<short>::max())) {
    message->narrow = std::string(kSaveError) + "too many sensors for an electrode file!";
    return false;
  }
  vornaIo::vornaFile file(path);
  if (!file.checkWrite(message)) {
    message->narrow = kSaveError + message->narrow;
    return false;
  }
  file.swapBytes = 1;
  if (!file.openReplacing()) {
    message->narrow = "Error writing sensor configuration: failed to open sensor configuration "
                      "for writing:" +
                      path.narrow;
    vornaIo::vornaDebug() << message->narrow.c_str();
    return false;
  }
  // Only the first sensor's rho is stored, so differing radii of the others are not kept.
  file << static_cast<short>(n) << static_cast<float>(c.SensorPosSpher(0, 2));
  for (arma::uword j = 0; j < 2; ++j)
    for (std::size_t i = 0; i < n; ++i)
      file << static_cast<float>(c.SensorPosSpher(i, j));
  // Character-major: byte k of every name, then byte k + 1.
  std::vector<char> names(n * kNameBytes, ' ');
  // Names are cut at kNameBytes, "LVEOG_T" to "LVEOG_", so names must differ within that length to
  // stay distinct. For Fz, Cz, Pz, n is 3 and the block starts with FCPzzz: the z of Pz lands at 1
  // * 3 + 2 = 5.
  for (std::size_t i = 0; i < n; ++i) {
    const vornaIo::vornaString& s = c.SensorNames[i];
    const std::string text = s.narrow.empty() ? s.w2c().narrow : s.narrow;
    for (std::size_t k = 0; k < text.size() && k < kNameBytes; ++k)
      names[k * n + i] = text[k];
  }
  file << names;
  return finish(file, message, path);
}

} // namespace

// An empty path and vornaSensorConfigOwn stand for the record's own file and format, so a save
// with both writes over the source file. Another path or format is used for this call and not
// remembered. The two number options affect the text format only.
bool vornaSensorConfig::save(vornaIo::vornaString* message, vornaIo::vornaString path,
                             vornaFileTypes::vornaSensorConfigurationFormat format,
                             bool shortestNumbers, bool numbersAsRead) {
  if (path.narrow.empty() && path.wide.empty())
    path = SourceFilePath;
  if (format == vornaFileTypes::vornaSensorConfigOwn)
    format = SourceFileFormat;
  switch (format) {
  case vornaFileTypes::vornaSensorConfigText:
    return saveText(*this, message, path, shortestNumbers, numbersAsRead);
  case vornaFileTypes::vornaSensorConfigDrims:
    return saveElectrodeFile(*this, message, path);
  default:
    message->narrow = std::string(kSaveError) + "unknown sensor configuration format " +
                      std::to_string(static_cast<int32_t>(format)) + "!";
    return false;
  }
}

bool vornaSensorConfig::read(vornaIo::vornaString* message) {
  bool error = false;
  switch (SourceFileFormat) {
  // The result replaces the whole record, also on failure: the sensors held before are then gone,
  // and only the path members and the format remain. With -1 a record once merged by channelCount
  // comes back with its groups apart.
  case vornaFileTypes::vornaSensorConfigText:
    *this = vornaFileTypes::ReadQVConfig(&error, message, SourceFilePath, -1,
                                         vornaFileTypes::vornaFormatUnknown, false);
    return error;
  case vornaFileTypes::vornaSensorConfigDrims:
    *this = vornaFileTypes::ReadDrimsSensorConfiguration(&error, message, SourceFilePath);
    return error;
  default:
    return false;
  }
}

} // namespace vornaData
