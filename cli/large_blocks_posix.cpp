// Blocks of 8 MiB and more are mapped on their own, with transparent huge
// pages asked for: a text of hundreds of megabytes would otherwise take a
// page fault for every 4 KiB, which on some machines costs more than the
// work done on the text. A freed mapping is kept for the next large block
// that fits it, since fresh pages must be cleared (and on a virtual machine
// often fetched from the host) again. Smaller blocks come from malloc.

#include <malloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZARBEL_OWN_ALLOCATION 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define ZARBEL_OWN_ALLOCATION 0
#endif
#endif
#ifndef ZARBEL_OWN_ALLOCATION
#define ZARBEL_OWN_ALLOCATION 1
#endif

#if ZARBEL_OWN_ALLOCATION

namespace {

constexpr std::size_t kLargeBlock = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Before each block: how it was made. 16 bytes keep malloc's alignment.
struct alignas(16) Header {
    std::size_t mapped;  // length of the mapping, 0 for a malloc block
    void* base;          // what to give back
};

struct Mapping {
    void* base = nullptr;
    std::size_t length = 0;
};

// Freed mappings kept for reuse; a handful is all a command needs.
std::mutex g_cacheLock;
Mapping g_cache[4];

// A kept mapping of at least length bytes and not more than four times
// that, so a small block does not hold on to a huge one.
Mapping TakeCached(std::size_t length) noexcept {
    std::lock_guard<std::mutex> hold(g_cacheLock);
    Mapping* best = nullptr;
    for (Mapping& kept : g_cache)
        if (kept.base != nullptr && kept.length >= length && kept.length / 4 <= length &&
            (best == nullptr || kept.length < best->length))
            best = &kept;
    if (best == nullptr) return {};
    const Mapping found = *best;
    *best = {};
    return found;
}

// Larger mappings go back at once: a text held in blocks and joined frees
// each block as the joined text grows, and keeping them would hold the text
// twice.
constexpr std::size_t kLargestKept = std::size_t{32} << 20;

void Keep(Mapping mapping) noexcept {
    if (mapping.length <= kLargestKept) {
        std::lock_guard<std::mutex> hold(g_cacheLock);
        for (Mapping& kept : g_cache) {
            if (kept.base == nullptr) {
                kept = mapping;
                return;
            }
        }
    }
    munmap(mapping.base, mapping.length);
}

void* Allocate(std::size_t size) noexcept {
    if (size > SIZE_MAX - sizeof(Header) - 2 * kHugePage) return nullptr;
    const std::size_t total = size + sizeof(Header);
    if (size < kLargeBlock) {
        void* base = std::malloc(total);
        if (base == nullptr) return nullptr;
        auto* header = static_cast<Header*>(base);
        header->mapped = 0;
        header->base = base;
        return header + 1;
    }
    // Mapped one huge page more than needed, so the block can start on a
    // huge-page boundary.
    const std::size_t needed = (total + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
    Mapping mapping = TakeCached(needed);
    if (mapping.base == nullptr) {
        void* base = mmap(nullptr, needed, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) return nullptr;
        mapping = {base, needed};
    }
    const auto address = reinterpret_cast<std::uintptr_t>(mapping.base);
    auto* start = reinterpret_cast<char*>((address + kHugePage - 1) / kHugePage * kHugePage);
    madvise(start, mapping.length - kHugePage, MADV_HUGEPAGE);
    auto* header = reinterpret_cast<Header*>(start);
    header->mapped = mapping.length;
    header->base = mapping.base;
    return header + 1;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    const Header* header = static_cast<Header*>(block) - 1;
    if (header->mapped != 0) {
        Keep({header->base, header->mapped});
    } else {
        std::free(header->base);
    }
}

// Blocks below that size stay in the heap when freed, so that the next ones
// reuse pages already faulted in rather than mapping fresh ones.
const bool g_heapTuned = [] {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargeBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kLargeBlock));
    return true;
}();

void* AllocateOrThrow(std::size_t size) {
    for (;;) {
        if (void* block = Allocate(size)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

#endif
