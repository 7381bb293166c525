// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/typed_password.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/cp1251.h"

void wipeSecret(char* bytes, std::size_t size) {
    explicit_bzero(bytes, size);
}

TypedPassword::~TypedPassword() {
    wipe();
}

void TypedPassword::assign(const QString& text) {
    std::string bytes = cp1251::encode(text);
    assign(std::string_view(bytes));
    wipeSecret(bytes.data(), bytes.size());
}

void TypedPassword::assign(std::string_view bytes) {
    // Clears the tail of a longer earlier entry; bytes must therefore not point into this buffer.
    wipe();
    length_ = std::min(bytes.size(), kCapacity);
    std::copy_n(bytes.data(), length_, bytes_.data());
}

void TypedPassword::wipe() {
    wipeSecret(bytes_.data(), bytes_.size());
    length_ = 0;
}
