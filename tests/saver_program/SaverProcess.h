#pragma once

// The built launcher run as a user's desktop would run it, in a world of its own: a temporary
// install folder with a stand-in viewer that records how it was started, a temporary settings
// folder (XDG_CONFIG_HOME) and runtime folder (XDG_RUNTIME_DIR).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

class SaverWorld {
public:
    // `display` empty: Qt's offscreen platform; otherwise that X display.
    explicit SaverWorld(const std::string& name, const std::string& display = "");
    ~SaverWorld();

    // The install folder with the stand-in viewer and these maps. The stand-in appends a line
    // "start" to its record, then its folder and each argument in brackets; it stays until the
    // file "release" appears in the install folder when `lingers` is set.
    void makeInstallFolder(const std::vector<std::string>& maps, bool lingers = false);
    // The settings file as the viewer and an earlier configuration left it (values as written
    // in the file; none written when empty).
    void writeSettings(const std::string& path, const std::string& map);
    std::string settingsFile() const;

    pid_t start(const std::vector<std::string>& arguments);
    // Waits for the process; its exit code, or -1 when it did not end in time (it is killed).
    int wait(pid_t pid, int seconds);
    int run(const std::vector<std::string>& arguments, int seconds = 20) { return wait(start(arguments), seconds); }

    std::string record() const;       // what the stand-in viewer wrote, empty when it never ran
    bool waitForRecord(int seconds) const; // until the stand-in has started
    void release() const;

    std::filesystem::path root;
    std::filesystem::path install;

private:
    std::string display_;
};

std::string readFile(const std::filesystem::path& path);
