// Runs an external tool from an argument vector (no shell) and waits for it.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Returns true when the program ran and exited with status 0; its output goes to
// /dev/null, and on failure `error` holds the command and what went wrong.
bool runTool(const std::vector<std::string>& argv, std::string& error);

// The full path of `program` on PATH, or "" when it is not installed.
std::string findTool(const std::string& program);

}  // namespace assetgen
