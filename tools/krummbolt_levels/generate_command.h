// SPDX-License-Identifier: Zlib
// krummbolt-levels' options that make levels rather than check them: --generate and
// --daily (level_generator.h).
#ifndef KRUMMBOLT_GENERATE_COMMAND_H
#define KRUMMBOLT_GENERATE_COMMAND_H

#include <cstdio>
#include <string>
#include <vector>

// Whether the command line asks for a level to be made (--generate or --daily).
bool AsksToGenerate(const std::vector<std::string>& args);

// Makes the level, or the table of --count levels; the exit code: 0 done, 1 when no
// level was found or the file could not be written, 2 for a wrong command line.
int RunGenerateCommand(const std::vector<std::string>& args);

// The usage lines of these options.
void PrintGenerateUsage(std::FILE* out);

#endif
