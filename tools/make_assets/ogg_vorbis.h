// SPDX-License-Identifier: Zlib
// Ogg Vorbis files from 16-bit mono samples, through Debian's libvorbis: the format
// SDL_mixer streams and every current browser plays. The stream's serial number and
// the encoder's settings are fixed, so the same samples give the same bytes at every
// build.
#ifndef KRUMMBOLT_TOOLS_OGG_VORBIS_H
#define KRUMMBOLT_TOOLS_OGG_VORBIS_H

#include <cstdint>
#include <string>
#include <vector>

// The samples, at rate per second, as the bytes of an Ogg Vorbis file averaging
// bitrate bits a second, whose TITLE comment is title; empty when the encoder has no
// setting for that rate and bitrate (at least 16,000 at 22,050 Hz, 32,000 at 44,100).
std::string OggVorbisBytes(const std::vector<std::int16_t>& samples, int rate, long bitrate,
                           const std::string& title);

#endif
