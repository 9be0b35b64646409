#pragma once
// Path helpers: the parent of a folder path and output names derived from the names of a group
// of input files. A group's name pattern is as long as its longest file name; each position
// holds the character all names share there, or '#' where they differ or a name has ended.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

namespace vornaFileTypes {

// The parent folder of a folder path, with its trailing separator ("C:\a\b\" and "C:\a\b" both
// give "C:\a\", "/data/study/" gives "/data/"). Works on the wide half when it holds text, else
// on the narrow half (paths read from files), and returns the same half. A trailing separator
// is dropped together with the character before it. Throws std::out_of_range for an empty
// path; a path without separator gives an empty text.
VORNA_EXPORT vornaIo::vornaString UpDir(vornaIo::vornaString path);

// second + first + the name pattern of the files' names (folders dropped).
VORNA_EXPORT vornaIo::vornaString getFileMatAutomaticName(vornaIo::vornaStringList files,
                                                          vornaIo::vornaString first,
                                                          vornaIo::vornaString second);

// As getFileMatAutomaticName, with the pattern's trial segment (from the first ".at" up to the
// next ".") replaced by ".at<trial of file 1>-<trial of file 2>": "vp01.at1.avg" and
// "vp01.at2.avg" give "vp01.at1-2.avg". A name without ".at" has the trial number -1. With
// fewer than two files, or a pattern without ".at", the pattern is left as it is.
VORNA_EXPORT vornaIo::vornaString getDifferenceAutomaticName(vornaIo::vornaStringList files,
                                                             vornaIo::vornaString first,
                                                             vornaIo::vornaString second);

// Placeholders with fixed results: an empty text (arguments ignored, pointed-to strings
// untouched), and TwoStr a copy of its argument.
VORNA_EXPORT vornaIo::vornaString SetDefPath(int kind, vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString ReadFilePath(vornaIo::vornaString* a, vornaIo::vornaString* b,
                                               vornaIo::vornaString c, vornaIo::vornaString d,
                                               vornaIo::vornaString e, vornaIo::vornaString f);
VORNA_EXPORT vornaIo::vornaString TwoStr(vornaIo::vornaString s);
VORNA_EXPORT vornaIo::vornaString StringListToString(vornaIo::vornaStringList list);

} // namespace vornaFileTypes
