#pragma once

// Saves a picture of a window into the folder DROVANE_SHOT_DIR names, when it
// names one, so that a developer can look at what a test's window showed.
#include <QByteArray>
#include <QImage>
#include <QLatin1Char>
#include <QPixmap>
#include <QString>

namespace testsupport {

inline void SaveShotIfAsked(const QImage& shot, const char* fileName)
{
    const QByteArray folder = qgetenv("DROVANE_SHOT_DIR");
    if (!folder.isEmpty())
        shot.save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(fileName));
}

inline void SaveShotIfAsked(const QPixmap& shot, const char* fileName)
{
    SaveShotIfAsked(shot.toImage(), fileName);
}

} // namespace testsupport
