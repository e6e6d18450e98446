// The game launched on store files as real devices hold them: numbers at the
// end of their range, a huge upkeep bound, keys that cannot be read, a file
// that cannot be read at the moment, things that are no file at all. Every
// launch reaches the menu, the wallet stays within its range, nothing a child
// earned is lost, and what the child does next is kept.
#include "MenuSteps.h"
#include "kit/Wallet.h"
#include "menus/ZelRewards.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

// The expected texts in the table spell this ceiling out as 999999999, so a change to the constant
// means changing those strings too.
constexpr int kMax = tallydoo::Wallet::kMax;

// A returning child's store, 5 March a reward day (button 4, 150 coins). A
// store that starts empty is a first launch: the first button, 10 coins.
std::string storeFile(const std::string& extra) {
    // The extra text is pasted in as it is behind a comma, so it must be one or more whole
    // "key":{...} pairs with no comma at either end. With empty extra the comma is left out too,
    // which keeps the JSON valid.
    return R"({"isFirst":{"bool":true},"isGameLaunchFirstTime":{"bool":true},"Speed_def":{"int":3},)"
           R"("RemainingMinigameToPlay":{"int":6},"isRewardsOpenToday5":{"bool":true},"isEnabled5":{"int":4})" +
           (extra.empty() ? "" : "," + extra) + "}";
}

// Builds the pairs for storeFile. For example, from 1000 with a count of 3 it gives the keys
// "1000", "1001" and "1002", holding the strings n1000, n1001 and n1002, joined by commas without
// one at the end.
std::string numberedKeys(int from, int count) {
    std::string out;
    for (int i = from; i < from + count; ++i)
        out += (out.empty() ? "" : ",") + ("\"" + std::to_string(i) + "\":{\"string\":\"n" + std::to_string(i) + "\"}");
    return out;
}

