#pragma once
// The headless player run as QA runs it: a script file in, dumps and errors out.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// What runs the program where it is built for another CPU (the emulator); empty otherwise.
#ifndef TALLYDOO_RUNNER
#define TALLYDOO_RUNNER ""
#endif

namespace cli {

namespace fs = std::filesystem;
using stagekit::Value;

struct Outcome {
    int status = -1;
    std::vector<Value> dumps;
    std::string out, err;
};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tallydoo-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    Outcome play(const std::string& script, const std::string& args = "", const std::string& env = "") {
        {
            std::ofstream(dir_ / "script.txt") << script;
        }
        // The game and the report speak the locale's language: with none given
        // here they speak English, whatever the terminal running the tests.
        const std::string cmd = "cd '" + dir_.string() + "' && env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE " + env +
                                " " TALLYDOO_RUNNER " '" TALLYDOO_BINARY "' " + args + " > out.txt 2> err.txt";
        Outcome r;
        const int rc = std::system(cmd.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = slurp(dir_ / "out.txt");
        r.err = slurp(dir_ / "err.txt");
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty() || line[0] != '{') continue;  // --help and other text
            std::string why;
            auto v = Value::fromJson(line, &why);
            EXPECT_TRUE(v.has_value()) << "dump line is not JSON: " << why << "\n" << line;
            if (v) r.dumps.push_back(*v);
        }
        return r;
    }
    Outcome headless(const std::string& script, const std::string& extra = "") {
        return play(script, "--headless --data data --script script.txt " + extra);
    }

    fs::path dir_;
};

} // namespace cli
