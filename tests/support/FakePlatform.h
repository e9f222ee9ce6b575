#pragma once

#include "platform/Platform.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace edgemark::test {

// Records what the program asks of the desktop instead of blocking or touching the user's
// files. Installs itself for its lifetime.
class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    QString documentsFolder() override { return documents; }
    void showMessage(const QString &text) override { messages << text; }
    std::optional<QString> chooseFile() override;
    void exitApplication(int status) override { exitStatuses << status; }
    void openFolder(const QString &path) override { openedFolders << path; }
    void writeSystemLog(const QString &line) override { logLines << line; }
    std::optional<QString> readPreference(const QString &key) override
    {
        if (!preferences.contains(key))
            return std::nullopt;
        return preferences.value(key);
    }
    void writePreference(const QString &key, const QString &value) override
    {
        preferences.insert(key, value);
    }

    QString documents;
    QStringList messages;
    QList<int> exitStatuses;
    QStringList openedFolders;
    QStringList logLines;
    QMap<QString, QString> preferences;
    // Answers of the open-file dialog, taken in order; an empty text or none left means
    // the dialog was cancelled.
    QStringList fileChoices;
    int fileDialogsShown = 0;
};

// Sample files saved by Arena itself; empty when the folder is absent.
QString samplesFolder();

// Whether the file system of an existing folder takes names differing only in letter case for
// one name (as macOS and Windows do by default).
bool ignoresLetterCase(const QString &folder);

} // namespace edgemark::test

// Skips the calling test when Arena's sample files are not beside the project.
#define REQUIRE_SAMPLES()                                                                          \
    do {                                                                                           \
        if (edgemark::test::samplesFolder().isEmpty())                                             \
            QSKIP("../shared/arena-samples is not present; real-file tests skipped");              \
    } while (0)