// `depth` arrays, one inside the other.
std::string nestedArrays(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

// `depth` objects, one inside the other: {"a":{"a":...{}...}}.
std::string nestedObjects(int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += "{\"a\":";
    out += "{}";
    return out + std::string(static_cast<std::size_t>(depth), '}');
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, just as an empty file does, so callers that care must check existence themselves.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The enabled day button of the rewards popup.
stagekit::MenuItem* todaysButton() {
    for (stagekit::Node* n : stagekit::Driver::allNodes()) {
        auto* it = dynamic_cast<stagekit::MenuItem*>(n);
        // The tag range alone could match an item of another menu, so a sibling carrying the
        // popup's exit tag is required as well. Disabled days are passed over, which leaves the
        // one that can be claimed.
        if (it && it->isEnabled() && n->getTag() >= 0 && n->getTag() < ZelRewards::kDays &&
            n->getParent()->getChildByTag(ZelRewards::kExitTag))
            return it;
    }
    return nullptr;
}

// What sits where the store file belongs.
enum class Place { File, Socket, SymlinkLoop };
// What the launch does with that file: plays from it and writes it again,
// leaves it alone until the next launch, or sets it aside and writes anew.
enum class Fate { Played, LeftAlone, SetAside };

struct Row {
    const char* name;
    std::string file;
    std::string backup;          // empty: none
    int readError = 0;           // the file exists but opening it fails so
    int coins;                   // the balance the menu starts with
    int coinsAfterClaim;         // after today's 150
    const char* logPart;         // a line that must be in the log, or ""
    std::vector<std::pair<std::string, std::string>> keys;  // key, text it reads as, after the claim
    std::vector<std::string> absent;                         // keys gone after the launch
    Fate fate = Fate::Played;
    Place place = Place::File;
    int failingOpens = 1 << 30;  // how many opens of the file fail with readError
};

void putInPlace(Place place, const std::string& file, const std::string& text) {
    switch (place) {
    case Place::File: std::ofstream(file, std::ios::binary) << text; break;
    case Place::SymlinkLoop: ASSERT_EQ(::symlink("store.json", file.c_str()), 0); break;
    case Place::Socket: {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(file.size(), sizeof addr.sun_path);
        file.copy(addr.sun_path, file.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        break;
    }
    }
}

class StoreLaunchTable : public MenuFixture {
protected:
    void TearDown() override {
        // The opener set for a row refers to locals of the loop. It has to go before the fixture's
        // own teardown, also when an ASSERT leaves the test in the middle of a row.
        store().setOpenForReading(nullptr);
        MenuFixture::TearDown();
    }
};

} // namespace

TEST_F(StoreLaunchTable, EveryStoreFileReachesTheMenuWithASoundWallet) {
    const std::string flag = "SpineDataFlag_";
    const Row rows[] = {
        {"balance at the int limit", storeFile(R"("Coin_store":{"int":2147483647})"), "", 0, kMax, kMax,
         "\"Coin_store\" holds 2147483647", {{"Coin_store", "999999999"}}, {}},
        {"balance as a huge real", storeFile(R"("Coin_store":{"double":1e300})"), "", 0, kMax, kMax, "\"Coin_store\"",
         {{"Coin_store", "999999999"}}, {}},
        {"balance as infinity", storeFile(R"("Coin_store":{"double":"inf"})"), "", 0, kMax, kMax, "\"Coin_store\"",
         {{"Coin_store", "999999999"}}, {}},
        {"negative balance", storeFile(R"("Coin_store":{"int":-50})"), "", 0, 0, 150, "\"Coin_store\" holds -50",
         {{"Coin_store", "150"}}, {}},
        {"balance just under the ceiling", storeFile(R"("Coin_store":{"int":999999900})"), "", 0, 999999900, kMax, "",
         {{"Coin_store", "999999999"}}, {}},
        {"reward days used at the int limit", storeFile(R"("Coin_store":{"int":5},"NoofDay":{"int":2147483647})"), "", 0,
         5, 155, "\"NoofDay\"", {{"NoofDay", "999999999"}}, {}},
        {"upkeep bound at the int limit",
         storeFile(R"("Coin_store":{"int":5},"SpineResetData":{"int":2147483647},"1000":{"string":"a"},)"
               R"("2000000000":{"string":"b"},"999":{"string":"below"},"01000":{"string":"padded"})"),
         "", 0, 5, 155, "", {{"SpineResetData", "1000"}, {flag + "a", "false"}, {flag + "b", "false"}, {flag, "false"}},
         {flag + "below", flag + "padded"}},
        {"upkeep bound as text", storeFile(R"("Coin_store":{"int":5},"SpineResetData":{"string":"1e9"})"), "", 0, 5, 155,
         "", {{"SpineResetData", "1000"}}, {}},
        {"every number of the bound held", storeFile(R"("SpineResetData":{"int":1002},)" + numberedKeys(1000, 3)), "", 0,
         0, 150, "", {{flag + "n1000", "false"}, {flag + "n1002", "false"}}, {flag}},
        {"4000 numbered keys", storeFile(R"("SpineResetData":{"int":4999},)" + numberedKeys(1000, 4000)), "", 0, 0, 150,
         "", {{flag + "n1000", "false"}, {flag + "n4999", "false"}, {"SpineResetData", "1000"}}, {flag}},
        {"a key that cannot be read",
         storeFile(R"("Coin_store":{"int":185},"x":{"int":1.5},"Scale_Ratio":{"float":1e300},"y":[1])"),
         storeFile(R"("Coin_store":{"int":85})"), 0, 185, 335, "key \"x\"", {{"Coin_store", "335"}}, {"x", "y"}},
        {"a file that cannot be read now", storeFile(R"("Coin_store":{"int":185})"), storeFile(R"("Coin_store":{"int":85})"),
         EACCES, 85, 235, "cannot be read (Permission denied)", {{"Coin_store", "235"}}, {}, Fate::LeftAlone},
        {"an I/O error that passes", storeFile(R"("Coin_store":{"int":185})"), "", EIO, 185, 335, "",
         {{"Coin_store", "335"}}, {}, Fate::Played, Place::File, 1},
        {"an I/O error that stays, no backup", storeFile(R"("Coin_store":{"int":185})"), "", EIO, 0, 10,
         "Input/output error, read twice", {{"Coin_store", "10"}}, {}, Fate::SetAside},
        {"a socket in place of the file", "", "", 0, 0, 10, "No such device or address", {{"Coin_store", "10"}}, {},
         Fate::SetAside, Place::Socket},
        {"a symlink loop in place of the file", "", storeFile(R"("Coin_store":{"int":85})"), 0, 85, 235,
         "Too many levels of symbolic links", {{"Coin_store", "235"}}, {}, Fate::SetAside, Place::SymlinkLoop},
        {"one value nested too deep to parse", storeFile(R"("Coin_store":{"int":185},"deep":)" + nestedObjects(5000)),
         storeFile(R"("Coin_store":{"int":85})"), 0, 185, 335, "key \"deep\" holds a value nested", {{"Coin_store", "335"}},
         {"deep"}},
        {"values nested too deep under keys and in arrays",
         storeFile(R"("a":)" + nestedObjects(3000) + R"(,"Coin_store":{"int":185},"note":{"string":"\"}]{"},)" +
                   R"("b\u00e9":[)" + nestedArrays(2500) + "]"),
         "", 0, 185, 335, "key \"b\u00e9\" holds a value nested", {{"Coin_store", "335"}, {"note", "\"}]{"}},
         {"a", "b\u00e9"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        const std::string file = dataDir() + "/store.json";
        putInPlace(r.place, file, r.file);
        if (!r.backup.empty()) std::ofstream(file + ".bak", std::ios::binary) << r.backup;
        store().setOpenForReading(nullptr);
        int failuresLeft = r.failingOpens;
        if (r.readError) {
            store().setOpenForReading([&](const std::string& f) {
                if (f == file && failuresLeft-- > 0) {
                    errno = r.readError;
                    return -1;
                }
                return ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            });
        }

        const std::uint64_t writesBefore = store().writeCount();
        launch(kRewardDay);
        EXPECT_LE(store().writeCount() - writesBefore, 5u) << "the launch writes the store a few times, not once per key";
        EXPECT_EQ(Coin_earned, r.coins);
        EXPECT_EQ(store().getInt("Coin_store"), r.coins);
        passSplash();
        stagekit::MenuItem* today = todaysButton();
        ASSERT_NE(today, nullptr);
        tap(today);
        wait(1.5);
        EXPECT_EQ(Coin_earned, r.coinsAfterClaim);
        if (*r.logPart) {
            EXPECT_TRUE(logged(r.logPart)) << r.logPart;
        }
        for (const auto& [key, text] : r.keys) {
            EXPECT_TRUE(store().has(key)) << key;
            EXPECT_EQ(store().getString(key), text) << key;
        }
        for (const std::string& key : r.absent) EXPECT_FALSE(store().has(key)) << key;
        if (r.fate == Fate::LeftAlone) {
            EXPECT_EQ(readFile(file), r.file) << "a file that could not be read is left as it was";
        }
        if (r.fate != Fate::Played) {
            EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(file + ".corrupt-1")),
                      r.fate == Fate::SetAside);
        }
        if (r.fate != Fate::LeftAlone) {
            // The claim is on disk: the next launch finds it.
            stagekit::Store again;
            std::string why;
            ASSERT_TRUE(again.openReadOnly(file, why)) << why;
            EXPECT_EQ(again.getInt("Coin_store"), r.coinsAfterClaim);
        }
    }
}
