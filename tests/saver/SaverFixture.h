#pragma once

// The launcher over the fakes: an install folder on disk with a stand-in viewer file and map
// files, the settings store in memory, dialogs, preview and processes recorded.

#include "platform/FakePlatform.h"
#include "platform/dialog/FakeDialogHost.h"
#include "platform/preview/FakePreviewHost.h"
#include "platform/process/FakeProcessControl.h"
#include "saver/SaverServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class SaverTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An install folder with the viewer's file, a Maps folder and these map files.
    void makeInstallFolder(const std::vector<std::string>& maps);
    // The stored values, as the viewer and an earlier configuration left them.
    void store(const char* name, const std::string& value);
    std::string stored(const char* name) { return fake.registryValues[name].c_str(); }
    int run(const std::vector<Text>& arguments);
    // Message boxes of the platform, as "title|text|icon".
    std::vector<std::string> boxes() const;

    std::filesystem::path root;
    std::string install;
    FakePlatform fake;
    FakeDialogHost dialogs;
    FakePreviewHost preview;
    FakeProcessControl processes;
    SaverServices services{fake, dialogs, preview, processes};
};
