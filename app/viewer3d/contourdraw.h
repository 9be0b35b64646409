#pragma once
// The viewers' contour draw leaves out the segments the head hides; off, every built segment is
// drawn (pictures of both are compared in the tests).

namespace QVornaDockWidgets {

void setHiddenContourCulling(bool on);

} // namespace QVornaDockWidgets
