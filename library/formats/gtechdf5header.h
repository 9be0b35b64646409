#pragma once
// g.tec HDF5 header record; the format's reader fills in its fields.

namespace vornaFileTypes {

struct vornaGTecHdf5Header {};

} // namespace vornaFileTypes
