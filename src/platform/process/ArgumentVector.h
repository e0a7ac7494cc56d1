#pragma once

// An argument vector as posix_spawn takes it: the words in UTF-8, each passed exactly as given.
// Without words the program's own path stands as the first.

#include "foundation/Text.h"

#include <string>
#include <vector>

class ArgumentVector {
public:
    ArgumentVector(const std::string& programPath, const std::vector<Text>& arguments);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    // Null-terminated; valid while the object lives.
    char* const* argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};
