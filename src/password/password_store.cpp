// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_store.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"
#include "password/password_hashing.h"
#include "system/module_loader.h"

namespace password_store {

namespace {

// One marker byte, then 4 salt bytes, so the hash starts at 5 and its 16 bytes end at 20.
constexpr int kSaltOffset = 1;
constexpr int kHashOffset = kSaltOffset + static_cast<int>(kSaltSize);

// The hashing module, loaded at the first hash; a module that cannot be loaded leaves the
// password file as it is and tells the teacher why.
const PasswordHashing& hashing() {
    const QString module = QString::fromLatin1(password_hashing_module::kName);
    const auto entry = module_loader::resolve(module, password_hashing_module::kEntry);
    if (entry.function == nullptr) {
        throw RunTimeError(
            QStringLiteral("Пароль нельзя проверить или сменить: не удалось загрузить модуль "
                           "проверки пароля %1 (%2).\nФайл пароля не изменён.")
                .arg(module_loader::fileName(module), entry.error));
    }
    // The loader hands back an untyped function pointer; the cast is valid only while Entry
    // matches the signature of the exported function.
    const PasswordHashing* table =
        reinterpret_cast<password_hashing_module::Entry>(entry.function)();
    if (table == nullptr) {
        throw RunTimeError(QStringLiteral("Не удалось подготовить libsodium."));
    }
    return *table;
}

// The same password, salt and parameters give the same 16 bytes, which is what lets verify()
// compare hashes. The 4 stored salt bytes fill the front of the zeroed 16-byte buffer.
std::array<unsigned char, kHashSize> hashOf(std::string_view password, const Salt& salt) {
    std::array<unsigned char, password_hashing_module::kFullSaltSize> fullSalt{};
    std::copy(salt.begin(), salt.end(), fullSalt.begin());
    std::array<unsigned char, kHashSize> hash{};
    if (hashing().hash(hash.data(), hash.size(), password.data(), password.size(), fullSalt.data(),
                       kHashOpsLimit, kHashMemLimit, kHashAlgorithm) != 0) {
        throw RunTimeError(QStringLiteral("Не хватает памяти для проверки пароля."));
    }
    return hash;
}

// Compares in a time that does not depend on where the bytes first differ.
bool sameBytes(const unsigned char* a, const unsigned char* b, std::size_t size) {
    // Each XOR is 0 for equal bytes, and OR keeps any bit once set: 0x41 against 0x43 leaves 0x02,
    // and no later equal byte clears it.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < size; ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

}  // namespace

// The record must be a full one: the copies below do not check its size. An unknown marker is only
// noted here as Damaged; verify() is what throws for it.
StoredPassword decode(const QByteArray& record) {
    StoredPassword stored;
    const auto marker = static_cast<unsigned char>(record.at(0));
    if (marker == 0) {
        stored.kind = StoredPassword::Kind::None;
    } else if (marker == kHashedMarker) {
        stored.kind = StoredPassword::Kind::Hashed;
        std::memcpy(stored.salt.data(), record.constData() + kSaltOffset, kSaltSize);
        std::memcpy(stored.hash.data(), record.constData() + kHashOffset, kHashSize);
    } else {
        stored.kind = StoredPassword::Kind::Damaged;
    }
    return stored;
}

QByteArray encode(std::string_view password, const Salt& salt) {
    QByteArray record(kRecordSize, '\0');
    // No hash is made and the salt goes unused, so the record stays all zeros, marker included.
    if (password.empty()) {
        return record;
    }
    const auto hash = hashOf(password, salt);
    record[0] = static_cast<char>(kHashedMarker);
    std::memcpy(record.data() + kSaltOffset, salt.data(), kSaltSize);
    std::memcpy(record.data() + kHashOffset, hash.data(), kHashSize);
    return record;
}

QByteArray encodeWithRandomSalt(std::string_view password) {
    Salt salt{};
    // A fresh salt for each record makes the same password give different hashes from one change
    // to the next.
    hashing().randomBytes(salt.data(), salt.size());
    return encode(password, salt);
}

QString passwordFilePath(const WorkFolder& folder) {
    return folder.file(QStringLiteral("par.dat"));
}

StoredPassword readStoredPassword(const WorkFolder& folder) {
    return decode(record_file::readFirst(passwordFilePath(folder), kRecordSize));
}

bool holdsNoPassword(const WorkFolder& folder) {
    const QString path = passwordFilePath(folder);
    // Only a regular file is opened: a FIFO in its place would block the read.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray record = file.read(kRecordSize);
    return record.size() == kRecordSize && decode(record).kind == StoredPassword::Kind::None;
}

bool verify(const StoredPassword& stored, std::string_view entry) {
    switch (stored.kind) {
        case StoredPassword::Kind::None:
            return entry.empty();
        case StoredPassword::Kind::Hashed: {
            // encode() never stores a hash for the empty password, so an empty entry is refused
            // without the cost of hashing.
            if (entry.empty()) {
                return false;
            }
            const auto hash = hashOf(entry, stored.salt);
            return sameBytes(hash.data(), stored.hash.data(), kHashSize);
        }
        // Damaged is neither a match nor a mismatch, so it leaves the switch for the throw below.
        case StoredPassword::Kind::Damaged:
            break;
    }
    throw RunTimeError(QStringLiteral(
        "Файл пароля par.dat повреждён, пароль проверить нельзя.\n"
        "Положите в рабочую папку файл par.dat из установки программы (в нём пустой пароль) "
        "и задайте пароль заново кнопкой \"Пароль\"."));
}

void writeRecord(const WorkFolder& folder, const QByteArray& record) {
    record_file::rewrite(passwordFilePath(folder), {record});
}

}  // namespace password_store
