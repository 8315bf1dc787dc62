#pragma once

// Qt's offscreen platform warns on every window it shows that it cannot pass
// on size hints, which says nothing about the benchmark and would bury its
// figures; every other message still goes where it went.
#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace benchsupport {

inline QtMessageHandler& PreviousQtMessageHandler()
{
    static QtMessageHandler previous = nullptr;
    return previous;
}

inline void QuietOffscreenWarnings()
{
    PreviousQtMessageHandler() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
                return;
            if (QtMessageHandler previous = PreviousQtMessageHandler())
                previous(type, context, message);
            else
                std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        });
}

} // namespace benchsupport
