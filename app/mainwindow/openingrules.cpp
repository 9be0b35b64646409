// Tables of opening a data file: dialog filters, offered combinations, suffixes, timing paths
// and signal roles per analysis type.
#include "mainwindow/openingrules.h"
#include "mainwindow/batchsummary.h"

#include "data/dataset.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsheader.h"
#include "formats/filecontent.h"
#include "formats/timingset.h"
#include "formats/waveletheader.h"
#include "study/qvornadef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>

namespace QVornaOpening {

namespace {

// Looks the text up in the main window's translation context, so the literals in this source must
// match the entries kept there. A text without a translation comes back unchanged, which is why
// the untranslated source can serve as the key.
QString trMain(const char* text) {
  return QCoreApplication::translate("QVornaMainWindow::QVornaMain", text);
}

bool isOneOf(int value, std::initializer_list<int> values) {
  for (int v : values)
    if (v == value)
      return true;
  return false;
}

} // namespace

// The entries between the double semicolons become separate choices in the dialog. A combination
// without a filter yields an empty string. VIV, CNT and TXT have filters here although
// opensWithFileDialog refuses them, so a filter is no sign that a combination opens.
QString fileDialogFilter(int format, int analysis) {
  switch (format) {
  case QVorna::EGI:
    if (analysis == QVorna::VIEWRAW)
      return trMain("EGI RAW  (*.raw *.RAW);;EGI transposed  (*.taw *.TAW);;all files (*.*)");
    if (analysis == QVorna::VIEWEPOCH)
      return trMain("EGI E1  (*.e1 *.E1);;EGI session  (*.ses *.SES);;all files (*.*)");
    if (analysis == QVorna::ERPERF)
      return trMain("EGI RAW  (*.raw *.RAW);;all files (*.*)");
    return {};
  case QVorna::ACQ:
    return trMain("BIOPAC Acqknowledge (*.acq *.ACQ);;all files (*.*)");
  case QVorna::VIV:
    return trMain("Vivologic (*.viv *.VIV);;all files (*.*)");
  case QVorna::BDF:
    return trMain("Biosemi/EDF (*.edf *.bdf *.EDF *.BDF);;Biosemi/EDF transposed (*.edt *.bdt "
                  "*.EDT *.BDT);;all files (*.*)");
  case QVorna::CNT:
    return trMain("Neuroscan CNT (*.cnt *.CNT);;all files (*.*)");
  case QVorna::DRIMS:
    if (analysis == QVorna::VIEWAVERAGE)
      return trMain("DRIMS average files (*.at* *.AT*);;all files (*.*)");
    if (analysis == QVorna::VIEWEPOCH)
      return trMain("DRIMS approx files (*.app* *.APP*);;all files (*.*)");
    if (analysis == QVorna::VIEWWAVELET)
      return trMain("DRIMS wavelet files (*.awa* *.AWA*);;DRIMS phaselock files (*.pwa* "
                    "*.PWA*);;all files (*.*)");
    return {};
  case QVorna::TXT:
    return trMain("TXT files (*.txt *.TXT);;all files (*.*)");
  case QVorna::VPD:
    return trMain("Vitaport/Varioport (*.vpd *.VPD);;all files (*.*)");
  case QVorna::GTEC:
    return trMain("gTEC hdf5 (*.h5 *.hf5 *.hdf5);;all files (*.*)");
  default:
    return {};
  }
}

// opensWithFileDialog, opensDataFile and batchRunsAnalysis all build on this list. A type added
// here is at once accepted for a file given by path and for a batch, unless those functions
// exclude it, while the dialog still refuses it under the known formats until their cases list it.
bool runsOnFiles(int analysis) {
  using namespace QVorna;
  // The engines the analysis thread dispatches and the views; the other types of the Analysis
  // menu have neither.
  return isOneOf(analysis, {ECG, EDA, STARTLE, MARKER, ERPERF, SPECTRAL, VIEWRAW, VIEWEPOCH,
                            VIEWAVERAGE, VIEWRESULTS, VIEWWAVELET, TOOLS_REDUCEANDDECIMATE});
}

bool opensWithFileDialog(int format, int analysis) {
  using namespace QVorna;
  // Comes before the switch because the default branch accepts whatever reaches it; without this
  // test a type with no engine and no view would pass as soon as no format is checked.
  if (!runsOnFiles(analysis))
    return false;
  switch (format) {
  case EGI:
    return isOneOf(analysis, {VIEWRAW, ERPERF, VIEWEPOCH});
  case ACQ:
  case VPD:
  case GTEC:
    return isOneOf(analysis, {ECG, EDA, STARTLE, MARKER, SPECTRAL, VIEWRAW});
  case BDF:
    return isOneOf(analysis, {ECG, EDA, STARTLE, MARKER, ERPERF, SPECTRAL, VIEWRAW});
  case DRIMS:
    return isOneOf(analysis, {VIEWEPOCH, VIEWAVERAGE, VIEWWAVELET});
  // Refused with each analysis type, but for the dialog alone: opensDataFile does not ask this
  // function when the path is given.
  case VIV:
  case CNT:
  case TXT:
    return false;
  default:
    return true; // no format checked
  }
}

// The same pair can get two answers. CNT with VIEWRAW is false from the dialog, where the format
// table decides, and true with a path given, because VIEWRAW is in runsOnFiles and the format is
// not consulted.
bool opensDataFile(int format, int analysis, bool pathGiven) {
  // A caller that names the file has chosen its format (the command line by the file's suffix,
  // the raw tools by their batch), so only the analysis type is checked.
  // DRIMS files hold epochs, averages and wavelets, which the raw view has no reader for: given
  // one by path, it would read nothing and say nothing.
  if (pathGiven && format == QVorna::DRIMS && analysis == QVorna::VIEWRAW)
    return false;
  return pathGiven ? runsOnFiles(analysis) : opensWithFileDialog(format, analysis);
}

// An empty rule means that no suffix is prescribed, and suffixAccepted then takes any name. Code
// that searches for a format by suffix must therefore skip empty rules first, as suffixRefusal
// does.
SuffixRule suffixRule(int format, int analysis) {
  // The message stays in its source wording because suffixRefusal uses it as the translation key.
  // Translating it here would make that second lookup miss. The suffixes keep their leading dot,
  // as suffixAccepted compares them with the dot included.
  const auto rule = [](std::initializer_list<const char*> suffixes, const char* message) {
    SuffixRule r;
    for (const char* s : suffixes)
      r.suffixes << QString::fromLatin1(s);
    r.message = QString::fromLatin1(message);
    return r;
  };
  // DRIMS names may carry a condition code directly after the extension, so these rules match by
  // the start of the extension: .APP12 satisfies .APP.
  const auto drims = [&rule](std::initializer_list<const char*> suffixes, const char* message) {
    SuffixRule r = rule(suffixes, message);
    r.codeMayFollow = true;
    return r;
  };
  switch (format) {
  case QVorna::EGI:
    if (analysis == QVorna::VIEWRAW || analysis == QVorna::ERPERF)
      return rule({".RAW", ".raw", ".TAW", ".taw"}, "Unknown file extension for EGI VIEWRAW!");
    if (analysis == QVorna::VIEWEPOCH)
      return rule({".E1", ".e1", ".SES", ".ses"}, "Unknown file extension for EGI VIEWEPOCH!");
    return {};
  case QVorna::ACQ:
    return rule({".ACQ", ".acq"}, "Unknown file extension for ACQ!");
  case QVorna::VIV:
    return rule({".VIV", ".viv"}, "Unknown file extension for VIV!");
  case QVorna::BDF:
    return rule({".BDF", ".bdf", ".BDT", ".bdt", ".EDF", ".edf", ".EDT", ".edt"},
                "Unknown file extension for EDF/BDF!");
  case QVorna::CNT:
    return rule({".CNT", ".cnt"}, "Unknown file extension for CNT!");
  case QVorna::DRIMS:
    if (analysis == QVorna::VIEWAVERAGE) {
      SuffixRule r = drims({".at", ".AT"}, "Unknown file extension for DRIMS VIEWAVERAGE!");
      // Average files may end in a further .ar after the real extension. For s1.at12.ar the
      // trailer is cut off first, leaving .at12, which begins with .at; without the trailer list
      // the extension would be .ar and the file would be refused.
      r.trailers = QStringList{QStringLiteral(".ar"), QStringLiteral(".AR")};
      return r;
    }
    // The message names the analysis chosen.
    if (analysis == QVorna::VIEWEPOCH)
      return drims({".app", ".APP"}, "Unknown file extension for DRIMS VIEWEPOCH!");
    if (analysis == QVorna::VIEWWAVELET)
      return drims({".awa", ".AWA", ".pwa", ".PWA"},
                   "Unknown file extension for DRIMS VIEWWAVELET!");
    return {};
  case QVorna::TXT:
    return rule({".TXT", ".txt"}, "Unknown file extension for TXT!");
  case QVorna::VPD:
    return rule({".VPD", ".vpd"}, "Unknown file extension for VPD!");
  case QVorna::GTEC:
    return rule({".h5", ".hf5", ".hdf5"}, "Unknown file extension for GTEC!");
  default:
    return {};
  }
}

// Works on the name alone in three steps: drop the folders, drop at most one trailer, then compare
// what follows from the last dot on. The comparison is case-sensitive, so a rule has to list each
// spelling it wants to accept.
bool suffixAccepted(const SuffixRule& rule, const QString& path) {
  if (rule.suffixes.isEmpty())
    return true;
  // A file is taken by the extension its name ends with: the pipeline's names hold the
  // extensions of the files they were made from (s1.SES.APP.SES is an EGI session file).
  const qsizetype separator =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  // With no separator in the path the index is -1, and the cut at 0 keeps the whole text. Both
  // kinds of slash are looked for, so a dot in a folder name cannot pass for an extension.
  QString name = path.mid(separator + 1);
  for (const QString& trailer : rule.trailers)
    if (name.endsWith(trailer, Qt::CaseSensitive)) {
      name.chop(trailer.size());
      break;
    }
  // Searched after the trailer is gone, otherwise the trailer's own dot would be found. A name
  // without a dot has no extension and fails any rule that lists suffixes.
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return false;
  const QString extension = name.mid(dot);
  // For s1.SES.APP12 the extension is .APP12. The DRIMS rule for VIEWEPOCH accepts it as a
  // continuation of .APP, while the EGI rule, which needs equality with .SES or .E1, does not.
  for (const QString& suffix : rule.suffixes)
    if (rule.codeMayFollow ? extension.startsWith(suffix, Qt::CaseSensitive) : extension == suffix)
      return true;
  return false;
}

namespace {

// What a DRIMS opening takes and which step of the program writes such files: the approximation
// files of the ERP/ERF averaging, the wavelet files of the statistics.
QString drimsHint(int analysis) {
  // An empty result means there is nothing to add, as for VIEWAVERAGE, and suffixRefusal then
  // leaves out the paragraph together with its blank line.
  if (analysis == QVorna::VIEWEPOCH)
    return trMain("DRIMS VIEWEPOCH opens approximation files: names ending in .app or .APP, a "
                  "condition code may follow (s1.E1.APP12). The ERP/ERF averaging writes them "
                  "when \"Save approximated trials in APP files\" is checked under Settings > "
                  "Configure study > ERP/ERF, Threshold & Averaging.");
  if (analysis == QVorna::VIEWWAVELET)
    return trMain("DRIMS VIEWWAVELET opens wavelet files: names ending in .awa or .AWA "
                  "(amplitude) or .pwa or .PWA (phase locking), a condition code may follow. The "
                  "statistics write them (F and p maps, cell averages) when they run on wavelet "
                  "files; no analysis of this program makes them from a recording. Average files "
                  "of the ERP/ERF averaging (s1.E1.at12) open with VIEW AVERAGE.");
  return {};
}

} // namespace

// Builds the text from up to three paragraphs: the rule's message, the DRIMS hint, and the format
// that would take the file. For s1.bdf chosen as EGI with VIEWRAW, the search finds that BDF opens
// VIEWRAW and accepts .bdf, so the user is told to choose it.
QString suffixRefusal(const SuffixRule& rule, int format, int analysis, const QString& path) {
  QString text = trMain(rule.message.toLatin1().constData());
  if (format == QVorna::DRIMS)
    if (const QString hint = drimsHint(analysis); !hint.isEmpty())
      text += QStringLiteral("\n\n") + hint;
  const QStringList names = ::dataFormatNames();
  // Only the file name counts: a suffix-like text in a folder name names no format.
  const QString name = QFileInfo(path).fileName();
  // The position in the name list doubles as the format code, so dataFormatNames must stay in the
  // order of the format constants. The other texts here that name a format rely on the same order.
  for (int other = 0; other < names.size(); ++other) {
    // Only a combination the program opens is worth naming.
    if (other == format || !opensWithFileDialog(other, analysis))
      continue;
    const SuffixRule theirs = suffixRule(other, analysis);
    // An entry that stands for no known format passes the check above, since opensWithFileDialog
    // accepts it by default. Its rule is empty and would accept any name, so it has to be dropped
    // here or it could be recommended.
    if (theirs.suffixes.isEmpty() || !suffixAccepted(theirs, name))
      continue;
    text += QStringLiteral("\n\n") +
            trMain("This file opens with the data format %1: choose %1 as the data format and "
                   "open it again.")
                .arg(names.at(other));
    // One suggestion is enough: the first format in code order wins if several would accept the
    // name.
    break;
  }
  return text;
}

namespace {

// The words naming a kind of file content ("an EGI session file"), translated.
QString contentName(vornaFileTypes::vornaFileFormat kind) {
  using namespace vornaFileTypes;
  // The words carry their article and start in lower case because contentRefusal puts them in the
  // middle of a sentence, once for what was found and once for what was expected.
  switch (kind) {
  case vornaFormatEgiSession:
    return trMain("an EGI session file");
  case vornaFormatEgiRaw:
  case vornaFormatEgiTransposed:
    return trMain("an EGI raw or transposed recording");
  case vornaFormatEdfBdf:
    return trMain("an EDF/BDF recording");
  case vornaFormatDrimsApproximation:
    return trMain("a DRIMS approximation file");
  case vornaFormatDrimsAverage:
    return trMain("a DRIMS average file");
  case vornaFormatWaveletAmplitude:
  case vornaFormatWaveletPhase:
    return trMain("a DRIMS wavelet file");
  default:
    return trMain("a file of unknown kind");
  }
}

// The data format that opens content of `kind` with the analysis type, -1 when none does.
int formatOpeningContent(vornaFileTypes::vornaFileFormat kind, int analysis) {
  using namespace QVorna;
  struct Row {
    vornaFileTypes::vornaFileFormat kind;
    int format;
    QList<int> analyses;
  };
  // Each row repeats the analyses that opensWithFileDialog allows for the format, so a change
  // there has to be made here too. An EGI session file with VIEWEPOCH gives EGI; a DRIMS average
  // file matches no row and gives -1, and the refusal then names no other format.
  const Row rows[] = {
      {vornaFileTypes::vornaFormatEgiSession, EGI, {VIEWEPOCH}},
      {vornaFileTypes::vornaFormatEgiRaw, EGI, {VIEWRAW, ERPERF}},
      {vornaFileTypes::vornaFormatEdfBdf,
       BDF,
       {ECG, EDA, STARTLE, MARKER, ERPERF, SPECTRAL, VIEWRAW}},
      {vornaFileTypes::vornaFormatDrimsApproximation, DRIMS, {VIEWEPOCH}},
  };
  for (const Row& row : rows)
    if (row.kind == kind && row.analyses.contains(analysis))
      return row.format;
  return -1;
}

} // namespace

// An empty result means no objection. The layout recognised from the content is compared with the
// one the analysis expects; where no layout is recognised, approximation files get a second look
// at their header. Formats other than DRIMS are not examined.
QString contentRefusal(int format, int analysis, const QString& path) {
  using namespace vornaFileTypes;
  if (format != QVorna::DRIMS)
    return {};
  vornaFileFormat expected = vornaFormatUnknown;
  if (analysis == QVorna::VIEWAVERAGE)
    expected = vornaFormatDrimsAverage;
  else if (analysis == QVorna::VIEWEPOCH)
    expected = vornaFormatDrimsApproximation;
  else if (analysis == QVorna::VIEWWAVELET)
    expected = vornaFormatWaveletAmplitude;
  else
    return {};
  const vornaIo::vornaString file(path.toStdString());
  const vornaFileFormat found = ExactFileFormatOfContent(file);
  if (found != vornaFormatUnknown && found != expected) {
    // All three texts go in with one arg call. Chained calls would treat a %2 inside the path as a
    // marker and put the next text there.
    QString text = trMain("The file\n\n%1\n\nis %2, not %3.")
                       .arg(path, contentName(found), contentName(expected));
    const int other = formatOpeningContent(found, analysis);
    // The advice is given only if choosing another format would help. With DRIMS already chosen,
    // naming it again would send the user in a circle.
    if (other >= 0 && other != format)
      text += QStringLiteral("\n\n") +
              trMain("This file opens with the data format %1: choose %1 as the data format and "
                     "open it again.")
                  .arg(::dataFormatNames().at(other));
    return text;
  }
  // From here on the layout is either the expected one or unknown. An unknown one is let through
  // for averages and wavelets; for approximation files the header decides.
  if (expected != vornaFormatDrimsApproximation || found == expected)
    return {};
  // No exact layout (trailing bytes, a cut file): the header must still describe trials.
  bool error = false;
  vornaIo::vornaString message;
  const vornaDrimsAppHeader header = ReadDrimsAppHeader(&error, &message, file);
  // The reader's own heading and the path again are left out: the box names the file.
  QString reason = QVornaBatch::openingReason(message.toQString(), path);
  // Three outcomes: a header that cannot be read keeps the reader's reason, a readable one with
  // impossible numbers gets a reason of its own, and any other passes. A cut file announcing 32
  // channels, 250 points, 500 Hz and data from byte 22 is accepted; with 0 channels or an offset
  // of 21 it is refused.
  if (!error &&
      (header.NChan < 1 || header.NPoints < 1 || header.SampRate < 1 || header.DataOffset < 22))
    reason = trMain("its header announces %1 channels of %2 points at %3 Hz, data from byte %4.")
                 .arg(header.NChan)
                 .arg(header.NPoints)
                 .arg(header.SampRate)
                 .arg(header.DataOffset);
  else if (!error)
    return {};
  return trMain("The file\n\n%1\n\nis not a DRIMS approximation file:\n\n%2").arg(path, reason);
}

// The result is -1 both when no format fits and when several do, since neither case allows a clear
// recommendation. VIEWAVERAGE is listed by DRIMS alone and gives DRIMS; VIEWEPOCH is listed by EGI
// and DRIMS and gives -1.
int onlyDataFormatFor(int analysis) {
  int found = -1;
  for (int format = QVorna::EGI; format <= QVorna::GTEC; ++format) {
    if (!opensWithFileDialog(format, analysis))
      continue;
    if (found >= 0)
      return -1;
    found = format;
  }
  return found;
}

// DRIMS with VIEWRAW is answered first because the general search could not help: several formats
// open the raw view, so onlyDataFormatFor returns -1 and the text would end without advice.
QString unsupportedCombinationRefusal(int analysis, int chosenFormat) {
  QString text = trMain("The selected dataformat and analysis settings are not (yet) supported!");
  if (chosenFormat == QVorna::DRIMS && analysis == QVorna::VIEWRAW)
    return text + QStringLiteral("\n\n") +
           trMain("DRIMS files hold epochs, averages and wavelets, not a recording: choose the "
                  "recording's data format and open the file again.");
  const int format = onlyDataFormatFor(analysis);
  if (format >= 0)
    text += QStringLiteral("\n\n") +
            trMain("This analysis opens its files with the data format %1: choose %1 as the data "
                   "format and open the file again.")
                .arg(::dataFormatNames().at(format));
  return text;
}

// Defined by what it leaves out, so a type newly added to runsOnFiles counts as runnable in a
// batch until it is excluded here.
bool batchRunsAnalysis(int analysis) {
  using namespace QVorna;
  return runsOnFiles(analysis) && !isOneOf(analysis, {STARTLE, SPECTRAL, VIEWRAW, VIEWEPOCH});
}

// Also a list of exclusions: a value that is no format at all passes. Callers have to keep to real
// formats, as the loop in unsupportedBatchRefusal does by stopping before UnknownDataFormat.
bool batchReadsFormat(int format) {
  using namespace QVorna;
  return !isOneOf(format, {EGI, ACQ, VIV, CNT, DRIMS, TXT});
}

// The list is computed from the same predicates that describe the support, so it follows them when
// they change. ERPERF gets a line with BDF, as EGI is not read in a batch; VIEWAVERAGE gets no
// line, because DRIMS, the one format that opens it, is not read there either.
QString unsupportedBatchRefusal() {
  QString text = trMain("The selected dataformat and analysis settings are not (yet) supported!");
  const QStringList analyses = ::analysisTypeNames();
  const QStringList formats = ::dataFormatNames();
  QStringList lines;
  for (int analysis = QVorna::ECG; analysis < QVorna::UnknownAnalysis; ++analysis) {
    if (!batchRunsAnalysis(analysis))
      continue;
    QStringList opened;
    // "No format chosen" is no format a user could choose instead.
    for (int format = QVorna::EGI; format < QVorna::UnknownDataFormat; ++format)
      if (batchReadsFormat(format) && opensWithFileDialog(format, analysis))
        opened << formats.at(format);
    if (!opened.isEmpty())
      lines << analyses.at(analysis) + QStringLiteral(": ") + opened.join(QStringLiteral(", "));
  }
  text += QStringLiteral("\n\n") +
          trMain("Batch processing runs these analysis types with these data formats:") +
          QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
  return text;
}

// No value and an empty name are different answers. No value says that the analysis has no channel
// setting here, and signalRolesFor keeps its candidates; an empty ECG or EDA name is still a value
// and replaces them.
std::optional<QString> batchChannel(int analysis, const QVornaData::QVornaDef& definition) {
  if (analysis == QVorna::ECG)
    return definition.ECG_ChannelName;
  if (analysis == QVorna::EDA)
    return definition.EDA_ChannelName;
  return std::nullopt;
}

// Case and surrounding blanks are ignored on both sides, so a setting of ecg finds a label " ECG
// ". With duplicate labels the first one counts.
qsizetype batchChannelIndex(const QStringList& labels, const QString& channel) {
  const QString wanted = channel.trimmed().toLower();
  for (qsizetype i = 0; i < labels.size(); ++i)
    if (labels.at(i).trimmed().toLower() == wanted)
      return i;
  return -1;
}

QString openingRefusal(const QString& path, const QString& reason) {
  return trMain("The file\n\n%1\n\ncannot be opened:\n\n%2").arg(path, reason);
}

// Existence is tested before the folder question: a missing path is not a folder either and would
// otherwise slip through to the empty result, which means no objection. Whether the file can be
// read is not tested.
QString missingFileRefusal(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists())
    return trMain("The requested file \n\n%1\n\ndoes not exist: it was not opened.").arg(path);
  if (info.isDir())
    return openingRefusal(path, trMain("it is a folder, not a file."));
  return QString();
}

