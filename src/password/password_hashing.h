// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The password hashing through libsodium, kept in a module of its own so that libsodium loads at
// the first password check rather than at start-up.

#include <cstddef>

struct PasswordHashing {
    // Argon2id of the password into out; 0 on success, nonzero when memory runs out.
    int (*hash)(unsigned char* out, std::size_t outSize, const char* password,
                std::size_t passwordSize, const unsigned char* salt, unsigned long long opsLimit,
                std::size_t memLimit, int algorithm);
    // Fills out with random bytes from the system.
    void (*randomBytes)(unsigned char* out, std::size_t size);
};

namespace password_hashing_module {

// The salt the hash takes, in bytes.
inline constexpr std::size_t kFullSaltSize = 16;

// The module and its entry point: it returns the module's table, or null when libsodium could
// not be set up.
inline const char* const kName = "zachet_password_hashing";
inline const char* const kEntry = "zachet_password_hashing";
using Entry = const PasswordHashing* (*)();

}  // namespace password_hashing_module
