// SPDX-License-Identifier: Zlib
// vltx-rf: packs files into RF archives, lists them and takes members out again,
// through the engine's own SaveToRF, ListRF and LoadFromRF. A file of the user's is
// never lost: whatever the tool writes, an append included, goes to a temporary file
// beside its target and takes the target's place in one rename once whole
// (common/file_writes.h), so a failure, a signal or a kill leaves the target as it was;
// a signal that ends the tool takes the temporary file away too. A write past a
// file-size limit fails like any other.
#include <veltrix/veltrix.h>

#include "file_writes.h"

#include <limits.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kHelp =
    "Usage:\n"
    "  vltx-rf add [--new] ARCHIVE FILE...    store each FILE in ARCHIVE, appending\n"
    "                                         (--new: start the archive afresh)\n"
    "  vltx-rf list ARCHIVE                   print each member's size in bytes and name\n"
    "                                         (control characters in names as \\n, \\t,\n"
    "                                         \\x1b ..., a backslash as \\\\)\n"
    "  vltx-rf extract [--force] ARCHIVE MEMBER [OUT]\n"
    "                                         write a member's bytes to OUT (default: the\n"
    "                                         member's file name, here; \"-\": standard output);\n"
    "                                         an existing OUT is replaced only with --force\n"
    "  vltx-rf help                           print this text\n"
    "Options may stand anywhere; \"--\" ends them, for file names that begin with \"-\".\n"
    "\n"
    "A member is named by the path of its file exactly as given to add: store\n"
    "gfx/a.png from the folder the program runs in and load it as \"gfx/a.png\".\n"
    "Names are compared byte for byte; when two members share a name the first is read.\n"
    "\n"
    "One add is all or nothing: every FILE is checked first, and the archive, the old\n"
    "entries and the new ones (only the new with --new), is written anew beside the\n"
    "old one and takes its place in one rename when complete, so an add that fails or\n"
    "is interrupted, even killed, leaves the archive exactly as it was. An extracted\n"
    "member is written the same way, so a failed extract leaves OUT as it was; with\n"
    "--force a symbolic link at OUT is replaced itself, not the file it names.\n"
    "\n"
    "Format: an RF archive is a run of entries, each \"%VLTX%\" NAME \"%VLTX%\" CONTENT,\n"
    "with no header, index or lengths: a member ends where the next entry header begins.\n"
    "Limit: content that contains a whole entry header would be read as the start of\n"
    "another entry. Such a header is \"%VLTX%\", 1 to 4095 bytes without NUL, then\n"
    "\"%VLTX%\"; the second magic may be the next entry's own, so a member that holds\n"
    "\"%VLTX%\" followed by text up to its end would be cut short once another member\n"
    "follows, and a member whose bytes are exactly a later member's name would hide\n"
    "that member from the reader. add refuses any file with which the archive would no\n"
    "longer give every member back byte for byte. Images hold NUL bytes everywhere and\n"
    "are safe in practice.\n"
    "With no lengths stored, an archive cut short inside a member's content cannot be\n"
    "told from a whole one. One that ends inside what may be an entry header (\"%VLTX%\"\n"
    "and part of a name) can: list and extract of its last member then fail.\n"
    "\n"
    "Exit status: 0 done, 1 a file, archive or member is missing, unsound or cannot be\n"
    "written, 2 wrong usage.\n";

enum Exit { kDone = 0, kFailed = 1, kUsage = 2 };

// The tool's own output. Standard output itself is where the engine's archive
// functions write their log (a line per byte the reader scans), which is thrown away:
// SaveToRF's reasons come from LastRFError.
std::FILE* out = stdout;

// Points standard output, the engine's log, at /dev/null and keeps the tool's own
// output on what standard output was.
void DiscardEngineLog()
{
    int own = dup(STDOUT_FILENO);
    std::FILE* kept = own >= 0 ? fdopen(own, "w") : nullptr;
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    if (!kept || !nowhere || dup2(fileno(nowhere), STDOUT_FILENO) < 0) return;
    out = kept;
}

// The temporary file a write is filling, which a signal that ends the tool removes.
char pendingTemporary[PATH_MAX];
volatile std::sig_atomic_t temporaryPending = 0;

// Ends the tool by the signal it got, as without a handler, but first removes the
// temporary file of an unfinished write, which would never take its target's place.
extern "C" void RemoveTemporaryAndEnd(int signalNumber)
{
    if (temporaryPending) unlink(pendingTemporary);
    std::signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Has the signals that end a program at a terminal or on shutdown take an unfinished
// write's temporary file with them. (A kill leaves it, hidden, but its target whole.)
void RemoveTemporaryOnSignals()
{
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signalNumber, RemoveTemporaryAndEnd);
}

