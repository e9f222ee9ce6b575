/*
 * Table-driven checks of three text rules the watcher uses. The first picks the current
 * composition from Arena's recent-compositions attribute. The second renames a name attribute that
 * follows another attribute. The third strips the xml extension from an imported preset's file
 * name. Each rule has a _data slot that fills a table of named columns and rows, and a test slot
 * that QtTest runs once per row, fetching the columns by name.
 */
#include "platform/TextRules.h"
#include "watcher/WatcherRules.h"

#include <QtTest>

using namespace edgemark;

class TestWatcherRules : public QObject {
    Q_OBJECT
private slots:
    void currentComposition_data();
    void currentComposition();
    void nameAttributeRewrite_data();
    void nameAttributeRewrite();
    void importedPresetName_data();
    void importedPresetName();
};

void TestWatcherRules::currentComposition_data()
{
    QTest::addColumn<QString>("recent");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << "" << false << "" << "";
    // A list that begins with the extension gives no composition at all.
    QTest::newRow("begins with .avc") << ".avc/a/Show.avc" << false << "" << "";
    QTest::newRow("only .avc") << ".avc" << false << "" << "";
    QTest::newRow("mac path") << "/Users/a/Compositions/Show.avc" << true << "Show" << "Show";
    // Only text up to the first .avc counts, so here the second entry never matters.
    QTest::newRow("first entry only") << "/a/Show.avc/b/Old.avc" << true << "Show" << "Show";
    // pathTail is cut only after a forward slash, so a backslash path stays whole there, while
    // name also drops everything up to the last backslash.
    QTest::newRow("windows path") << "C:\\Comps\\Show.avc" << true << "C:\\Comps\\Show" << "Show";
    QTest::newRow("no extension, no separator") << "Show" << true << "Show" << "Show";
    // Unlike a list that begins with .avc, this still yields a composition, only with an empty
    // tail and name.
    QTest::newRow("path ends in separator") << "/a/b/.avc" << true << "" << "";
    QTest::newRow("spaces kept") << "/x/My Show 2.avc" << true << "My Show 2" << "My Show 2";
    // Arena keeps the list newest first, one path a line.
    QTest::newRow("real list, newline separated")
        << "/Users/marcel/Documents/Resolume Arena/Compositions/Inside Effect.avc\n"
           "/Users/marcel/Documents/Resolume Arena/Compositions/User Tests.avc\n"
           "/Users/marcel/Documents/Resolume Arena/Compositions/Prototyp.avc"
        << true << "Inside Effect" << "Inside Effect";
    QTest::newRow("real windows list")
        << "C:\\Users\\frog\\Documents\\Resolume Arena\\Compositions\\Workshop.avc\r\n"
           "C:\\Users\\frog\\Documents\\Resolume Arena\\Compositions\\Old.avc"
        << true << "C:\\Users\\frog\\Documents\\Resolume Arena\\Compositions\\Workshop"
        << "Workshop";
    // The extension matches in any letter case: Show.AVC ends the first entry, giving Show.
    QTest::newRow("upper-case extension ends the first entry")
        << "/Users/a/Show.AVC\n/Users/a/Old.avc" << true << "Show" << "Show";
    QTest::newRow("mixed-case extension") << "C:\\Comps\\Show.Avc\r\nC:\\Old.avc" << true
                                          << "C:\\Comps\\Show" << "Show";
    // The cut at the first .avc also makes a space before the next path harmless.
    QTest::newRow("parser turned newlines into spaces")
        << "/a/Compositions/First.avc /a/Compositions/Second.avc" << true << "First" << "First";
}

void TestWatcherRules::currentComposition()
{
    QFETCH(QString, recent);
    QFETCH(bool, named);
    QFETCH(QString, tail);
    QFETCH(QString, name);

    const std::optional<RecentComposition> current = edgemark::currentComposition(recent);
    // Whether a composition was found must match named; the two text fields are compared only when
    // one was.
    QCOMPARE(current.has_value(), named);
    if (current) {
        QCOMPARE(current->pathTail, tail);
        QCOMPARE(current->name, name);
    }
}

