// SPDX-License-Identifier: Zlib
// F12 screenshots: the window's picture as presented, read back from the renderer's
// backend and saved as the first free "screenshot-NNNN.png" in the working folder. An
// existing file is never overwritten. Builds without a PNG writer (the browser, which
// takes screenshots of its own) have the feature switched off here.
#include "internal.h"

#ifndef VELTRIX_NO_SCREENSHOTS

#include "png_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>

namespace {

const int kMostScreenshots = 9999;

void SaveAsNewFile(const RgbaImage& image)
{
    for (int n = 1; n <= kMostScreenshots; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot-%04d.png", n);
        std::error_code ignored;
        if (std::filesystem::exists(name, ignored)) continue;
        if (WriteNewPng(name, image)) {
            LogLine("Saving screenshot %s OK\n", name);
            return;
        }
        if (errno == EEXIST) continue;  // made meanwhile by someone else
        LogLine("Error saving screenshot %s: %s!\n", name, std::strerror(errno));
        return;
    }
    LogLine("Error saving screenshot: all %d names are taken!\n", kMostScreenshots);
}

}  // namespace

void AskForScreenshot()
{
    Internals().comforts.screenshotAsked = true;
}

void TakeAskedScreenshot(const RenderBackend& backend)
{
    bool& asked = Internals().comforts.screenshotAsked;
    if (!asked) return;
    asked = false;
    // The picture of a large window takes megabytes: without them the frame goes on
    // unsaved, as the engine's calls never throw.
    try {
        SaveAsNewFile(backend.ReadBack());
    } catch (const std::bad_alloc&) {
        LogLine("Error saving screenshot: out of memory!\n");
    }
}

#else

void AskForScreenshot() {}

void TakeAskedScreenshot(const RenderBackend&) {}

#endif