// Writes target whole, as WriteBesideAndRename does, with its temporary file known to
// the signal handler while it is filled.
WriteStep WriteWhole(const std::string& target, const std::function<bool(const std::string&)>& fill,
                     Placing placing = Placing::Replace)
{
    WriteStep step = WriteBesideAndRename(target, [&](const std::string& temporary) {
        if (temporary.size() < sizeof pendingTemporary) {
            temporary.copy(pendingTemporary, temporary.size());
            pendingTemporary[temporary.size()] = '\0';
            temporaryPending = 1;
        }
        return fill(temporary);
    }, placing);
    temporaryPending = 0;
    return step;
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

// A command's arguments: the options it knows, given anywhere before "--", and the
// operands. ok is false (and problem says why) for an option it does not know.
struct Arguments {
    std::set<std::string> options;
    std::vector<std::string> operands;
    std::string problem;
};

Arguments Parse(const std::vector<std::string>& args, const std::set<std::string>& known)
{
    Arguments parsed;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            parsed.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (known.count(arg)) {
            parsed.options.insert(arg);
        } else if (parsed.problem.empty()) {
            parsed.problem = "unknown option: " + arg + " (\"--\" ends the options)";
        }
    }
    return parsed;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::equivalent(a, b, error);
}

// Why a file cannot be stored in the archive, when the cause is one the tool can
// see before writing anything; empty otherwise.
std::string WhyNotStorable(const std::string& file, const std::string& archive)
{
    std::error_code error;
    if (!fs::exists(file, error)) return file + ": no such file";
    if (!fs::is_regular_file(file, error)) return file + ": not a regular file";
    if (SameFile(file, archive)) return file + ": is the archive itself";
    return "";
}

// Why the archive cannot be read as one, or is unsound; empty when it is sound.
std::string WhyUnsound(const std::string& archive, std::vector<RFEntry>& entries)
{
    std::error_code error;
    if (!fs::exists(archive, error)) return archive + ": no such file";
    if (!fs::is_regular_file(archive, error)) return archive + ": not a regular file";
    if (!ListRF(archive, entries)) return archive + ": not an RF archive, or unreadable";
    if (RFEndsInsideHeader(archive))
        return archive + ": ends inside what may be an entry header; it may have been cut short, and its " +
               "last member " + entries.back().name + " cannot be told apart from one that was";
    return "";
}

