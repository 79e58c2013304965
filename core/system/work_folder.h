#pragma once
// The working folder's files as the core reaches them: a name from the
// listing is found again as the very entry it came from, and files are
// opened for reading, appended to under a lock, and replaced in one step.

#include <string>
#include <string_view>

#include "core/system/files.h"

namespace zarbel::system {

// A name as the file system holds it.
#ifdef _WIN32
using NativeName = std::wstring;
#else
using NativeName = std::string;
#endif

// A folder whose files are opened by name.
class Folder {
public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool IsOpen() const;

#ifdef _WIN32
    // Put before a name: empty for the current directory.
    std::wstring prefix;
    bool open = false;
#else
    int fd = -1;
#endif
};

// Holds the current directory open as the working folder captured under
// name, for the rest of the run or until the next capture: that name then
// stands for this very folder, also after it was renamed and another folder
// took its old name. On Windows the system itself holds the current
// directory so that it cannot be renamed while the program runs.
void HoldWorkFolder(std::string_view name);

// The working folder. The name of the folder held (above) opens that folder.
// When it names the process's current directory (or is "."), it is reached
// as that directory and not by its name, which may have no exact code page
// 932 form; another folder is found part by part.
Folder OpenWorkFolder(std::string_view workFolder);

enum class NameLookup { Found, Missing, Ambiguous };

struct ResolvedName {
    NameLookup lookup = NameLookup::Missing;
    // Found: the entry's own name. Missing: the one spelling the name may be
    // created under, or empty when it has several and none can be chosen.
    NativeName native;
};

// The one entry of the folder whose code page 932 form is name. Several
// entries can share one form (U+301C and U+FF5E both give 0x81 0x60): then
// none of them is taken. A name holding a separator is never found.
ResolvedName ResolveName(const Folder& folder, std::string_view name);

// Opens a found entry for reading, never waiting: a regular file or a link
// to one. Pipes, sockets, devices and folders are not opened.
File OpenForReading(const Folder& folder, const ResolvedName& name);

enum class OpenOutcome { Opened, NotOpened, Busy };

// How long a writer waits for another of this program's writers to finish
// with the same data file before it gives up.
inline constexpr int LockWaitMilliseconds = 5000;

// A regular file opened for appending and held under an exclusive lock that
// this program's writers take, until it is closed.
struct LockedAppend {
    OpenOutcome outcome = OpenOutcome::NotOpened;
    File file;
    bool created = false;  // made empty by this open
    // Where it was made: beside the target of a link, for one without it.
    Folder createdIn;
    NativeName createdName;
};

// Opens a found entry, or creates a missing one (and the missing target of a
// link) when create is set. Waits for the lock for LockWaitMilliseconds at
// most (Busy), and opens again when the name was given to another file while
// it waited, so that the file locked is the one the name stands for.
LockedAppend OpenForAppendingLocked(const Folder& folder, const ResolvedName& name, bool create);

// Removes the file that OpenForAppendingLocked created, while it is still
// the one at that place and empty; closes it.
void RemoveCreated(LockedAppend& opened);

enum class ReplaceOutcome { Replaced, NotWritten, Busy };

// Gives a file the bytes as its whole content in one step, under the same
// lock as the appends: written beside it, flushed to the disk and put in its
// place, with its permissions. A link keeps pointing to its target, which is
// replaced. On any failure the file stays as it was.
ReplaceOutcome ReplaceContent(const Folder& folder, const ResolvedName& name, std::string_view bytes);

}  // namespace zarbel::system
