/*
 * Installs or removes the wait handler of the program-run layer; the installed one runs pending
 * non-input events only on the application's thread, once an application exists.
 */
#include "program_wait.h"

#include "platform/program_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace platform {

void RepaintWhileProgramsRun()
{
    SetProgramWaitHandler([] {
        const QCoreApplication* application = QCoreApplication::instance();
        if (application != nullptr && QThread::currentThread() == application->thread())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void StopRepaintingWhileProgramsRun()
{
    SetProgramWaitHandler({});
}

} // namespace platform
