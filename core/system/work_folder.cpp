// The rules of this program's writers, written once over the system's
// primitives: the locked append, the taking back of a file an add created,
// and the replace of a file's whole content (beside it and put in its place,
// or in place where that cannot be done and keep the file as it is).

#include "core/system/work_folder.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/system/file_primitives.h"
#include "core/system/stop_request.h"
#include "core/system/test_fault.h"
#include "core/system/test_pause.h"

namespace zarbel::system {

namespace {

// Takes the lock that this program's writers share, waiting a bounded time.
OpenOutcome LockExclusive(const File& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(LockWaitMilliseconds);
    for (;;) {
        switch (TryLockExclusive(file)) {
            case LockAttempt::Locked: return OpenOutcome::Opened;
            case LockAttempt::Failed: return OpenOutcome::NotOpened;
            case LockAttempt::HeldByAnother: break;
        }
        if (StopRequested()) return OpenOutcome::NotOpened;
        if (std::chrono::steady_clock::now() >= deadline) return OpenOutcome::Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool SameFile(const File& a, const File& b) {
    FileIdentity first;
    FileIdentity second;
    return IdentityOf(a, first) && IdentityOf(b, second) && first == second;
}

// True while the name still stands for the open file.
bool IsNamed(const File& file, const Folder& folder, const NativeName& name) {
    FileIdentity held;
    FileIdentity named;
    return IdentityOf(file, held) && IdentityAt(folder, name, named) && held == named;
}

}  // namespace

LockedAppend OpenForAppendingLocked(const Folder& folder, const ResolvedName& name, bool create) {
    LockedAppend opened;
    if (!folder.IsOpen() || name.native.empty() || name.lookup == NameLookup::Ambiguous) return opened;
    // Retried because the file may come and go, or be replaced, meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        opened = LockedAppend();
        File file = OpenAppending(folder, name.native);
        if (!file.IsOpen()) {
            if (!create || !IsMissing(LastSystemError())) return opened;
            // Missing, or a link whose target is: made where the link points.
            auto place = FollowLinks(folder, name.native);
            if (!place) return opened;
            file = CreateAppending(place->folder, place->name);
            if (!file.IsOpen()) {
                if (IsTaken(LastSystemError())) continue;
                return opened;
            }
            opened.created = true;
            opened.createdIn = std::move(place->folder);
            opened.createdName = std::move(place->name);
        }
        opened.outcome = LockExclusive(file);
        if (opened.outcome != OpenOutcome::Opened) {
            // Another writer holds the file, even one this made: it stays.
            opened.created = false;
            return opened;
        }
        // While this waited, a reset may have put a new file in its place.
        if (IsNamed(file, folder, name.native)) {
            opened.file = std::move(file);
            return opened;
        }
    }
    opened = LockedAppend();
    return opened;
}

void RemoveCreated(LockedAppend& opened) {
    if (opened.created && opened.file.IsOpen() && opened.file.Size() == 0 &&
        IsNamed(opened.file, opened.createdIn, opened.createdName))
        static_cast<void>(RemoveOpen(opened.createdIn, opened.createdName, opened.file));
    opened.created = false;
    static_cast<void>(opened.file.Close());
}

namespace {

// A step of the replace, which the tests can make fail with the error the
// system's call would give.
template <typename Call>
bool Step(const char* step, Call call) {
    if (const int error = FaultForTests(step)) {
        SetSystemError(error);
        return false;
    }
    return call();
}

// A write that fails partway has put some of its bytes already.
bool WriteStep(const char* step, const File& file, std::string_view bytes) {
    if (const int error = FaultForTests(step)) {
        static_cast<void>(WriteAt(file, 0, bytes.substr(0, bytes.size() / 2)));
        SetSystemError(error);
        return false;
    }
    return WriteAt(file, 0, bytes);
}

// Windows' errors for a replace that stopped halfway, with the old file
// moved away already (ERROR_UNABLE_TO_MOVE_REPLACEMENT and its second form).
constexpr int kReplacementNotMoved = 1176;
constexpr int kReplacementNotMovedSecond = 1177;

bool ReplaceStep(const Place& place, const NativeName& temp, const NativeName& backup) {
    if (const int error = FaultForTests("replace")) {
        if (error == kReplacementNotMoved || error == kReplacementNotMovedSecond)
            static_cast<void>(MoveAt(place.folder, place.name, backup));
        SetSystemError(error);
        return false;
    }
    return ReplaceAt(place.folder, temp, place.name, backup);
}

NativeName Native(const std::string& ascii) { return NativeName(ascii.begin(), ascii.end()); }

// A new file beside the one to replace, under a hidden name of its own.
File CreateBeside(const Place& place, NativeName& tempName) {
    std::random_device random;
    File temp;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        tempName = Native(".") + place.name + Native(suffix);
        if (!Step("create", [&] {
                temp = CreatePrivate(place.folder, tempName);
                return temp.IsOpen();
            }) &&
            IsTaken(LastSystemError()))
            continue;
        break;
    }
    return temp;
}

// Every byte of a file, or nothing when they cannot be read or held.
std::optional<std::string> ReadWhole(const File& file) {
    const std::int64_t size = file.Size();
    if (size < 0 || static_cast<std::uint64_t>(size) > std::string().max_size()) return std::nullopt;
    try {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        if (ReadAt(file, 0, bytes.data(), bytes.size()) != size) return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// Gives the file back its bytes, all of them and no more. Tried again: a
// failure here comes on top of the one being undone.
void PutBack(File& file, const std::string& before) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (WriteStep("restore", file, before) && SetLength(file, static_cast<std::int64_t>(before.size())) &&
            SyncFile(file))
            return;
    }
}

// The bytes written over the file's start and the rest cut off. All it held
// is read first and put back when a step fails, so that a failure leaves
// every byte as it was.
bool WriteInPlace(File& file, std::string_view bytes) {
    const auto before = ReadWhole(file);
    if (!before) return false;
    if (WriteStep("write", file, bytes) && !StopRequested() &&
        Step("truncate", [&] { return SetLength(file, static_cast<std::int64_t>(bytes.size())); }) &&
        Step("sync", [&] { return SyncFile(file); }))
        return true;
    PutBack(file, *before);
    return false;
}

// For a file whose place a new file cannot take: rewritten through a handle
// that can write at its start, on the very file held.
bool ReplaceInPlace(const Place& place, const File& held, std::string_view bytes) {
    File same = OpenReadWrite(place.folder, place.name);
    const bool done = same.IsOpen() && SameFile(same, held) && WriteInPlace(same, bytes);
    return same.Close() && done;
}

// After a failed replace the name may stand for no file at all: a replace
// that stopped halfway has moved the old file to the backup name. The old
// file is put back; failing that, the new one takes the name. True when the
// new one is in place.
bool EndFailedReplace(const Place& place, const NativeName& temp, const NativeName& backup) {
    if (ExistsAt(place.folder, place.name)) return false;
    if (MoveAt(place.folder, backup, place.name)) return false;
    return MoveAt(place.folder, temp, place.name);
}

}  // namespace

ReplaceOutcome ReplaceContent(const Folder& folder, const ResolvedName& name, std::string_view bytes) {
    // The file now there is locked first, made empty when missing, so that
    // appends wait for the replacement and then find the new file.
    LockedAppend held = OpenForAppendingLocked(folder, name, true);
    if (held.outcome == OpenOutcome::Busy) return ReplaceOutcome::Busy;
    if (held.outcome != OpenOutcome::Opened) return ReplaceOutcome::NotWritten;
    const auto place = FollowLinks(folder, name.native);
    Ownership ownership;
    if (!place || !place->folder.IsOpen() || !OwnershipOf(held.file, ownership)) {
        RemoveCreated(held);
        return ReplaceOutcome::NotWritten;
    }

    // Beside it, with its owner, group and permission bits. A folder that
    // takes no new file, and another user's file (only root gives a file
    // away), are written in place instead, so that the file stays theirs.
    NativeName tempName;
    File temp = CreateBeside(*place, tempName);
    bool inPlace = !temp.IsOpen() && IsNotAllowed(LastSystemError());
    if (temp.IsOpen() && !Step("owner", [&] { return GiveOwnership(temp, ownership); })) {
        inPlace = IsNotAllowed(LastSystemError());
        static_cast<void>(temp.Close());
        static_cast<void>(RemoveAt(place->folder, tempName));
    }
    if (inPlace || !temp.IsOpen()) {
        const bool done = inPlace && ReplaceInPlace(*place, held.file, bytes);
        if (!done) RemoveCreated(held);
        return done ? ReplaceOutcome::Replaced : ReplaceOutcome::NotWritten;
    }

    bool written = WriteStep("write", temp, bytes) && Step("sync", [&] { return SyncFile(temp); });
    written = temp.Close() && written;
    if (written) PauseForTests("content-written");
    const NativeName backup = tempName + Native("~");
    if (!written || StopRequested() || !ReplaceStep(*place, tempName, backup)) {
        const bool replaced = written && EndFailedReplace(*place, tempName, backup);
        if (!replaced) {
            static_cast<void>(RemoveAt(place->folder, tempName));
            RemoveCreated(held);
            return ReplaceOutcome::NotWritten;
        }
    }
    // The new name itself must outlive a crash as well.
    static_cast<void>(SyncFolder(place->folder));
    return ReplaceOutcome::Replaced;
}

}  // namespace zarbel::system
