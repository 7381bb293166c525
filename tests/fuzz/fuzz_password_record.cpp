// SPDX-License-Identifier: GPL-3.0-or-later
// par.dat as the password store reads and decodes it. A set password is not checked here: its
// hash takes 16 MiB and two passes by design.

#include "fuzz_support.h"
#include "password/password_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startApplication(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const WorkFolder& folder = fuzz::freshFolder();
    const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fuzz::writeFile(QStringLiteral("par.dat"), contents);
    fuzz::runStep([&] {
        const password_store::StoredPassword stored = password_store::readStoredPassword(folder);
        if (stored.kind != password_store::StoredPassword::Kind::Hashed) {
            password_store::verify(stored, std::string_view());
            password_store::verify(stored, contents.left(20).toStdString());
        }
    });
    if (contents.size() >= password_store::kRecordSize) {
        fuzz::runStep([&] { password_store::decode(contents.left(password_store::kRecordSize)); });
    }
    return 0;
}
