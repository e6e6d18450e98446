#pragma once
// Where `tallydoo report --out FILE` puts the page. A parent types the path,
// so a slip must never cost a child's progress: the report is never written
// over a store of the game or its backups (nor the profile's lock), never
// over or through a symlink, a device or a FIFO, and over another existing
// regular file only when that file is a report this command wrote or the
// parent said --force. The page appears whole or not at all: it is
// written beside the target and renamed over it.
#include <string>
#include <string_view>

namespace tallydoo {

// "store.json" and "practice.sqlite", and every file kept beside them under
// those names (backups, copies set aside, temporary files of a write, the
// record's log and index files).
bool isStoreFileName(std::string_view name);

// True when `text` is a page or JSON this command writes.
bool isReport(std::string_view text);

// Writes `page` to `path` as above; false with the reason, and nothing at
// `path` changed, when it may not or cannot.
bool writeReportFile(const std::string& path, const std::string& page, bool force, std::string& why);

} // namespace tallydoo
