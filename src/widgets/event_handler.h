// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every event handler runs inside runHandler: a run-time error or any other exception ends the
// handler and is shown in the standard error box; nothing crosses Qt's event loop.

#include <QObject>
#include <QString>
#include <exception>
#include <utility>

#include "core/run_time_error.h"

// The application's standard error box (error icon, "Ошибка" caption, "ОК").
void showErrorBox(const QString& message);

template <typename Handler>
void runHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const RunTimeError& error) {
        showErrorBox(error.message());
    } catch (const std::exception& error) {
        showErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        showErrorBox(QStringLiteral("Неизвестная ошибка"));
    }
}

// Connects signal to a handler that takes no arguments, run inside runHandler.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler]() { runHandler(handler); });
}
