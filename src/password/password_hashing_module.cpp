// SPDX-License-Identifier: GPL-3.0-or-later
// Password hashing and random salts through libsodium.

#include <sodium.h>

#include "password/password_hashing.h"
#include "password/password_store.h"

namespace {

// The file format and the salt buffer use their own copies of these libsodium values; a difference
// stops the build.
static_assert(crypto_pwhash_ALG_ARGON2ID13 == password_store::kHashAlgorithm);
static_assert(crypto_pwhash_SALTBYTES == password_hashing_module::kFullSaltSize);

int hash(unsigned char* out, std::size_t outSize, const char* password, std::size_t passwordSize,
         const unsigned char* salt, unsigned long long opsLimit, std::size_t memLimit,
         int algorithm) {
    return crypto_pwhash(out, outSize, password, passwordSize, salt, opsLimit, memLimit, algorithm);
}

void randomBytes(unsigned char* out, std::size_t size) {
    randombytes_buf(out, size);
}

// Static storage keeps the table valid for as long as the module stays loaded.
constexpr PasswordHashing kTable{hash, randomBytes};

}  // namespace

extern "C" Q_DECL_EXPORT const PasswordHashing* zachet_password_hashing() {
    // sodium_init() returns 1 when already initialised and a negative value on failure. It runs
    // once, and its result is kept for later calls.
    static const bool ready = sodium_init() >= 0;
    return ready ? &kTable : nullptr;
}
