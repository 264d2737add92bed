// SPDX-License-Identifier: Zlib
// Image loading: files, and members of RF archives, made into textures for the
// renderer in use by its backend (SDL_image in software, the platform's decoder in
// OpenGL).
#include "internal.h"

#include <memory>
#include <new>

namespace {

// Log contract: a line per image, the name included, is how a program's log
// says which picture is missing; tests read it.
void LogResult(bool loaded, const std::string& file)
{
    if (loaded)
        LogLine("Opening texture: %s OK\n", file.c_str());
    else
        LogLine("Error opening texture: %s!\n", file.c_str());
}

// Loads texture's image from the member texture->file of the RF archive
// texture->archive. A member that was delivered but is refused or does not decode gets
// no line of its own: the archive reader has logged what it found.
void LoadArchiveMember(Texture* texture)
{
    // Log contract: the archive loader's Polish lines, in code page 1250, are the
    // ones old programs' logs have always had; tests read them byte for byte.
    LogLine("Wczytuje z RF!\n");
    int count = 0;
    std::unique_ptr<char[]> bytes(LoadFromRF(texture->file, texture->archive, count));
    if (!bytes) {
        // The reader gives no buffer for a missing archive or member or an empty
        // member; printf is never handed the null pointer itself.
        LogLine("Error! SIZE: %d\nDATA: %s\n", count, "(null)");
        return;
    }
    if (PictureAllowed(bytes.get(), static_cast<size_t>(count))) Backend().LoadBytes(texture, bytes.get(), count);
}

// Loads texture's image for the renderer in use, from texture->file or, with
// texture->archive set, from that archive's member.
void Load(Texture* texture)
{
    if (!engineP) return;  // the first Engine::Init loads it through Texture::Reload
    if (!Backend().Renders()) return;
    if (!texture->archive.empty()) {
        LoadArchiveMember(texture);
        return;
    }
    const std::string& file = texture->file;
    LogResult(IsRegularFile(file) && PictureFileAllowed(file) && Backend().LoadFile(texture), file);
}

}  // namespace

// Null only without the memory for the texture itself (NewLoadedResource).
Texture* LoadIMG(std::string file, std::string archive)
{
    return NewLoadedResource<Texture>(file, archive, [](Texture& texture) { Load(&texture); },
                                      [&] { LogResult(false, file); });
}
