// The bytes are a store file as found on a phone after anything at all
// happened to it. Opening, reading, changing and flushing must never crash.
// An input holding "\n--bak--\n" gives the part after it to the backup file.

#include "engine/base/Log.h"
#include "engine/store/Store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Kept for the whole run (never destroyed), so the exit handler can still remove it.
const std::filesystem::path& folder() {
    static const std::filesystem::path* dir = [] {
        // Memory-backed when there is one: fsync then costs nothing and the fuzzer runs fast.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "stagekit-fuzz-store-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        stagekit::setLogEcho(false);
        return new std::filesystem::path(tmpl);
    }();
    return *dir;
}

void removeFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

void write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool cleanupAtExit = std::atexit(removeFolder) == 0;
    (void)cleanupAtExit;
    const std::filesystem::path& dir = folder();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    const std::filesystem::path file = dir / "store.json";

    std::string_view input(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view separator = "\n--bak--\n";
    std::size_t cut = input.find(separator);
    write(file, input.substr(0, cut));
    if (cut != std::string_view::npos) write(file.string() + ".bak", input.substr(cut + separator.size()));

    stagekit::Store store;
    store.open(file.string());
    std::size_t total = 0;
    for (const auto& [key, value] : store.entries()) {
        total += static_cast<std::size_t>(store.getBool(key)) + static_cast<std::size_t>(store.getInt(key)) +
                 static_cast<std::size_t>(store.getFloat(key) > 0) + static_cast<std::size_t>(store.getDouble(key) < 0) +
                 store.getString(key).size();
    }
    store.setInt("Coin_store", static_cast<int>(total));
    store.setString("fuzz", std::string(input.substr(0, 32)));
    if (!store.flush()) std::abort();

    // What was written must load back the same.
    stagekit::Store again;
    again.open(file.string());
    if (again.entries().size() != store.entries().size() || again.getInt("Coin_store") != store.getInt("Coin_store"))
        std::abort();
    return 0;
}
