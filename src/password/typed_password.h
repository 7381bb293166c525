// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password as typed into a guard, held in a fixed buffer of CP1251 bytes so that it is never
// copied by a reallocation and can be zeroed when the check that needs it is over.

#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

// Zeroes the bytes in a way the compiler may not drop as a dead store.
void wipeSecret(char* bytes, std::size_t size);

class TypedPassword {
public:
    // The stored password's longest length, in CP1251 bytes (one per character).
    static constexpr std::size_t kCapacity = 20;

    TypedPassword() = default;
    ~TypedPassword();
    // Copies would be further places to wipe.
    TypedPassword(const TypedPassword&) = delete;
    TypedPassword& operator=(const TypedPassword&) = delete;

    // Replaces the contents with the CP1251 bytes of text, cut to kCapacity characters. The
    // encoder's own working copy is zeroed before it is freed.
    void assign(const QString& text);
    // Replaces the contents with bytes, cut to kCapacity.
    void assign(std::string_view bytes);

    std::string_view view() const { return {bytes_.data(), length_}; }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }

    // Zeroes every byte of the buffer and sets the length to 0.
    void wipe();

    // Wipes the password when the scope that checks it ends, however it ends.
    class WipeAtScopeEnd {
    public:
        explicit WipeAtScopeEnd(TypedPassword& password) : password_(password) {}
        ~WipeAtScopeEnd() { password_.wipe(); }
        WipeAtScopeEnd(const WipeAtScopeEnd&) = delete;
        WipeAtScopeEnd& operator=(const WipeAtScopeEnd&) = delete;

    private:
        TypedPassword& password_;
    };

private:
    std::array<char, kCapacity> bytes_{};
    std::size_t length_ = 0;
};
