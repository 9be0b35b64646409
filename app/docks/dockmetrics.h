#pragma once
// Sizes the docks' tables share.

namespace QVornaDockWidgets {

// px, every row of the batch, group and interval tables.
inline constexpr int kTableRowHeight = 17;

} // namespace QVornaDockWidgets
