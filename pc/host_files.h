// The emulated disk on the host: making a change of a folder lasting.
#pragma once

#include <string>

namespace pc {

// Makes a rename, a new file or a deletion in `folder` lasting.
bool sync_folder(const std::string& folder);

}  // namespace pc
