// The list of texts: look-ups, comparisons and the bridges to and from QStringList.
#include "core/vornastringlist.h"

namespace vornaIo {

// Builds lists of vornaString from Qt's texts and back, and searches, re-cases or compares their
// elements. The member look-up and the mask comparison match texts exactly, while the free
// look-ups strip trailing blanks first. Of the members here, only push_back_drop changes an
// existing list, and it ends by printing that list through the stream operator below.
vornaStringList::vornaStringList(QList<QString> list) {
  reserve(static_cast<std::size_t>(list.size()));
  for (const QString& q : list)
    push_back(vornaString(q));
}

QStringList vornaStringList::toQStringList() const {
  QStringList out;
  out.reserve(static_cast<qsizetype>(size()));
  for (const vornaString& s : *this)
    out.append(s.toQString());
  return out;
}

int vornaStringList::indexOf(vornaString s) const {
  for (std::size_t i = 0; i < size(); ++i)
    if ((*this)[i].narrow == s.narrow)
      return static_cast<int>(i);
  return -1;
}

vornaStringList vornaStringList::toLower() const {
  vornaStringList out;
  out.reserve(size());
  for (const vornaString& s : *this)
    out.push_back(s.toLower());
  return out;
}

vornaStringList vornaStringList::toUpper() const {
  vornaStringList out;
  out.reserve(size());
  for (const vornaString& s : *this)
    out.push_back(s.toUpper());
  return out;
}

void vornaStringList::push_back_drop(vornaString s) {
  if (empty()) {
    push_back(std::move(s));
  } else {
    // Each element takes its right neighbour's value, front to back, so nothing is overwritten
    // before it has moved: (a, b, c) with d becomes (b, c, d). With one element the loop does not
    // run and back() alone is replaced.
    for (std::size_t i = 0; i + 1 < size(); ++i)
      (*this)[i] = std::move((*this)[i + 1]);
    back() = std::move(s);
  }
  vornaDebug() << *this;
}

int IndexOf(std::vector<vornaString> list, vornaString s) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].deblankc().narrow == s.narrow)
      return static_cast<int>(i);
  return -1;
}

int IndexOfW(std::vector<vornaString> list, vornaString s) {
  const std::u16string wanted = s.deblankw().wide;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].deblankw().wide == wanted)
      return static_cast<int>(i);
  return -1;
}

Vector_b operator==(const vornaStringList& list, const vornaString& s) {
  // Starts all zero so that only matches need writing: (a, b, a) against a gives 1, 0, 1, and an
  // empty list gives a mask of length 0.
  Vector_b mask(list.size(), arma::fill::zeros);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].narrow == s.narrow)
      mask(i) = 1;
  return mask;
}

Vector_b strlistcmp(const vornaStringList& list, const vornaString& s) { return list == s; }

const vornaDebug& operator<<(const vornaDebug& d, vornaStringList list) {
  d << "vornaStringList[" << static_cast<int>(list.size()) << "] = (";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0)
      d << ", ";
    d << list[i];
  }
  return d << ")"
           << "\n";
}

} // namespace vornaIo
