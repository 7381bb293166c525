// SPDX-License-Identifier: GPL-3.0-or-later
#include "paper/generator_guard.h"

#include <utility>

GeneratorGuard::GeneratorGuard(const WorkFolder& folder, Services& services)
    : PasswordGuard(QStringLiteral("Пароль -> Текстовый редактор"),
                    QStringLiteral("Введите &пароль и нажмите ОК"), Behaviour{}, folder, services) {
    setObjectName(QStringLiteral("generatorGuard"));
}

void GeneratorGuard::setRequests(Requests requests) {
    requests_ = std::move(requests);
}

void GeneratorGuard::onMatch() {
    requests_.openGenerator();
}
