// Parent folders and automatic output names of file groups.
#include "formats/outputnames.h"

#include <QtCore/QString>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

// Works out parent folders and output names from path text alone; the disk is not consulted. Both
// name builders drop the folders with fileNames, merge the names with namePattern and put the two
// given texts in front. The difference name also swaps the trial segment for numbers that
// trialNumber takes from the full names. UpDir stands apart: it shortens the path and leaves the
// cut to SepFilePath.
bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// A trailing separator goes together with the character before it (a lone separator stays);
// the cut at the last separator that follows makes this the parent for ordinary folder paths.
template <class S> S withoutTrailingSeparator(const S& text) {
  // "/data/study/" becomes "/data/stud", which the later cut turns into "/data/". The size test
  // keeps the unsigned subtraction from wrapping for a single character.
  return text.size() > 1 ? text.substr(0, text.size() - 2) : text;
}

// Keeps the order of the files, which getDifferenceAutomaticName relies on when it takes entries 0
// and 1 as the first and second file.
std::vector<std::string> fileNames(const vornaIo::vornaStringList& files) {
  std::vector<std::string> names;
  for (const vornaIo::vornaString& f : files) {
    vornaIo::vornaString directory;
    names.push_back(vornaIo::SepFilePath(&directory, f).narrow);
  }
  return names;
}

// Compares by position without aligning the names: "ab1.x" and "ab12.x" give "ab1###". An empty
// list gives an empty pattern, and names.front() is then not reached.
std::string namePattern(const std::vector<std::string>& names) {
  std::size_t length = 0;
  for (const std::string& n : names)
    length = std::max(length, n.size());
  std::string pattern(length, '#');
  for (std::size_t p = 0; p < length; ++p) {
    // A name that has ended differs from every name that goes on.
    const bool same = std::all_of(names.begin(), names.end(), [&](const std::string& n) {
      // The length test must stay first, as it guards the indexing of a shorter name.
      return p < n.size() && n[p] == names.front()[p];
    });
    if (same)
      pattern[p] = names.front()[p];
  }
  return pattern;
}

// In "vp01.at12.avg" the marker is at 4, the digits start at 7 and the next dot is at 9, so "12"
// is parsed. Without a later dot the rest of the name is taken.
int trialNumber(const std::string& name) {
  const std::size_t at = name.find(".at");
  if (at == std::string::npos)
    return -1;
  const std::size_t from = at + 3;
  const std::size_t dot = name.find('.', from);
  const std::string digits =
      name.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
  return vornaIo::vornaString(digits).toInt();
}

} // namespace

vornaIo::vornaString UpDir(vornaIo::vornaString path) {
  vornaIo::vornaString cut = path;
  if (!path.wide.empty()) {
    if (isSeparator(path.wide.back())) {
      // Clears both halves before the shortened wide text is set, so the narrow half cannot still
      // carry the uncut path.
      cut = vornaIo::vornaString();
      cut.wide = withoutTrailingSeparator(path.wide);
    }
  } else if (!path.narrow.empty()) {
    // Paths read from files carry only the narrow half.
    if (isSeparator(static_cast<unsigned char>(path.narrow.back())))
      cut.narrow = withoutTrailingSeparator(path.narrow);
  } else {
    throw std::out_of_range("vornaFileTypes::UpDir: the path is empty");
  }
  vornaIo::vornaString directory;
  vornaIo::SepFilePath(&directory, cut);
  return directory;
}

vornaIo::vornaString getFileMatAutomaticName(vornaIo::vornaStringList files,
                                             vornaIo::vornaString first,
                                             vornaIo::vornaString second) {
  const vornaIo::vornaString pattern(namePattern(fileNames(files)));
  return second + first + pattern;
}

vornaIo::vornaString getDifferenceAutomaticName(vornaIo::vornaStringList files,
                                                vornaIo::vornaString first,
                                                vornaIo::vornaString second) {
  const std::vector<std::string> names = fileNames(files);
  vornaIo::vornaString pattern(namePattern(names));
  // For "vp01.at1.avg" and "vp01.at2.avg" the pattern is "vp01.at#.avg", the segment ".at#" and
  // its replacement ".at1-2". The numbers have to come from the names, since the pattern holds '#'
  // where they differ.
  const QString q = pattern.toQString();
  const qsizetype d = q.indexOf(QStringLiteral(".at"));
  // Two names are needed for the indexing below, and ".at" survives in the pattern only if it
  // stands at the same position in every name.
  if (names.size() >= 2 && d >= 0) {
    // Starts one past the marker's own dot, which would otherwise be found again. If no dot
    // follows, the length -1 makes mid() take everything to the end.
    const qsizetype e = q.indexOf(QLatin1Char('.'), d + 1);
    const QString segment = q.mid(d, e < 0 ? -1 : e - d);
    const std::string replacement =
        ".at" + std::to_string(trialNumber(names[0])) + "-" + std::to_string(trialNumber(names[1]));
    pattern = pattern.replace(vornaIo::vornaString(segment.toStdString()),
                              vornaIo::vornaString(replacement));
  }
  return second + first + pattern;
}

vornaIo::vornaString SetDefPath(int, vornaIo::vornaString) { return {}; }

vornaIo::vornaString ReadFilePath(vornaIo::vornaString*, vornaIo::vornaString*,
                                  vornaIo::vornaString, vornaIo::vornaString, vornaIo::vornaString,
                                  vornaIo::vornaString) {
  return {};
}

vornaIo::vornaString TwoStr(vornaIo::vornaString s) { return s; }

vornaIo::vornaString StringListToString(vornaIo::vornaStringList) { return {}; }

} // namespace vornaFileTypes
