#pragma once
// The viewers' contour draw leaves out the segments the head hides and draws runs of segments far
// under a pixel as chords; each can be turned off, so that pictures with and without it can be
// compared (in the tests).

namespace QVornaDockWidgets {

void setHiddenContourCulling(bool on);
void setShortContourMerging(bool on);

} // namespace QVornaDockWidgets
