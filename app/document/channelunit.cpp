#include "document/channelunit.h"

#include "data/dataset.h"
#include "formats/biopacheader.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheader.h"
#include "formats/vitaportheader.h"
#include "shell/names.h"

#include <QtCore/QString>

#include <vector>

namespace QVornaMainWindow {

namespace {

// Header texts are fixed-width fields padded with blanks or NULs, their bytes as the file holds
// them: a Latin-1 byte is its own character (0xB5 the micro sign), as the library reads it.
QString fieldText(const vornaIo::vornaString& field) {
  QString text = vornaIo::vornaString(field.narrow).toQString();
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0)
    text.truncate(nul);
  return text.trimmed();
}

// The unit at `place` where that is not negative (two channels may carry one name), else at the
// position of the first name equal to `wanted` (as `same` compares them).
template <class Same>
QString unitOf(const std::vector<vornaIo::vornaString>& names,
               const std::vector<vornaIo::vornaString>& units, int place, Same same) {
  if (place >= 0)
    return static_cast<std::size_t>(place) < units.size()
               ? fieldText(units[static_cast<std::size_t>(place)])
               : QString();
  for (std::size_t i = 0; i < names.size() && i < units.size(); ++i)
    if (same(names[i]))
      return fieldText(units[i]);
  return {};
}

} // namespace

vornaIo::vornaString channelUnit(const vornaData::vornaDataSet& ds, int format,
                                 const vornaIo::vornaString& name, int place) {
  QString unit;
  // Each header's own rule for finding the channel, as its reader has it.
  switch (format) {
  case QVorna::ACQ:
    if (ds.biopacHeader) {
      const std::string wanted = name.deblankc().narrow;
      unit = unitOf(ds.biopacHeader->ChannelNames, ds.biopacHeader->ChannelTexts68, place,
                    [&](const vornaIo::vornaString& n) { return n.deblankc().narrow == wanted; });
    }
    break;
  case QVorna::BDF:
    if (ds.biosemiHeader) {
      const vornaFileTypes::vornaBiosemiHeader& h = *ds.biosemiHeader;
      const std::string wanted = vornaIo::vornaToLower(name.narrow);
      // The signal list leaves the annotation signals out: its place is not the header's.
      const int listed = place >= 0 ? vornaFileTypes::BiosemiListedSignal(h, place) : -1;
      for (std::size_t i = 0; i < h.labels.size() && i < h.physicalDimensions.size(); ++i) {
        if (place >= 0 ? static_cast<int>(i) != listed
                       : vornaIo::vornaToLower(h.labels[i].narrow) != wanted)
          continue;
        unit = fieldText(h.physicalDimensions[i]);
        // The status channel holds trigger codes, no physical quantity: where the file names
        // no dimension for it, it has none.
        if (unit.isEmpty() && static_cast<int>(i) == h.statusChannel)
          return vornaIo::vornaString();
        break;
      }
    }
    break;
  case QVorna::VPD:
    if (ds.vitaportHeader) {
      const std::string wanted = name.deblankc().narrow;
      unit = unitOf(ds.vitaportHeader->ChannelNames, ds.vitaportHeader->ChannelTexts6, place,
                    [&](const vornaIo::vornaString& n) { return n.deblankc().narrow == wanted; });
    }
    break;
  default:
    break;
  }
  return vornaIo::vornaString(unit.isEmpty() ? QStringLiteral("mV") : unit);
}

} // namespace QVornaMainWindow
