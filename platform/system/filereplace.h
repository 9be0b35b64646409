#pragma once
// Replacing a file whole: the new content goes to a file beside the old one (so that a failure
// leaves the old file as it was), which is renamed over it once complete. A rename puts a new
// file in place, made with the writer's default mode and owned by the writer: the old file's
// permission bits, owner and group are given to it first, so that a save never opens a file the
// user had closed to others, nor takes a shared file from its owner.

#include <string>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

// A name for the file beside `target`: `<target>.saving-` and up to eight random hex digits. The
// caller makes it with an exclusive create and takes another name when it exists.
VORNASYS_EXPORT std::string besideName(const std::string& target);

// Whether this process may write the file at `path` as an open would tell (by its effective user:
// root may write a file of any mode): 0, or the errno that says why not. A file that must not be
// written is refused before a file beside it is made, since the rename would replace it all the
// same.
VORNASYS_EXPORT int writeRefusal(const std::string& path);

// Gives the file open at `fd` (the file beside) the permission bits, owner and group of the file
// at `original`, which need not exist (nothing to give then). The owner and group are given where
// the user may give them (root; a group the user belongs to) and left otherwise; the permission
// bits always. 0, or the errno of the failure.
VORNASYS_EXPORT int takeAccessOf(int fd, const std::string& original);

// takeAccessOf for the file at `path`, then its rename over `original` (a link's target, not the
// link: the caller resolves it). 0, or the errno of the failure; `path` is then left for the
// caller to remove, and `original` is as it was.
VORNASYS_EXPORT int replaceKeepingAccess(const std::string& path, const std::string& original);

} // namespace vornaSys
