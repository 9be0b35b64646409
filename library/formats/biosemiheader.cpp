// EDF/BDF header record: re-reading and the label selections.

#include "formats/biosemiheader.h"

#include "formats/biosemiheaderfile.h"

namespace vornaFileTypes {

void vornaBiosemiHeader::read(vornaIo::vornaString path) {
  bool error = false;
  // Both results stay local, so callers who need the reason of a failure must use
  // ReadBiosemiHeader directly.
  vornaIo::vornaString message;
  *this = ReadBiosemiHeader(&error, &message, std::move(path));
}

void vornaBiosemiHeader::setEegChannelLabels(vornaIo::vornaStringList selected) {
  const vornaIo::vornaStringList lower = selected.toLower();
  eegChannelMask.assign(labels.size(), false);
  eegChannelIndices.clear();
  channelCount = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    int found = static_cast<int>(i);
    // With an empty selection `found` keeps the signal's own index, so every label is chosen.
    if (!lower.empty())
      found = lower.indexOf(labels[i].toLower());
    if (found < 0)
      continue;
    // This is the label's position in the selection, whereas the mask is indexed by signal.
    eegChannelIndices.push_back(found);
    eegChannelMask[i] = true;
    ++channelCount;
  }
}

bool vornaBiosemiHeader::isAnnotationSignal(int signal) const {
  for (int a : annotationSignals)
    if (a == signal)
      return true;
  return false;
}

// The first label with the same spelling and case wins; without one czChannel stays -1, dropping
// any earlier choice.
void vornaBiosemiHeader::setCzLabel(vornaIo::vornaString label) {
  czChannel = -1;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].narrow == label.narrow) {
      czChannel = static_cast<int>(i);
      return;
    }
}

} // namespace vornaFileTypes
