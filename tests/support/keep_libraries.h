// SPDX-License-Identifier: Zlib
// Libraries kept loaded for LeakSanitizer, by the tests and by the programs they run.
#ifndef VELTRIX_TEST_KEEP_LIBRARIES_H
#define VELTRIX_TEST_KEEP_LIBRARIES_H

namespace testing_support {

// Keeps every library loaded now (above all Mesa's driver, loaded with the first
// OpenGL window) loaded until the process ends. SDL_Quit unloads the driver, and
// LeakSanitizer cannot name, and so cannot suppress, what a driver that is gone
// left behind. Call it after opening an OpenGL window that a test closes again.
void KeepLibrariesLoaded();

}  // namespace testing_support

#endif