QString timingFilePath(const QString& dataFile, int format) {
  // Every format replaces the file name's suffix (EGI and BDF recordings carry three-letter
  // suffixes, so "the last four characters" is the same text there); a dot in a folder name is
  // no suffix, and a name without one keeps all its characters.
  Q_UNUSED(format);
  const qsizetype separator =
      std::max(dataFile.lastIndexOf(QLatin1Char('/')), dataFile.lastIndexOf(QLatin1Char('\\')));
  const qsizetype dot = dataFile.lastIndexOf(QLatin1Char('.'));
  // The dot counts as the start of a suffix only behind the last separator. /d/s1.E1.bdf becomes
  // /d/s1.E1.t, and /data.v2/s1 becomes /data.v2/s1.t. If neither character occurs, both indexes
  // are -1 and the name is kept whole.
  const QString base = dot > separator ? dataFile.left(dot) : dataFile;
  return base + QStringLiteral(".t");
}

// Recordings that differ in nothing but the suffix lead to one timing file: s1.bdf and s1.edf both
// give s1.t. Both sides of the comparison are built from bare file names, so the way the folder is
// written in the path plays no part. A folder that cannot be listed gives an empty result.
QStringList recordingsSharingTimingFile(const QString& dataFile, int format) {
  const QFileInfo recording(dataFile);
  const QString timing = timingFilePath(recording.fileName(), format);
  // The suffixes of the recordings the program opens, whatever the analysis.
  QSet<QString> suffixes;
  // Walks the codes from the first to the last constant of each range, so the formats and analyses
  // must stay within these bounds to be considered. The suffixes are stored in lower case and
  // without their dot to match what QFileInfo::suffix gives below.
  for (int f = QVorna::EGI; f <= QVorna::GTEC; ++f)
    for (int a = QVorna::ECG; a <= QVorna::TOOLS_REDUCEANDDECIMATE; ++a)
      if (opensWithFileDialog(f, a))
        for (const QString& suffix : suffixRule(f, a).suffixes)
          suffixes.insert(suffix.mid(1).toLower());
  QStringList others;
  const QStringList names = recording.dir().entryList(QDir::Files);
  for (const QString& name : names)
    if (name != recording.fileName() && suffixes.contains(QFileInfo(name).suffix().toLower()) &&
        timingFilePath(name, format) == timing)
      others << name;
  others.sort();
  return others;
}

