// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes operator new fail, for the lifetime of the object, on every request of at least
// `bytes`: smaller requests (Qt's own) go on, so the failure comes where a large block is
// asked for. It fails with std::bad_alloc, as memory running out does, or with another
// exception, as a fault in the code would.

#include <cstddef>

class FailingAllocation {
public:
    enum class Failure { OutOfMemory, OtherFault };

    FailingAllocation(std::size_t bytes, Failure failure);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    // How many requests failed so far.
    static int failures();
};
