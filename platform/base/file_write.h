#pragma once
// Writing a file so that it is whole on the disk or not there: every byte written, flushed to
// the disk and closed, each step checked, so that a full disk or a file-size limit (EFBIG) is
// a failure and never a file reported as written. A replacement goes through a temporary
// file in the same folder, renamed over the target, and then the folder itself is synced,
// so that a power cut right after the rename keeps the new entry.

#include <filesystem>
#include <string_view>

namespace kavo {

// Writes `bytes` to `file` (created with mode 0600 or truncated; a link there is not
// followed) and syncs it. False when any step fails; the file may then hold part of them.
bool writeFileDurably(const std::filesystem::path& file, std::string_view bytes);

// Syncs the entries of `folder` (the names renamed or created in it).
bool syncFolder(const std::filesystem::path& folder);

// Replaces `target` by a file holding `bytes`, written first to `temporary` (beside the
// target), renamed into place, then the folder synced. False when a step fails; the
// temporary is then removed and the target is as it was before.
bool replaceFileDurably(const std::filesystem::path& target, const std::filesystem::path& temporary,
                        std::string_view bytes);

} // namespace kavo
