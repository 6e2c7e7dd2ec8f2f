// SPDX-License-Identifier: MIT
// A vec8 allocator for the tests: it records every block it hands out with its
// size, and checks that each reallocation and release names a block it handed
// out, with the size that block has. It forwards to malloc, calloc, realloc
// and free, so the blocks are the C library's and any allocation shim linked
// into a test binary sees (and counts) every request.
//
// Options make it refuse every request above a cap, leave out allocate_zeroed
// or reallocate (so that the library's fallbacks run), and fill every byte it
// does not have to zero with a pattern, so that a byte the library forgot to
// clear shows.
#ifndef VEC8_TESTS_CHECKING_ALLOCATOR_HPP
#define VEC8_TESTS_CHECKING_ALLOCATOR_HPP

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <vec8/vec8.h>

namespace vec8::test_support {

class CheckingAllocator {
public:
    struct Options {
        std::size_t cap = SIZE_MAX;  // requests above it fail
        bool allocate_zeroed = true; // false: the hook has no allocate_zeroed
        bool reallocate = true;      // false: the hook has no reallocate
        bool strict = true;          // a block it did not hand out is an error
        int fill = 0xA5;             // the bytes of a block that need no value
    };

    CheckingAllocator() : CheckingAllocator(Options{}) {}
    explicit CheckingAllocator(Options options) : options_(options) {}
    CheckingAllocator(const CheckingAllocator&) = delete;
    CheckingAllocator& operator=(const CheckingAllocator&) = delete;

    // The hook that calls this allocator, to pass to vec8_set_allocator.
    vec8_allocator hook() {
        return vec8_allocator{allocate, options_.allocate_zeroed ? allocate_zeroed : nullptr,
                              options_.reallocate ? reallocate : nullptr, release, this};
    }
    void install() {
        const vec8_allocator h = hook();
        vec8_set_allocator(&h);
    }

    void set_cap(std::size_t cap) { options_.cap = cap; }
    // Which calls the next hook() offers.
    void set_calls(bool allocate_zeroed, bool reallocate) {
        options_.allocate_zeroed = allocate_zeroed;
        options_.reallocate = reallocate;
    }

    // Calls of each kind that succeeded, and requests refused by the cap.
    unsigned long allocations = 0;
    unsigned long zeroed_allocations = 0;
    unsigned long reallocations = 0;
    unsigned long releases = 0;
    unsigned long refusals = 0;

    // The blocks handed out and not released, and the size of one of them (0
    // when it is not one).
    std::size_t live() const { return blocks_.size(); }
    std::size_t size_of(const void* block) const {
        const auto found = blocks_.find(key(block));
        return found == blocks_.end() ? 0 : found->second;
    }

    // Every check that failed, one line each.
    const std::vector<std::string>& errors() const { return errors_; }
    std::string report() const {
        std::string all;
        for (const std::string& e : errors_) {
            all += e + "\n";
        }
        return all;
    }

    // A block leaves this allocator's care: released by other means, or
    // reused for a record whose capacity does not tell its size.
    void forget(const void* block) { blocks_.erase(key(block)); }
    void forget_all() { blocks_.clear(); }

private:
    static std::uintptr_t key(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

    static CheckingAllocator& self(void* context) {
        return *static_cast<CheckingAllocator*>(context);
    }

    bool admits(std::size_t size) {
        if (size > options_.cap) {
            ++refusals;
            return false;
        }
        return true;
    }

    // Checks that `block` is one handed out, of `size` bytes, and forgets it.
    void check_and_forget(std::uintptr_t block, std::size_t size, const char* what) {
        const auto found = blocks_.find(block);
        if (found == blocks_.end()) {
            if (options_.strict) {
                error() << what << " of a block never handed out (size " << size << ")";
            }
            return;
        }
        if (found->second != size) {
            error() << what << " of a block of " << found->second << " bytes with the size "
                    << size;
        }
        blocks_.erase(found);
    }

    void record(void* block, std::size_t size) {
        if (block != nullptr) {
            blocks_[key(block)] = size;
        }
    }

    // Appends one line to errors() (written when the stream goes).
    struct Line {
        std::vector<std::string>& to;
        std::ostringstream text;
        ~Line() { to.push_back(text.str()); }
        template <class T> Line& operator<<(const T& v) {
            text << v;
            return *this;
        }
    };
    Line error() { return Line{errors_, {}}; }

    static void* allocate(std::size_t size, void* context) {
        CheckingAllocator& a = self(context);
        if (!a.admits(size)) {
            return nullptr;
        }
        void* block = std::malloc(size);
        if (block != nullptr) {
            std::memset(block, a.options_.fill, size);
            ++a.allocations;
        }
        a.record(block, size);
        return block;
    }

    static void* allocate_zeroed(std::size_t size, void* context) {
        CheckingAllocator& a = self(context);
        if (!a.admits(size)) {
            return nullptr;
        }
        void* block = std::calloc(size, 1);
        if (block != nullptr) {
            ++a.zeroed_allocations;
        }
        a.record(block, size);
        return block;
    }

    static void* reallocate(void* block, std::size_t old_size, std::size_t new_size,
                            void* context) {
        CheckingAllocator& a = self(context);
        if (!a.admits(new_size)) {
            return nullptr;
        }
        const std::uintptr_t old_block = key(block);
        // Only a block it handed out is known to end at old_size: realloc
        // keeps every byte of any other.
        const auto found = a.blocks_.find(key(block));
        const bool own = found != a.blocks_.end() && found->second == old_size;
        void* moved = std::realloc(block, new_size);
        if (moved == nullptr) {
            return nullptr;
        }
        a.check_and_forget(old_block, old_size, "reallocation");
        if (own && new_size > old_size) {
            std::memset(static_cast<unsigned char*>(moved) + old_size, a.options_.fill,
                        new_size - old_size);
        }
        ++a.reallocations;
        a.record(moved, new_size);
        return moved;
    }

    static void release(void* block, std::size_t size, void* context) {
        CheckingAllocator& a = self(context);
        a.check_and_forget(key(block), size, "release");
        ++a.releases;
        std::free(block);
    }

    Options options_;
    // Keyed by address: a block's address stays a key after it is released.
    std::map<std::uintptr_t, std::size_t> blocks_;
    std::vector<std::string> errors_;
};

} // namespace vec8::test_support

#endif // VEC8_TESTS_CHECKING_ALLOCATOR_HPP
