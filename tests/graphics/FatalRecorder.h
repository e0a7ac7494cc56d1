#pragma once

// Records the fatal device errors a test provokes instead of ending the process.

#include "graphics/GraphicsFatal.h"

#include <string>
#include <vector>

inline std::vector<std::string>& fatalMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

struct FatalRecorder {
    FatalRecorder()
    {
        fatalMessages().clear();
        setGraphicsFatalHandler([](const char* m) { fatalMessages().push_back(m); });
    }
    ~FatalRecorder() { setGraphicsFatalHandler(nullptr); }
    const std::vector<std::string>& messages() const { return fatalMessages(); }
};
