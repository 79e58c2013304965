#pragma once
// The operating-system services of the core: the current directory, the
// wildcard listing of a folder, and open files. Paths and names are code
// page 932 bytes; each side converts them at this boundary.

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

}  // namespace zarbel::system
