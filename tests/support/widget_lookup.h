// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reaches a window's widgets by their object names, as a test sees a window from outside: the
// windows keep their widgets private.

#include <QString>
#include <QWidget>

// The child of window of type T named name. A missing child is a fault of the test or of the
// window, so it stops the test at once with the window's and the child's names.
template <class T>
T& widget(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               T::staticMetaObject.className(), name);
    }
    return *found;
}

// The same, for a test that passes the widget on as a pointer.
template <class T>
T* widgetPointer(const QObject& window, const char* name) {
    return &widget<T>(window, name);
}
