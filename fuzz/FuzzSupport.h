#pragma once

// What the harnesses share: the application they need, a platform that records instead of
// blocking, and a check that stops the run on a broken property.

#include "platform/Platform.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

namespace edgemark::fuzz {

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// The offscreen application the window needs; made once per process.
inline void makeApplication()
{
    static int argc = 1;
    static char name[] = "edgemark-fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
}

class RecordingPlatform : public Platform {
public:
    QString documents;
    QStringList messages;
    QList<int> exits;
    QStringList logLines;
    QString choice;
    QString documentsFolder() override { return documents; }
    void showMessage(const QString &text) override { messages << text; }
    std::optional<QString> chooseFile() override
    {
        return choice.isEmpty() ? std::nullopt : std::optional<QString>(choice);
    }
    void exitApplication(int status) override { exits << status; }
    void openFolder(const QString &) override {}
    void writeSystemLog(const QString &line) override { logLines << line; }
    std::optional<QString> readPreference(const QString &) override { return std::nullopt; }
    void writePreference(const QString &, const QString &) override {}
};

} // namespace edgemark::fuzz
