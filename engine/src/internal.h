// Declarations shared between the engine's own source files; not installed.
#ifndef VELTRIX_INTERNAL_H
#define VELTRIX_INTERNAL_H

#include <veltrix/veltrix.h>

#endif
