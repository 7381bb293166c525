#include "password/password_store.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "core/record_file.h"
#include "core/run_time_error.h"
#include "core/work_folder.h"

namespace password_store {

namespace {

constexpr int kSaltOffset = 1;
constexpr int kHashOffset = kSaltOffset + static_cast<int>(kSaltSize);

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw RunTimeError(QStringLiteral("Не удалось подготовить libsodium."));
    }
}

std::array<unsigned char, kHashSize> hashOf(std::string_view password, const Salt& salt) {
    static_assert(crypto_pwhash_ALG_ARGON2ID13 == kHashAlgorithm);
    ensureSodium();
    std::array<unsigned char, crypto_pwhash_SALTBYTES> fullSalt{};
    std::copy(salt.begin(), salt.end(), fullSalt.begin());
    std::array<unsigned char, kHashSize> hash{};
    if (crypto_pwhash(hash.data(), hash.size(), password.data(), password.size(), fullSalt.data(),
                      kHashOpsLimit, kHashMemLimit, kHashAlgorithm) != 0) {
        throw RunTimeError(QStringLiteral("Не хватает памяти для проверки пароля."));
    }
    return hash;
}

}  // namespace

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
    ensureSodium();
    Salt salt{};
    randombytes_buf(salt.data(), salt.size());
    return encode(password, salt);
}

QString passwordFilePath(const WorkFolder& folder) {
    return folder.file(QStringLiteral("par.dat"));
}

StoredPassword readStoredPassword(const WorkFolder& folder) {
    return decode(record_file::readFirst(passwordFilePath(folder), kRecordSize));
}

bool verify(const StoredPassword& stored, std::string_view entry) {
    switch (stored.kind) {
        case StoredPassword::Kind::None:
            return entry.empty();
        case StoredPassword::Kind::Hashed: {
            if (entry.empty()) {
                return false;
            }
            const auto hash = hashOf(entry, stored.salt);
            return sodium_memcmp(hash.data(), stored.hash.data(), kHashSize) == 0;
        }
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
