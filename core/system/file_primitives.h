#pragma once
// The few calls of the operating system that the working folder's rules
// (work_folder.cpp) are written on: open at a folder, lock, identity, read
// and write at a place, length, flush to the disk, owner, rename and remove.
// Each side implements them with its own calls and nothing more; the order
// of the steps and what happens on a failure is written once, over these.

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/system/files.h"
#include "core/system/work_folder.h"

namespace zarbel::system {

// The last error of the system's calls (errno, GetLastError), and setting it.
int LastSystemError();
void SetSystemError(int error);

// What a failed call's error means to the rules.
bool IsMissing(int error);       // no such file
bool IsTaken(int error);         // the name is taken already
bool IsNotAllowed(int error);    // no right to do it, or a read-only medium

// Which file a handle or a name stands for: equal for one and the same file.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
};
bool IdentityOf(const File& file, FileIdentity& identity);
// The file behind a name, its links followed.
bool IdentityAt(const Folder& folder, const NativeName& name, FileIdentity& identity);
bool ExistsAt(const Folder& folder, const NativeName& name);

// Where the bytes under a name stand once its links are followed: the folder
// and the last name, which may be missing.
struct Place {
    Folder folder;
    NativeName name;
};
std::optional<Place> FollowLinks(const Folder& folder, const NativeName& name);

// An existing regular file, or a link to one, opened for appending: every
// write lands at the end. Never waits on a pipe or a device.
File OpenAppending(const Folder& folder, const NativeName& name);
// A new regular file opened for appending; fails when the name is taken.
File CreateAppending(const Folder& folder, const NativeName& name);
// An existing regular file opened for reading and writing at any place.
File OpenReadWrite(const Folder& folder, const NativeName& name);
// A new hidden file, readable and writable by its owner alone, for bytes
// that are to take another file's place; fails when the name is taken.
File CreatePrivate(const Folder& folder, const NativeName& name);

// One attempt at the exclusive lock that this program's writers share.
enum class LockAttempt { Locked, HeldByAnother, Failed };
LockAttempt TryLockExclusive(const File& file);

// Bytes read at an offset: all of them unless the file ends first; -1 on an error.
std::int64_t ReadAt(const File& file, std::int64_t offset, char* buffer, std::size_t size);
// True when every byte was written at the offset.
bool WriteAt(const File& file, std::int64_t offset, std::string_view bytes);
bool SetLength(File& file, std::int64_t length);
// Until the file's bytes, or a folder's names, are on the disk.
bool SyncFile(const File& file);
bool SyncFolder(const Folder& folder);

// Owner, group and permission bits where the system has them.
struct Ownership {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};
bool OwnershipOf(const File& file, Ownership& ownership);
// Gives a file made by this process the owner, group and permission bits of
// another; false when they cannot all be given (only root gives a file away).
// Where the replace itself carries them over, there is nothing to give.
bool GiveOwnership(const File& file, const Ownership& ownership);

// Puts the file named from in the place of the file named to, in one step.
// The old file may be moved to backup on the way, where the system does that.
bool ReplaceAt(const Folder& folder, const NativeName& from, const NativeName& to, const NativeName& backup);
// Gives a file another name, never taking the place of an existing one.
bool MoveAt(const Folder& folder, const NativeName& from, const NativeName& to);
bool RemoveAt(const Folder& folder, const NativeName& name);
// Removes the file open as file, which stands under name; the file is closed.
bool RemoveOpen(const Folder& folder, const NativeName& name, File& file);

}  // namespace zarbel::system
