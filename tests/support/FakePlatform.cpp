#include "FakePlatform.h"

#include <QDir>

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

} // namespace edgemark::test
