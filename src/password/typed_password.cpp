#include "password/typed_password.h"

#include <sodium.h>

#include <algorithm>
#include <string>

#include "core/cp1251.h"

TypedPassword::~TypedPassword() {
    wipe();
}

void TypedPassword::assign(const QString& text) {
    std::string bytes = cp1251::encode(text);
    assign(std::string_view(bytes));
    sodium_memzero(bytes.data(), bytes.size());
}

void TypedPassword::assign(std::string_view bytes) {
    wipe();
    length_ = std::min(bytes.size(), kCapacity);
    std::copy_n(bytes.data(), length_, bytes_.data());
}

void TypedPassword::wipe() {
    sodium_memzero(bytes_.data(), bytes_.size());
    length_ = 0;
}