vornaFileTypes::vornaTimingSet readTimingSetForDataFile(const QString& dataFile, int analysis,
                                                        int format) {
  Q_UNUSED(analysis);
  vornaFileTypes::vornaTimingSet set;
  const QString path = timingFilePath(dataFile, format);
  // Set before the early return, so that a set without conditions still tells which timing file
  // belongs to the recording.
  set.setFilePath(vornaIo::vornaString(path.toStdString()));
  // Most recordings have no timing file: the reader would report each missing one.
  if (!QFileInfo(path).isFile())
    return set;
  try {
    // A missing, unreadable or refused timing file leaves the set without conditions; the
    // STARTLE check reports that later, with the reader's reason where it gave one.
    if (!set.read(vornaIo::vornaString()))
      set.conditions.clear();
  } catch (...) {
    // An exception may leave conditions that were already taken in. Dropping them means that the
    // caller gets the conditions of a completed read or none, and no exception from the reader
    // reaches it.
    set.conditions.clear();
  }
  return set;
}

// The order is a contract with signalRolesFor, whose table columns are matched to these keys by
// position. A further key needs a further column in both arrays there.
QStringList roleKeys() {
  return {QStringLiteral("analyze1"), QStringLiteral("analyze2"), QStringLiteral("display"),
          QStringLiteral("ignore"), QStringLiteral("ref")};
}

