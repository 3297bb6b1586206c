#pragma once
// The user's folders, named as the framework's callers name them: UTF-8 paths joined with
// backslashes (PlatformPath.h), reached through the host's "OS Files Suite". Each call
// throws SuiteMissing when the host has no such suite.
#include <cstdint>
#include <string>

namespace hdi::core {

// The user's local application-data folder, a backslash and name. With create, the folder
// is made when it is missing, as createDirectoryWithMode(path, 0777) makes it; whether that
// worked, pathExists tells. Empty text when the host cannot name the folder.
std::string appDataFolder(const std::string& name, bool create);

// True when a file, a folder or anything else exists at the path; false for empty text.
bool pathExists(const std::string& path);

// Makes the one folder at the path (its parent must exist); false when it cannot be made,
// also when something exists there already. The mode's owner bits are for the current user;
// its group and other bits would, on the platform the callers were written for, give the
// administrators and the system account access, who have no counterpart here but the
// superuser (who needs none), so the folder gets the owner bits alone: 0777 makes 0700.
bool createDirectoryWithMode(const std::string& path, int32_t mode);

} // namespace hdi::core
