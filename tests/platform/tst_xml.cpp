/*
 * Exercises XmlDocument and XmlNode with QtTest: documents are loaded from text or from a file,
 * then the root element, its element children and its attributes are read back. Each loadText or
 * loadFile call replaces the document held by the XmlDocument. After a failed load the tests
 * expect documentElement to be null, whether the failure is an XmlError for malformed text or an
 * EdgemarkError for a file that cannot be read. Entity handling is checked so that the predefined
 * entities expand while a DOCTYPE's external entity does not bring the file's text into the
 * document.
 */
#include "platform/Errors.h"
#include "platform/Xml.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace edgemark;

class XmlTest : public QObject {
    Q_OBJECT
private slots:
    void elementChildrenOnly()
    {
        XmlDocument doc;
        // The root mixes a comment, a processing instruction, bare text and a CDATA section
        // between three elements, so the checks below show that child indexing counts elements
        // alone.
        doc.loadText(QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <!-- note -->\n  <?pi x?>\n"
            "  <a n=\"1\"/>\n  text\n  <b/>\n  <![CDATA[x]]>\n  <c/>\n</root>\n"));
        const XmlNode root = doc.documentElement();
        QCOMPARE(root.name(), QString("root"));
        // Three children, a, b and c; the comment, processing instruction, text and CDATA section
        // are not counted.
        QCOMPARE(root.childCount(), 3);
        QCOMPARE(root.child(0).name(), QString("a"));
        QCOMPARE(root.child(1).name(), QString("b"));
        QCOMPARE(root.child(2).name(), QString("c"));
        // Indexes past the end or below zero give a null node rather than throwing, and a null
        // node reports zero children.
        QVERIFY(root.child(3).isNull());
        QVERIFY(root.child(-1).isNull());
        QCOMPARE(root.child(3).childCount(), 0);
        // firstChild and nextSibling walk the same element-only sequence as child(i).
        QCOMPARE(root.firstChild().nextSibling().name(), QString("b"));
    }

    void attributes()
    {
        XmlDocument doc;
        // The x value has a space on each side, showing that attribute values come back untrimmed.
        doc.loadText(QStringLiteral("<Param name=\"Enabled\" value=\"1\" x=\" 1.5 \"/>"));
        const XmlNode p = doc.documentElement();
        QCOMPARE(p.attribute("name"), QString("Enabled"));
        QCOMPARE(p.attribute("x"), QString(" 1.5 "));
        // A missing attribute reads as an empty QString, which is why attributeIs with an empty
        // expected value matches it.
        QCOMPARE(p.attribute("missing"), QString());
        QVERIFY(p.attributeIs("value", "1"));
        QVERIFY(p.attributeIs("missing", ""));
        // attributeIs compares text, not numbers: "1" does not equal "1.0".
        QVERIFY(!p.attributeIs("value", "1.0"));
        // The element is named Param, so nameIs matching "param" shows the name comparison ignores
        // case.
        QVERIFY(p.nameIs("param"));
        // A default-constructed node answers attribute lookups with an empty string instead of
        // failing.
        QCOMPARE(XmlNode().attribute("name"), QString());
    }

    void malformedInputThrows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("unclosed") << "<a><b></a>";
        QTest::newRow("two roots") << "<a/><b/>";
        QTest::newRow("text only") << "hello";
        QTest::newRow("bad attribute") << "<a x=1/>";
    }
    void malformedInputThrows()
    {
        QFETCH(QString, text);
        XmlDocument doc;
        // A valid document is loaded first so the check after the failed load can show it was
        // cleared.
        doc.loadText(QStringLiteral("<old/>"));
        QVERIFY_THROWS_EXCEPTION(XmlError, doc.loadText(text));
        // A failed parse leaves nothing of the earlier document behind.
        QVERIFY(doc.documentElement().isNull());
    }

    void parsingReplacesDocument()
    {
        XmlDocument doc;
        doc.loadText(QStringLiteral("<first/>"));
        doc.loadText(QStringLiteral("<second/>"));
        QCOMPARE(doc.documentElement().name(), QString("second"));
    }

    // Only the five predefined entities; a DOCTYPE's entities and external files are never read.
    void noEntityExpansion()
    {
        QTemporaryDir dir;
        QFile secret(dir.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("TOPSECRET");
        secret.close();
        XmlDocument doc;
        try {
            // The DOCTYPE declares an external entity naming the temporary file and uses it in
            // both an attribute and the content; either a parse without the file's text or an
            // XmlError passes.
            doc.loadText(QStringLiteral("<!DOCTYPE a [<!ENTITY x SYSTEM \"file://%1\">]><a v=\"&x;\">&x;</a>")
                             .arg(secret.fileName()));
            QVERIFY(!doc.documentElement().attribute("v").contains("TOPSECRET"));
        } catch (const XmlError &) {
            // Refusing the document is just as safe.
        }
        // The predefined entities lt, amp and quot still expand, so the attribute reads as <&".
        doc.loadText(QStringLiteral("<a v=\"&lt;&amp;&quot;\"/>"));
        QCOMPARE(doc.documentElement().attribute("v"), QString("<&\""));
    }

    void fileLoading()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("doc.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Raw UTF-8 bytes after a CRLF line end; splitting the literal stops the hex escape from
        // running on into the hex digits c and e that follow.
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a name=\"Decke Fl\xC3\xA4" "che\"/>\r\n");
        file.close();
        XmlDocument doc;
        doc.loadFile(file.fileName());
        // The two bytes decode as UTF-8 into a single ä.
        QCOMPARE(doc.documentElement().attribute("name"), QString::fromUtf8("Decke Fläche"));

        // A file that cannot be read is no parse failure: callers catching XmlError must not
        // see it.
        for (const QString &unreadable : {dir.filePath("missing.xml"), dir.path()}) {
            // A missing file and a directory path must both fail; the XmlError handler comes first
            // so that a failure of that type fails the test.
            try {
                doc.loadFile(unreadable);
                QFAIL(qPrintable(unreadable + " was read"));
            } catch (const XmlError &) {
                QFAIL(qPrintable(unreadable + " reported as not well-formed"));
            } catch (const EdgemarkError &e) {
                QVERIFY(e.message().contains(unreadable));
                QCOMPARE(e.reason(), QStringLiteral("The file cannot be read"));
            }
            // The failed read leaves no document behind either.
            QVERIFY(doc.documentElement().isNull());
        }
    }
};

// QTEST_APPLESS_MAIN runs the tests without creating an application object.
QTEST_APPLESS_MAIN(XmlTest)
#include "tst_xml.moc"
