// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one password of the teacher functions, in par.dat: one 22-byte record.
//
// Record layout:
//   byte 0       0 = no password (the installed record; the empty entry passes),
//                0xFF = a password is set (no length 0..20 uses this value);
//   bytes 1-4    salt (with 12 zero bytes appended it is the 16-byte Argon2id salt);
//   bytes 5-20   the 16-byte Argon2id hash of the password's CP1251 bytes;
//   byte 21      0.
// Any other first byte marks a damaged record, which refuses every entry.
// The hash parameters below belong to the file format and must never change.

#include <QByteArray>
#include <array>
#include <string>
#include <string_view>

#include "password/typed_password.h"

class WorkFolder;

namespace password_store {

inline constexpr int kRecordSize = 22;
inline constexpr std::size_t kMaxLength = 20;
static_assert(TypedPassword::kCapacity == kMaxLength);
inline constexpr unsigned char kHashedMarker = 0xFF;
inline constexpr std::size_t kSaltSize = 4;
inline constexpr std::size_t kHashSize = 16;
// crypto_pwhash_ALG_ARGON2ID13, 2 passes over 16 MiB.
inline constexpr int kHashAlgorithm = 2;
inline constexpr unsigned long long kHashOpsLimit = 2;
inline constexpr std::size_t kHashMemLimit = 16u * 1024u * 1024u;

using Salt = std::array<unsigned char, kSaltSize>;

struct StoredPassword {
    enum class Kind { None, Hashed, Damaged };
    Kind kind = Kind::None;
    Salt salt{};
    std::array<unsigned char, kHashSize> hash{};
};

StoredPassword decode(const QByteArray& record);
// The record for a password; the empty password gives the installed "no password" record.
QByteArray encode(std::string_view password, const Salt& salt);
QByteArray encodeWithRandomSalt(std::string_view password);

QString passwordFilePath(const WorkFolder& folder);

// Reads the first record of par.dat ("File not found", "Read beyond end of file").
StoredPassword readStoredPassword(const WorkFolder& folder);

// Whether par.dat holds the installed "no password" record, which every guard passes with an
// empty entry. A missing, short or unreadable file says no: the guards report it when they check.
bool holdsNoPassword(const WorkFolder& folder);

// Whether entry (CP1251 bytes, compared whole) is the stored password. A damaged record throws
// a message telling the teacher to lay the installed par.dat back.
bool verify(const StoredPassword& stored, std::string_view entry);
inline bool verify(const StoredPassword& stored, const TypedPassword& entry) {
    return verify(stored, entry.view());
}

// Replaces par.dat with exactly this record, atomically.
void writeRecord(const WorkFolder& folder, const QByteArray& record);

}  // namespace password_store
