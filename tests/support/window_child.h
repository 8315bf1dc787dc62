#pragma once

// Finds a window's control by its object name; a missing one fails the test
// with the name, instead of the crash its null pointer would cause later.
#include <QLatin1String>
#include <QObject>

#include <gtest/gtest.h>

namespace testsupport {

template <typename T>
T* ChildOf(const QObject& window, const char* name)
{
    T* child = window.findChild<T*>(QLatin1String(name));
    if (child == nullptr)
        ADD_FAILURE() << "no child \"" << name << "\" of the wanted type in " << window.metaObject()->className();
    return child;
}

template <typename T>
T* ChildOf(const QObject* window, const char* name)
{
    return ChildOf<T>(*window, name);
}

} // namespace testsupport
