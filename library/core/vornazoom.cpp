// The zoom-list entry's constructor.
#include "core/vornazoom.h"

namespace vornaData {

vornaZoom::vornaZoom(double x1_, double x2_, int index_, double y1_, double y2_, bool flag_)
    : x1(x1_), x2(x2_), index(index_), y1(y1_), y2(y2_), flag(flag_) {}

} // namespace vornaData
