// SPDX-License-Identifier: GPL-3.0-or-later
// Replaces the global operator new of the test program; while no FailingAllocation is alive
// it is plain malloc.
#include "failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::atomic<std::size_t> failFrom{0};  // 0: nothing fails
std::atomic<bool> otherFault{false};
std::atomic<int> failed{0};

}  // namespace

FailingAllocation::FailingAllocation(std::size_t bytes, Failure failure) {
    otherFault = failure == Failure::OtherFault;
    failed = 0;
    failFrom = bytes;
}

FailingAllocation::~FailingAllocation() {
    failFrom = 0;
}

int FailingAllocation::failures() {
    return failed;
}

void* operator new(std::size_t size) {
    const std::size_t limit = failFrom;
    if (limit != 0 && size >= limit) {
        ++failed;
        if (otherFault) {
            throw std::logic_error("a fault while reading");
        }
        throw std::bad_alloc();
    }
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