// Each case fills three things: the row with the label and count of the five roles, the channel
// names to look for, and whether all channels are loaded. A running batch may then replace the
// names, and the row is finally spread over the role keys.
SignalRoles signalRolesFor(int analysis, const QVornaData::QVornaDef& d, bool batchRunning) {
  struct Row {
    const char* labels[5];
    int counts[5];
  };
  // A running batch looks for the one channel named in the settings, an interactive opening for
  // any name on the list. ECG and EDA do not use this helper; they get the same effect from
  // batchChannel after the switch.
  const auto byBatch = [batchRunning](const QString& setting, const QStringList& list) {
    return batchRunning ? QStringList{setting} : list;
  };
  // These values stay in force for the view types, the reduce tool and unknown types, whose cases
  // do not touch the row: no role has a count above 0.
  Row row{{"invalid", "invalid", "display", "ignore", "invalid"}, {0, 0, 0, 0, 0}};
  QStringList candidates;
  bool loadAll = false;
  switch (analysis) {
  case QVorna::ECG:
    row = {{"ecg", "invalid", "display", "ignore", "ecg-ref"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EcgLabels;
    break;
  case QVorna::EDA:
    row = {{"eda", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EdaLabels;
    break;
  case QVorna::STARTLE:
    row = {{"startle", "invalid", "display", "ignore", "startle-ref"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_StartleLabels;
    break;
  case QVorna::EMG:
    row = {{"emg", "invalid", "display", "ignore", "emg-ref"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EmgLabels;
    break;
  case QVorna::MARKER:
    row = {{"marker", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = QStringList{d.MARKER_ChannelLabel};
    break;
  case QVorna::ERPERF:
    row = {{"eeg", "invalid", "display", "ignore", "eeg-ref"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EEGMEGSensorLabels;
    loadAll = true;
    break;
  // One of the two cases with a second analysis role: the signal itself and z0, each with a count
  // of 1.
  case QVorna::ICG:
    row = {{"icg", "z0", "display", "ignore", "invalid"}, {1, 1, 0, 0, 0}};
    candidates = d.CHANNELNAMING_IcgLabels;
    break;
  case QVorna::RESP:
    row = {{"resp", "invalid", "display", "ignore", "invalid"}, {2, 0, 0, 0, 0}};
    candidates = byBatch(d.RESP_ThoraxChannelName, d.CHANNELNAMING_RespThoLabels);
    break;
  case QVorna::RESPCALIB:
    row = {{"resp", "invalid", "display", "ignore", "invalid"}, {2, 0, 0, 0, 0}};
    candidates = byBatch(d.RESPCAL_ThoraxChannelName, d.CHANNELNAMING_RespThoLabels);
    break;
  case QVorna::PULSE:
    row = {{"pulse", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = byBatch(d.PULSE_ChannelName, d.CHANNELNAMING_PulseLabels);
    break;
  case QVorna::BP:
    row = {{"bp", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = byBatch(d.BP_ChannelName, d.CHANNELNAMING_BpLabels);
    break;
  case QVorna::CO2:
    row = {{"pCO2", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = byBatch(d.CO2_ChannelName, d.CHANNELNAMING_Co2Labels);
    break;
  case QVorna::ACCEL:
    row = {{"acc", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = byBatch(d.ACCEL_ChannelName, d.CHANNELNAMING_AccelLabels);
    break;
  // Both analysis roles have a count of 1, and the candidates for the pair come from the ECG name
  // list.
  case QVorna::CROSSSPECTRAL:
    row = {{"crossspectral1", "crossspectral2", "display", "ignore", "invalid"}, {1, 1, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EcgLabels;
    break;
  case QVorna::WAVELET:
    row = {{"eeg", "invalid", "display", "ignore", "invalid"}, {1, 0, 0, 0, 0}};
    candidates = d.CHANNELNAMING_EEGMEGSensorLabels;
    loadAll = true;
    break;
  case QVorna::VIEWRAW:
  case QVorna::VIEWEPOCH:
  case QVorna::VIEWAVERAGE:
  case QVorna::VIEWWAVELET:
  case QVorna::TOOLS_REDUCEANDDECIMATE:
    candidates = d.CHANNELNAMING_EEGMEGSensorLabels;
    loadAll = true;
    break;
  // A type without a case has no names to look for, so loading all channels is what leaves
  // something to choose from.
  default:
    loadAll = true;
    break;
  }
  // A batch looks in every file for the channel its start found there.
  if (batchRunning)
    if (const std::optional<QString> channel = batchChannel(analysis, d))
      candidates = QStringList{*channel};
  SignalRoles roles;
  const QStringList keys = roleKeys();
  // Column i of the row belongs to key i. The labels are translated here and not in the table,
  // which therefore holds plain source text.
  for (int i = 0; i < keys.size(); ++i) {
    roles.roleLabels.insert(keys[i], trMain(row.labels[i]));
    roles.roleCounts.insert(keys[i], row.counts[i]);
  }
  roles.candidateChannels = candidates;
  roles.loadAllChannels = loadAll;
  return roles;
}

// A missing header on either side counts as no match. For averages and epochs the channels, points
// and sampling rate must agree: 128 channels with 500 points at 500 Hz do not match the same
// numbers at 250 Hz.
bool drimsDataSetsMatch(int analysis, const vornaData::vornaDataSet& first,
                        const vornaData::vornaDataSet& added) {
  if (first.fileFormat != added.fileFormat)
    return false;
  // Exact comparisons: a rate of 500.0000001 Hz is not 500 Hz, and NaN matches nothing.
  if (analysis == QVorna::VIEWAVERAGE) {
    const auto* a = first.drimsHeader;
    const auto* b = added.drimsHeader;
    return a && b && a->NChan == b->NChan && a->NPoints == b->NPoints && a->SampRate == b->SampRate;
  }
  if (analysis == QVorna::VIEWEPOCH) {
    const auto* a = first.drimsAppHeader;
    const auto* b = added.drimsAppHeader;
    return a && b && a->NChan == b->NChan && a->NPoints == b->NPoints && a->SampRate == b->SampRate;
  }
  // Reached for each analysis other than the two above, so callers should pass a DRIMS view.
  // Wavelet data must also agree in the number of frequencies.
  const auto* a = first.waveletHeader;
  const auto* b = added.waveletHeader;
  return a && b && a->NChan == b->NChan && a->NPoints == b->NPoints && a->NFrequ == b->NFrequ &&
         a->SampRate == b->SampRate;
}

} // namespace QVornaOpening
