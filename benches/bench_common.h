// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the bench programs share: a steady clock around the one step a run measures, the
// key=value lines run.sh collects, and the plain reads and writes the floors are made of.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

class Stopwatch {
public:
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The measured step's time; run.sh takes the median over runs.
inline void reportStep(double seconds) {
    std::printf("step_s=%.6f\n", seconds);
    std::fflush(stdout);
}

// A count printed beside the time, so that a run which did nothing shows.
inline void reportCount(const char* what, long long value) {
    std::printf("%s=%lld\n", what, value);
    std::fflush(stdout);
}

[[noreturn]] inline void fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::exit(2);
}

inline long long number(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) {
        fail(std::string("not a count: ") + text);
    }
    return value;
}

// The whole file with one fread.
inline std::vector<char> readWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        fail("cannot open " + path);
    }
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0) {
        fail("cannot stat " + path);
    }
    std::vector<char> bytes(static_cast<std::size_t>(status.st_size));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        fail("short read of " + path);
    }
    std::fclose(file);
    return bytes;
}

// Reads the file through one 64 KiB buffer; returns the number of bytes read. Reads of 128 KiB
// and more from the page cache ran several times slower on the machine this was tuned on.
inline long long readThrough(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0) {
        fail("cannot open " + path);
    }
    static std::vector<char> buffer(std::size_t{64} << 10);
    long long total = 0;
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got < 0) {
            fail("cannot read " + path);
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    ::close(descriptor);
    return total;
}

// fwrite of the bytes, then fdatasync when durable (as the program's own writes are).
inline void writeBytes(const std::string& path, const char* data, std::size_t size, bool durable) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        fail("cannot create " + path);
    }
    if (std::fwrite(data, 1, size, file) != size || std::fflush(file) != 0) {
        fail("cannot write " + path);
    }
    if (durable && ::fdatasync(::fileno(file)) != 0) {
        fail("cannot sync " + path);
    }
    std::fclose(file);
}

}  // namespace bench
