#pragma once

// A Documents folder with a Resolume folder in a temporary directory, files written with
// stamps that step forward a minute at a time, and a main window whose redraws are counted.

#include "FakePlatform.h"
#include "mainwindow/EdgemarkTool.h"
#include "platform/Files.h"
#include "slices/SliceList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace edgemark::test {

class ProbeTool : public EdgemarkTool {
public:
    int draws = 0;
    bool drewWhileWatching = false;
    void cmdDrawSlices() override
    {
        ++draws;
        drewWhileWatching = drewWhileWatching || Timer1()->isActive();
    }
    void tick() { Timer1_Action(Timer1()); }
    bool watching() const { return Timer1()->isActive(); }
    // Column 0 of every row of the slice list.
    QStringList rows() const
    {
        QStringList names;
        for (int row = 0; row < XMLList()->rowCount(); ++row)
            names << XMLList()->cellText(row, 0);
        return names;
    }
};

// Also records whether the watcher's timer ran while a message or the open-file dialog
// was up: a tick inside their event loops would overlap the one that opened them.
class WatcherPlatform : public FakePlatform {
public:
    EdgemarkTool *window = nullptr;
    QList<bool> timerOnInDialog;
    QList<bool> timerOnInMessage;
    std::optional<QString> chooseFile() override
    {
        timerOnInDialog << (window && window->Timer1()->isActive());
        return FakePlatform::chooseFile();
    }
    void showMessage(const QString &text) override
    {
        timerOnInMessage << (window && window->Timer1()->isActive());
        FakePlatform::showMessage(text);
    }
    bool timerWasOffInEveryMessage() const { return !timerOnInMessage.contains(true); }
};

class ArenaTree {
public:
    explicit ArenaTree(FakePlatform &fake, const QString &tag = QStringLiteral("Arena 6"))
        : m_tag(tag)
    {
        fake.documents = m_temp.filePath(QStringLiteral("Documents"));
        m_documents = fake.documents;
        QDir().mkpath(resolume());
    }

    QString documents() const { return m_documents; }
    QString resolume() const { return m_documents + QStringLiteral("/Resolume ") + m_tag; }
    QString path(const QString &relative) const { return resolume() + QLatin1Char('/') + relative; }
    // A place outside the Resolume folder, for imported files.
    // (Joined by hand: QTemporaryDir::filePath returns a name beginning with ":" unchanged.)
    QString outside(const QString &name) const { return m_temp.path() + QLatin1Char('/') + name; }

    // Writes the file (absolute or under the Resolume folder) with a fresh stamp.
    void write(const QString &file, const QByteArray &content)
    {
        const QString p = absolute(file);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(p));
        f.write(content);
        f.close();
        touch(file);
    }

    // Replaces the content but puts the old stamp back, as a save within the same second.
    void writeKeepingStamp(const QString &file, const QByteArray &content)
    {
        const QString p = absolute(file);
        const QDateTime old = QFileInfo(p).lastModified();
        {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }
        setStamp(p, old);
    }

    // A new stamp, same content.
    void touch(const QString &file)
    {
        m_clock = m_clock.addSecs(60);
        setStamp(absolute(file), m_clock);
    }

    // Writes the file with the given modification time, to the millisecond.
    void writeAt(const QString &file, const QByteArray &content, const QDateTime &when)
    {
        write(file, content);
        setStamp(absolute(file), when);
    }

    QByteArray read(const QString &file) const
    {
        QFile f(absolute(file));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void remove(const QString &file) { QVERIFY(QFile::remove(absolute(file))); }
    QString stamp(const QString &file) const { return modificationStamp(absolute(file)); }

private:
    QString absolute(const QString &file) const
    {
        return QDir::isAbsolutePath(file) ? file : path(file);
    }
    static void setStamp(const QString &p, const QDateTime &when)
    {
        QFile f(p);
        QVERIFY2(f.open(QIODevice::ReadWrite), qPrintable(p));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QTemporaryDir m_temp;
    QString m_tag;
    QString m_documents;
    QDateTime m_clock = QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0));
};

// Arena's files in their smallest useful form.
inline QByteArray advancedOutputXml(const QByteArray &presetFile)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ScreenSetup name=\"ScreenSetup\" presetFile=\""
        + presetFile + "\">\n\t<versionInfo name=\"Resolume Arena\"/>\n</ScreenSetup>\n";
}

inline QByteArray configXml(const QByteArray &recentCompositions)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Arena>\n\t<versionInfo name=\"Resolume Arena\"/>\n"
           "\t<Application name=\"Application\" recentCompositions=\""
        + recentCompositions + "\" fileBrowserFavourites=\"/\"/>\n</Arena>\n";
}

inline QByteArray compositionXml(const QByteArray &width, const QByteArray &height)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Composition name=\"Composition\">\n"
           "\t<versionInfo name=\"Resolume Arena\"/>\n\t<CompositionInfo name=\"Show\" description=\"\" width=\""
        + width + "\" height=\"" + height + "\"/>\n</Composition>\n";
}

// A screen with one enabled slice, and a second screen whose name follows another attribute,
// so that the name rewrite hides it from the loader: rows SCREEN, slice, "".
inline QByteArray presetXml(const QByteArray &screen, const QByteArray &slice)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"Preset\">\n"
           "<versionInfo name=\"Resolume Arena\"/>\n<ScreenSetup name=\"ScreenSetup\"><screens>\n"
           "<Screen name=\""
        + screen
        + "\" uniqueId=\"1\"><layers>\n<Slice uniqueId=\"2\"><Params name=\"Common\">"
          "<Param name=\"Name\" value=\""
        + slice
        + "\"/><Param name=\"Enabled\" value=\"1\"/></Params>\n"
          "<InputRect><v x=\"0\" y=\"0\"/><v x=\"100\" y=\"0\"/><v x=\"100\" y=\"50\"/>"
          "<v x=\"0\" y=\"50\"/></InputRect></Slice>\n"
          "</layers></Screen>\n<Screen uniqueId=\"3\" name=\"Hidden\"/>\n</screens></ScreenSetup>\n</XmlState>\n";
}

inline QStringList presetRows(const QString &screen, const QString &slice)
{
    return {screen.toUpper(), slice, QString()};
}

inline const QByteArray kNotXml = "<ScreenSetup presetFile=\"x\"><unclosed></ScreenSetup>";

} // namespace edgemark::test
