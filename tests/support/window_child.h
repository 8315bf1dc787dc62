#pragma once

// Finds a window's control by its object name. A missing one fails the test
// naming the control at once, so that a caller that goes on to use the null
// pointer does not leave a bare crash as the only trace.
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