void TestWatcherRules::nameAttributeRewrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("first attribute keeps its name")
        << R"(<Param name="Name" value="A"/>)" << R"(<Param name="Name" value="A"/>)";
    // The rewrite applies only to ' name' directly after a closing double quote and exactly one
    // space; the rows that follow keep every other spacing or quoting unchanged.
    QTest::newRow("after a double-quoted value and one space")
        << R"(<Slice uniqueId="7" name="Left"/>)" << R"(<Slice uniqueId="7" customname="Left"/>)";
    QTest::newRow("two spaces") << R"(<S a="1"  name="x"/>)" << R"(<S a="1"  name="x"/>)";
    QTest::newRow("tab") << "<S a=\"1\"\tname=\"x\"/>" << "<S a=\"1\"\tname=\"x\"/>";
    QTest::newRow("line break") << "<S a=\"1\"\nname=\"x\"/>" << "<S a=\"1\"\nname=\"x\"/>";
    QTest::newRow("after a single-quoted value") << "<S a='1' name=\"x\"/>" << "<S a='1' name=\"x\"/>";
    // The match is on the prefix alone, so an attribute merely starting with name is renamed too.
    QTest::newRow("attribute starting with name")
        << R"(<S a="1" names="x"/>)" << R"(<S a="1" customnames="x"/>)";
    // The rule is purely textual: a double quote and space in character data, or inside a
    // single-quoted value, trigger it just as markup would.
    QTest::newRow("character data") << R"(<t>say " name</t>)" << R"(<t>say " customname</t>)";
    QTest::newRow("inside a single-quoted value")
        << R"(<S a='x" name' b="1"/>)" << R"(<S a='x" customname' b="1"/>)";
    QTest::newRow("every occurrence")
        << R"(<A x="1" name="a"><B y="2" name="b"/></A>)"
        << R"(<A x="1" customname="a"><B y="2" customname="b"/></A>)";
    // The match is case-sensitive, so Name is left alone.
    QTest::newRow("upper case kept") << R"(<S a="1" Name="x"/>)" << R"(<S a="1" Name="x"/>)";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("non-ASCII around it")
        << R"(<S a="Fläche" name="Décor"/>)" << R"(<S a="Fläche" customname="Décor"/>)";
}

void TestWatcherRules::nameAttributeRewrite()
{
    QFETCH(QString, text);
    QFETCH(QString, rewritten);
    QCOMPARE(edgemark::nameAttributeRewrite(text), rewritten);
}

void TestWatcherRules::importedPresetName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");

    // importedPresetName drops every .xml in any letter case, wherever it stands.
    QTest::newRow("lower case") << "Stage Left.xml" << "Stage Left";
    QTest::newRow("upper case") << "Show.XML" << "Show";
    QTest::newRow("mixed case") << "Show.Xml" << "Show";
    // Both .XML and .xMl go, leaving show.bak.
    QTest::newRow("every one, in any case") << "show.XML.bak.xMl" << "show.bak";
    // Even inside a name: a.xmlb loses .xml and becomes ab.
    QTest::newRow("inside a name") << "a.xmlb" << "ab";
    QTest::newRow("other extension") << "layout.txt" << "layout.txt";
    QTest::newRow("near miss kept") << "show.xm" << "show.xm";
    // A name that is only the extension becomes empty.
    QTest::newRow("only the extension") << ".XML" << "";
    QTest::newRow("non-ASCII kept") << "Fläche.XML" << "Fläche";
}

void TestWatcherRules::importedPresetName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    QCOMPARE(edgemark::importedPresetName(fileName), shown);
}

QTEST_MAIN(TestWatcherRules)
#include "tst_watcher_rules.moc"