// A member's name as it can be printed on one line: control characters written as C
// escapes (\n, \t, \x1b, ...) and a backslash doubled, so no name reads as two lines
// or as another name.
std::string Escaped(const std::string& name)
{
    std::string shown;
    for (unsigned char c : name) {
        if (c == '\\') {
            shown += "\\\\";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            shown += code;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// The first entry called name, or null.
const RFEntry* Find(const std::vector<RFEntry>& entries, const std::string& name)
{
    for (const RFEntry& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Stores the files in the archive one after the other; false at the first that
// SaveToRF refuses, with failure saying why.
bool StoreAll(const std::string& archive, const std::string& shownAs, const std::vector<std::string>& files,
              std::string& failure)
{
    for (const std::string& file : files) {
        if (SaveToRF(file, archive, false)) continue;
        failure = "could not store " + file + " in " + shownAs + ": " + LastRFError();
        return false;
    }
    return true;
}

// Writes the archive anew beside itself, its old entries (kept) first, then the files,
// and puts it in the archive's place in one rename once whole: a failure, a signal or
// a kill on the way leaves the archive as it was.
int WriteArchive(const std::string& archive, const std::vector<std::string>& files, bool keepOld)
{
    std::string failure;
    WriteStep step = WriteWhole(archive, [&](const std::string& temporary) {
        std::error_code error;
        if (keepOld && fs::exists(archive, error) &&
            !fs::copy_file(archive, temporary, fs::copy_options::overwrite_existing, error)) {
            failure = "could not copy " + archive + " to add to it: " + error.message();
            return false;
        }
        return StoreAll(temporary, archive, files, failure);
    });
    if (step == WriteStep::Done) return kDone;
    if (step != WriteStep::Fill) failure = "cannot write the archive: " + std::string(std::strerror(errno));
    return Fail(failure + "; nothing was stored, the archive is as it was");
}

int Add(const std::vector<std::string>& args)
{
    Arguments parsed = Parse(args, {"--new"});
    if (!parsed.problem.empty()) return Usage(parsed.problem);
    if (parsed.operands.size() < 2) return Usage("add needs an archive and at least one file");
    const std::string archive = parsed.operands[0];
    const std::vector<std::string> files(parsed.operands.begin() + 1, parsed.operands.end());

    for (const std::string& file : files) {
        std::string why = WhyNotStorable(file, archive);
        if (!why.empty()) return Fail(why + "; nothing was stored");
    }
    // An existing file that is no archive is most likely a picture named by mistake;
    // behind a cut-off header an appended entry would be lost.
    bool fresh = parsed.options.count("--new") > 0;
    std::vector<RFEntry> entries;
    std::error_code error;
    if (fs::exists(archive, error)) {
        if (!fs::is_regular_file(archive, error) || !ListRF(archive, entries))
            return Fail(archive + ": exists and is not an RF archive; not touching it");
        std::string why = WhyUnsound(archive, entries);
        if (!fresh && !why.empty()) return Fail(why + "; not appending to it");
    }
    if (fresh) entries.clear();
    std::unordered_set<std::string> names;
    for (const RFEntry& entry : entries) names.insert(entry.name);
    for (const std::string& file : files) {
        if (!names.insert(file).second) {
            std::fprintf(stderr, "vltx-rf: warning: %s already holds %s; the first one is read\n",
                         archive.c_str(), Escaped(file).c_str());
        }
    }
    return WriteArchive(archive, files, !fresh);
}

int List(const std::vector<std::string>& args)
{
    Arguments parsed = Parse(args, {});
    if (!parsed.problem.empty()) return Usage(parsed.problem);
    if (parsed.operands.size() != 1) return Usage("list needs exactly one archive");
    std::vector<RFEntry> entries;
    std::string why = WhyUnsound(parsed.operands[0], entries);
    for (const RFEntry& entry : entries) std::fprintf(out, "%12lld  %s\n", entry.size, Escaped(entry.name).c_str());
    if (std::fflush(out) != 0) return Fail("could not write the list");
    return why.empty() ? kDone : Fail(why);
}

// Writes bytes to path, or to the tool's output for "-": with force in the place of
// what is there (a symbolic link itself, not the file it names), else only where
// nothing is.
bool WriteOut(const std::string& path, const char* bytes, size_t count, bool force)
{
    if (path == "-") return std::fwrite(bytes, 1, count, out) == count && std::fflush(out) == 0;
    return WriteWhole(path, [&](const std::string& temporary) {
        std::FILE* file = std::fopen(temporary.c_str(), "wb");
        if (!file) return false;
        bool ok = std::fwrite(bytes, 1, count, file) == count;
        return std::fclose(file) == 0 && ok;
    }, force ? Placing::ReplaceName : Placing::NewOnly) == WriteStep::Done;
}

// Why the member may not be written to target: it is the archive, is neither a
// regular file nor a symbolic link (which is replaced itself), or exists and may not
// be replaced. Empty when it may.
std::string WhyNotWritable(const std::string& target, const std::string& archive, bool force)
{
    if (target == "-") return "";
    if (SameFile(target, archive)) return target + ": is the archive itself; not overwriting it";
    std::error_code error;
    fs::file_status status = fs::symlink_status(target, error);
    if (!fs::exists(status)) return "";
    if (!fs::is_regular_file(status) && !fs::is_symlink(status))
        return target + ": not a regular file; not writing to it";
    if (!force) return target + ": exists; give --force to replace it";
    return "";
}

int Extract(const std::vector<std::string>& args)
{
    Arguments parsed = Parse(args, {"--force"});
    if (!parsed.problem.empty()) return Usage(parsed.problem);
    const std::vector<std::string>& operands = parsed.operands;
    if (operands.size() < 2 || operands.size() > 3) return Usage("extract needs an archive, a member and maybe OUT");
    const std::string& archive = operands[0];
    const std::string& member = operands[1];
    std::string target = operands.size() == 3 ? operands[2] : fs::path(member).filename().string();
    if (target.empty() || target == "." || target == "..")
        return Usage("the member's name has no file name: give OUT");

    std::vector<RFEntry> entries;
    std::string unsound = WhyUnsound(archive, entries);
    if (entries.empty() && !unsound.empty()) return Fail(unsound);
    const RFEntry* entry = Find(entries, member);
    if (!entry) return Fail(archive + " holds no member " + member);
    if (!unsound.empty() && entry == &entries.back()) return Fail(unsound + "; not extracting it");
    const bool force = parsed.options.count("--force") > 0;
    std::string why = WhyNotWritable(target, archive, force);
    if (!why.empty()) return Fail(why);

    int count = 0;
    char* bytes = LoadFromRF(member, archive, count);  // null for an empty member
    if (count != entry->size) {
        std::fprintf(stderr,
                     "vltx-rf: warning: the reader finds %s's header earlier in %s than its entry "
                     "(the format's limit, see help); writing the %d bytes it reads there\n",
                     member.c_str(), archive.c_str(), count);
    }
    bool ok = WriteOut(target, bytes ? bytes : "", static_cast<size_t>(count), force);
    delete[] bytes;
    return ok ? kDone : Fail(target + ": could not be written; it is as it was");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    std::string command = args[0];
    args.erase(args.begin());
    // Past a file-size limit a write then fails, and is cut back, instead of killing
    // the tool half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    RemoveTemporaryOnSignals();
    DiscardEngineLog();
    if (command == "add") return Add(args);
    if (command == "list") return List(args);
    if (command == "extract") return Extract(args);
    if (command == "help" || command == "--help" || command == "-h") {
        std::fputs(kHelp, out);
        return kDone;
    }
    return Usage("unknown command: " + command);
}
