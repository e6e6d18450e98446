/*
 * Gives each store test its own temporary folder and gathers the log lines written while it runs.
 * SetUp creates the folder, names a store path inside it and hooks the log; TearDown unhooks the
 * log and then deletes the folder with its contents.
 */
#pragma once
#include "engine/base/Log.h"
#include "engine/store/Store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder per test and the log lines written meanwhile.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "stagekit-store-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so dir can only be taken from tmpl afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = (dir / "store.json").string();
        stagekit::setLogEcho(false);
        stagekit::setLogObserver([this](const std::string& tag, const std::string& line) {
            logs.push_back("[" + tag + "] " + line);
        });
    }
    void TearDown() override {
        stagekit::setLogObserver(nullptr);
        stagekit::setLogEcho(true);
        std::filesystem::remove_all(dir);
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before the caller goes on.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Matches any substring of "[tag] line", so a test can look for the tag as well as the text.
    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path dir;
    std::string file;
    std::vector<std::string> logs;
};
