#pragma once
// The operating-system services of the core: the working folder, its listing,
// and its files opened for reading, appended to under a lock, and replaced.
// Names are code page 932 bytes; each side converts them at this boundary,
// and a name from the listing is found again as the very entry it came from.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarbel::system {

// The separator that stands between a folder and a name.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The path of a file in a folder: folder, one separator, name. No check for
// a separator already at the folder's end.
std::string PathInFolder(std::string_view folder, std::string_view name);

// The current directory as the system reports it; nullopt when it cannot be
// read or has no code page 932 form.
std::optional<std::string> CurrentDirectory();

struct DirectoryEntry {
    std::string name;  // long name, code page 932
    bool directory = false;
    bool hidden = false;
    bool system = false;  // anything but a plain file or a folder counts as one
};

// Searches "folder<sep>pattern" and calls visit for each entry in the order
// the search yields them. Returns false when the search cannot be made.
bool SearchDirectory(std::string_view searchPath,
                     const std::function<void(const DirectoryEntry&)>& visit);

// The names of the regular files (neither folders nor hidden nor system
// files, nor pipes, sockets or devices) in one folder that match each
// pattern, one list per pattern, each in search order; one pass over the
// folder where the system allows. False when the search cannot be made.
bool ListPlainFiles(std::string_view folder, const std::vector<std::string_view>& patterns,
                    std::vector<std::vector<std::string>>& names);

// Where the bytes of one or more appends landed in a file.
struct AppendedBytes {
    std::int64_t first = 0;  // offset of the first byte
    std::int64_t end = 0;    // offset after the last byte
    std::int64_t count = 0;  // bytes that landed
    bool contiguous = true;  // every place known, each right behind the one before

    void Add(std::int64_t landed, std::int64_t bytes) {
        if (landed < 0 || (count > 0 && landed != end)) contiguous = false;
        if (count == 0) first = landed;
        end = landed + bytes;
        count += bytes;
    }
};

// An open file. Closes itself when destroyed; Close reports whether every
// byte reached the file.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const;
    // Bytes read, 0 at the end, -1 on an error.
    std::ptrdiff_t Read(char* buffer, std::size_t size);
    // True when all bytes were written. appended, when given, learns where
    // the bytes that were written landed, all of them or some before a failure.
    [[nodiscard]] bool Write(const char* data, std::size_t size, AppendedBytes* appended = nullptr);
    [[nodiscard]] bool Close();
    // Size of the file now, or -1.
    std::int64_t Size() const;
    [[nodiscard]] bool Truncate(std::int64_t length);
    // True when both are open on one and the same file.
    bool SameFileAs(const File& other) const;

#ifdef _WIN32
    using Handle = void*;
#else
    using Handle = int;
#endif
    explicit File(Handle handle);
    Handle NativeHandle() const { return handle_; }

private:
    Handle handle_{};
    bool open_ = false;
};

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

// The working folder. When it names the process's current directory (or is
// "."), it is reached as that directory and not by its name, which may have
// no exact code page 932 form; another folder is found part by part.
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
