#pragma once
// The item data roles that name a row of the properties tree: every value item (column 1) carries
// its category (0 data set, 1 signal), its section and its row within that section. The main
// window's tree builder writes them; the properties view finds and applies rows by them.

#include <QtCore/Qt>

namespace QVornaDockWidgets {

constexpr int IndexRole = Qt::UserRole;          // row within the section
constexpr int GroupRole = Qt::UserRole + 100;    // the section's row among the top-level items
constexpr int CategoryRole = Qt::UserRole + 200; // 0 data-set property, 1 signal property

} // namespace QVornaDockWidgets
