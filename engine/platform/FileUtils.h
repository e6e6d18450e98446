#pragma once
#include <optional>
#include <set>
#include <string>

namespace stagekit {

// Finds asset files by name in the asset folder and knows the writable folder.
class FileUtils {
public:
    static FileUtils& instance();
    void setAssetRoot(const std::string& dir) { assetRoot_ = dir; }
    const std::string& assetRoot() const { return assetRoot_; }
    // A folder inside the asset root whose files stand in for those of the
    // same name (the pictures and clips of another language); a name it does
    // not hold is found in the root as before. "" (the default) for none.
    void setOverlay(const std::string& folder) { overlay_ = folder; }
    const std::string& overlay() const { return overlay_; }
    void setWritablePath(const std::string& dir) { writable_ = dir; }
    // Ends with '/' when set.
    std::string getWritablePath() const;
    // Full path of an asset, or "" (logged once per name) when it is not there.
    std::string fullPathFor(const std::string& name);
    // Same, without the log line: for optional files.
    std::string findAsset(const std::string& name) const;
    bool isFile(const std::string& path) const;
    // Where a damaged file is set aside for a look: the first of
    // "<file>.corrupt-1", "-2", ... that is not there yet.
    static std::string asideName(const std::string& file);
    std::optional<std::string> readText(const std::string& name);
    void forgetMissing() { reported_.clear(); }

private:
    std::string assetRoot_ = ".";
    std::string overlay_;
    std::string writable_;
    std::set<std::string> reported_;
};

} // namespace stagekit
