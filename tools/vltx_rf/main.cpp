// vltx-rf: packs files into RF archives, lists them and takes members out again,
// through the engine's own SaveToRF, ListRF and LoadFromRF.
#include <veltrix/veltrix.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kHelp =
    "Usage:\n"
    "  vltx-rf add [--new] ARCHIVE FILE...    store each FILE in ARCHIVE, appending\n"
    "                                         (--new: start the archive afresh)\n"
    "  vltx-rf list ARCHIVE                   print each member's size in bytes and name\n"
    "  vltx-rf extract ARCHIVE MEMBER [OUT]   write a member's bytes to OUT (default: the\n"
    "                                         member's file name, here; \"-\": standard output)\n"
    "  vltx-rf help                           print this text\n"
    "\n"
    "A member is named by the path of its file exactly as given to add: store\n"
    "gfx/a.png from the folder the program runs in and load it as \"gfx/a.png\".\n"
    "Names are compared byte for byte; when two members share a name the first is read.\n"
    "\n"
    "Format: an RF archive is a run of entries, each \"%VLTX%\" NAME \"%VLTX%\" CONTENT,\n"
    "with no header, index or lengths: a member ends where the next entry header begins.\n"
    "Limit: content that contains a whole entry header would be read as the start of\n"
    "another entry. Such a header is \"%VLTX%\", 1 to 4095 bytes without NUL, then\n"
    "\"%VLTX%\"; the second magic may be the next entry's own, so a member that holds\n"
    "\"%VLTX%\" followed by text up to its end is cut short once another member follows.\n"
    "The magics around a member count too: a member whose bytes are exactly a later\n"
    "member's name hides that member from the reader, which takes the first place its\n"
    "header appears.\n"
    "Images hold NUL bytes everywhere and are safe in practice.\n"
    "\n"
    "Exit status: 0 done, 1 a file, archive or member is missing or cannot be written,\n"
    "2 wrong usage.\n";

enum Exit { kDone = 0, kFailed = 1, kUsage = 2 };

// The tool's own output. Standard output itself is where the engine's archive
// functions write their log (a line per byte scanned), so it goes to /dev/null.
std::FILE* out = stdout;

void SilenceEngineLog()
{
    int own = dup(STDOUT_FILENO);
    std::FILE* kept = own >= 0 ? fdopen(own, "w") : nullptr;
    if (kept && std::freopen("/dev/null", "w", stdout)) out = kept;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "vltx-rf: %s\n", message.c_str());
    return kFailed;
}

int Usage(const std::string& message)
{
    std::fprintf(stderr, "vltx-rf: %s\n\n%s", message.c_str(), kHelp);
    return kUsage;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Why a file cannot be stored, when the cause is one the tool can see itself.
std::string WhyNotStored(const std::string& file, const std::string& archive)
{
    std::error_code error;
    if (!fs::exists(file, error)) return file + ": no such file";
    if (!fs::is_regular_file(file, error)) return file + ": not a regular file";
    if (SameFile(file, archive)) return file + ": is the archive itself";
    return "could not store " + file + " in " + archive +
           ": its name holds the magic (\"%VLTX%\", or begins with \"VLTX%\" or ends with"
           " \"%VLTX\"), it is over 2 GiB, or writing failed; the archive is as it was";
}

// The archive's entries; an archive that does not exist yet has none.
bool Entries(const std::string& archive, std::vector<RFEntry>& entries)
{
    std::error_code error;
    if (!fs::exists(archive, error)) {
        entries.clear();
        return true;
    }
    return ListRF(archive, entries);
}

// The first entry called name, or null.
const RFEntry* Find(const std::vector<RFEntry>& entries, const std::string& name)
{
    for (const RFEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

int Add(std::vector<std::string> args)
{
    bool fresh = false;
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        if (arg == "--new")
            fresh = true;
        else
            rest.push_back(arg);
    }
    if (rest.size() < 2) return Usage("add needs an archive and at least one file");
    const std::string& archive = rest[0];

    // An existing file that is no archive is most likely a picture named by mistake.
    std::vector<RFEntry> entries;
    if (!Entries(archive, entries))
        return Fail(archive + ": exists and is not an RF archive; not touching it");

    for (size_t i = 1; i < rest.size(); ++i) {
        const std::string& file = rest[i];
        bool create = fresh && i == 1;
        if (!create && Find(entries, file)) {
            std::fprintf(stderr, "vltx-rf: warning: %s already holds %s; the first one is read\n",
                         archive.c_str(), file.c_str());
        }
        if (!SaveToRF(file, archive, create)) {
            if (i > 1) std::fprintf(stderr, "vltx-rf: the files before %s were stored\n", file.c_str());
            return Fail(WhyNotStored(file, archive));
        }
        if (create) entries.clear();
        entries.push_back({file, 0});
    }
    return kDone;
}

int List(const std::vector<std::string>& args)
{
    if (args.size() != 1) return Usage("list needs exactly one archive");
    std::error_code error;
    if (!fs::exists(args[0], error)) return Fail(args[0] + ": no such file");
    std::vector<RFEntry> entries;
    if (!ListRF(args[0], entries)) return Fail(args[0] + ": not an RF archive, or unreadable");
    for (const RFEntry& entry : entries) std::fprintf(out, "%12lld  %s\n", entry.size, entry.name.c_str());
    return std::fflush(out) == 0 ? kDone : Fail("could not write the list");
}

// Writes bytes to path, or to the tool's output for "-". A file that could not be
// written whole is removed.
bool WriteOut(const std::string& path, const char* bytes, size_t count)
{
    if (path == "-") return std::fwrite(bytes, 1, count, out) == count && std::fflush(out) == 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(bytes, 1, count, file) == count;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

int Extract(const std::vector<std::string>& args)
{
    if (args.size() < 2 || args.size() > 3) return Usage("extract needs an archive, a member and maybe OUT");
    const std::string& archive = args[0];
    const std::string& member = args[1];
    std::string target = args.size() == 3 ? args[2] : fs::path(member).filename().string();
    if (target.empty() || target == "." || target == "..")
        return Usage("the member's name has no file name: give OUT");

    std::error_code error;
    if (!fs::exists(archive, error)) return Fail(archive + ": no such file");
    std::vector<RFEntry> entries;
    if (!ListRF(archive, entries)) return Fail(archive + ": not an RF archive, or unreadable");
    const RFEntry* entry = Find(entries, member);
    if (!entry) return Fail(archive + " holds no member " + member);
    if (SameFile(target, archive)) return Fail(target + ": is the archive itself; not overwriting it");

    int count = 0;
    char* bytes = LoadFromRF(member, archive, count);  // null for an empty member
    if (count != entry->size) {
        std::fprintf(stderr,
                     "vltx-rf: warning: the reader finds %s's header earlier in %s than its entry "
                     "(the format's limit, see help); writing the %d bytes it reads there\n",
                     member.c_str(), archive.c_str(), count);
    }
    bool ok = WriteOut(target, bytes ? bytes : "", static_cast<size_t>(count));
    delete[] bytes;
    return ok ? kDone : Fail(target + ": could not be written");
}

}  // namespace

int main(int argc, char** argv)
{
    SilenceEngineLog();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "add") return Add(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kHelp, out);
        return kDone;
    }
    return Usage("unknown command: " + command);
}
