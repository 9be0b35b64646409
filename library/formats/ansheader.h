#pragma once
// Header of ANS data: it has no fields, only its presence in a data set counts.

namespace vornaFileTypes {

struct vornaAnsHeader {};

} // namespace vornaFileTypes
