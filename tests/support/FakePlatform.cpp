/*
 * Implements the fake platform's open-file dialog, which counts each call and hands out queued
 * answers in order, and two test helpers: finding the optional samples folder and probing whether
 * a folder's file system folds letter case.
 */
#include "FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace edgemark::test {

FakePlatform::FakePlatform()
{
    installPlatform(this);
}

FakePlatform::~FakePlatform()
{
    installPlatform(nullptr);
}

std::optional<QString> FakePlatform::chooseFile()
{
    ++fileDialogsShown;
    // An empty queue and an empty queued answer both count as a cancelled dialog.
    const QString choice = fileChoices.isEmpty() ? QString() : fileChoices.takeFirst();
    if (choice.isEmpty())
        return std::nullopt;
    return choice;
}

QString samplesFolder()
{
    const QString dir = QStringLiteral(EDGEMARK_SAMPLES_DIR);
    return QDir(dir).exists() ? QDir(dir).absolutePath() : QString();
}

bool ignoresLetterCase(const QString &folder)
{
    QFile probe(folder + QStringLiteral("/case-probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    // The probe is written in lower case and looked up in upper case, so it is found only where
    // both names mean one file.
    const bool ignores = QFileInfo::exists(folder + QStringLiteral("/CASE-PROBE"));
    probe.remove();
    return ignores;
}

} // namespace edgemark::test
