// Declarations shared between the engine's own source files; not installed.
#ifndef VELTRIX_INTERNAL_H
#define VELTRIX_INTERNAL_H

#include <veltrix/veltrix.h>

#include <optional>

// Renderer chooser (chooser.cpp)

// Opens the chooser's small software window on `engine` and waits until the user
// presses O (OpenGL) or S (Software) or closes it (Software). Leaves the engine
// reset, with SDL still started. Nothing when the chooser's window cannot be opened.
std::optional<Renderer> RunRendererChooser(Engine& engine);

#endif
