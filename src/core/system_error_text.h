// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reason of a failed file operation in Russian, from the system's error code, so that the
// message does not depend on which locales the machine has.

#include <QString>

namespace system_error_text {

QString reason(int errorCode);

}  // namespace system_error_text
