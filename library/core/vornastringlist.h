#pragma once
// The library's list of texts: channel labels, file lists, condition names, sensor names. A
// std::vector of vornaString with bridges to and from QStringList. Every look-up and comparison
// here compares the narrow halves, except IndexOfW, which compares the wide halves.

#include "core/vornadebug.h"
#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace vornaIo {

class VORNA_EXPORT vornaStringList : public std::vector<vornaString> {
public:
  using std::vector<vornaString>::vector;
  vornaStringList() = default;
  // Each QString's text goes into the narrow half as UTF-8.
  vornaStringList(QList<QString> list);

  QStringList toQStringList() const;

  // Position of the first element whose narrow half equals s's narrow half; -1 if none.
  int indexOf(vornaString s) const;

  // New lists; this one is unchanged.
  [[nodiscard]] vornaStringList toLower() const;
  [[nodiscard]] vornaStringList toUpper() const;

  // A fixed-length window: the oldest element leaves at the front, s enters at the end, and the
  // list is then written to the debug stream. An empty list takes s as its only element.
  void push_back_drop(vornaString s);
};

// Position of the first element whose narrow half, with trailing blanks and NULs removed
// (deblankc), equals s's narrow half as given; -1 if none.
VORNA_EXPORT int IndexOf(std::vector<vornaString> list, vornaString s);
// As IndexOf on the wide halves, with trailing blanks and NULs removed from both sides.
VORNA_EXPORT int IndexOfW(std::vector<vornaString> list, vornaString s);

// Mask with one entry per element: 1 where the element's narrow half equals s's narrow half.
VORNA_EXPORT Vector_b operator==(const vornaStringList& list, const vornaString& s);
VORNA_EXPORT Vector_b strlistcmp(const vornaStringList& list, const vornaString& s);

// "vornaStringList[n] = (a, b)" and a line end.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaStringList list);

} // namespace vornaIo
