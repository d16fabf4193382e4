// Puts a stand-in plug-in where a test's program loads it from.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/links/plugins/StandIn.h"

// Copies the stand-in library standIn ("standin_scoreboard") into folder as
// file, the name the program loads, and opens it by that path, so that the
// test and the program's loader share one copy of its script. The handle
// goes into held (the test closes it); the script, or null when the library
// did not open.
inline StandInScript* InstallStandIn(const std::filesystem::path& folder, const std::string& standIn,
                                     const char* file, std::vector<void*>& held) {
    const std::filesystem::path target = folder / file;
    std::filesystem::copy_file(std::filesystem::path(TARSION_STANDIN_DIR) / (standIn + ".so"), target,
                               std::filesystem::copy_options::overwrite_existing);
    void* h = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(h, nullptr) << dlerror();
    if (!h) return nullptr;
    held.push_back(h);
    auto get = reinterpret_cast<StandInGetScriptFunc>(dlsym(h, "StandInGetScript"));
    return get ? get() : nullptr;
}
