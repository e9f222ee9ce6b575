/*
 * Checks the text helpers. textEquals folds only ASCII letters and gives the same answer for
 * QString and UTF-8 bytes. splitText and splitTextIgnoringCase keep empty pieces but give none for
 * empty text, and replaceAll scans left to right without overlap. textToNumber reads the longest
 * number at the start of the text, independent of the C locale, and gives 0 when there is none.
 * truncToInt64 cuts toward zero, clamps to the qint64 range and sends NaN to 0.
 */
#include "platform/TextRules.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace edgemark;

class TextRulesTest : public QObject {
    Q_OBJECT
private slots:
    void equality_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << "screen" << "screen" << true;
        QTest::newRow("ascii case") << "ScreenSetup" << "screensetup" << true;
        QTest::newRow("both empty") << "" << "" << true;
        QTest::newRow("prefix") << "screen" << "screens" << false;
        QTest::newRow("non-ascii case kept") << QString::fromUtf8("Fläche") << QString::fromUtf8("FLÄCHE") << false;
        // Only the F differs, and it is ASCII, so the words are equal; the row above differs in Ä,
        // which is not folded.
        QTest::newRow("non-ascii same") << QString::fromUtf8("Fläche") << QString::fromUtf8("fläche") << true;
        QTest::newRow("digits") << "1" << "1.0" << false;
        // '@' and '`' differ in the same bit as upper and lower case letters do, but they are not
        // letters, so they stay different.
        QTest::newRow("symbol not a letter") << "@" << "`" << false;
    }
    void equality()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QCOMPARE(textEquals(a, b), equal);
        QCOMPARE(textEquals(b, a), equal);
        const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
        // The UTF-8 byte overload must agree, so non-ASCII bytes are compared as they are.
        QCOMPARE(textEquals(std::string_view(ua.constData(), size_t(ua.size())),
                            std::string_view(ub.constData(), size_t(ub.size()))),
                 equal);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("pieces");
        // Empty text gives no piece at all, while text without the separator gives itself as one
        // piece.
        QTest::newRow("empty gives none") << "" << "/" << QStringList{};
        QTest::newRow("no separator gives itself") << "abc" << "/" << QStringList{"abc"};
        // A trailing separator leaves an empty last piece, so two separators give three pieces.
        QTest::newRow("point list") << "0:0/800:0/" << "/" << QStringList{"0:0", "800:0", ""};
        QTest::newRow("empty pieces kept") << "/a//b/" << "/" << QStringList{"", "a", "", "b", ""};
        QTest::newRow("long separator") << "a\r\nb\r\n" << "\r\n" << QStringList{"a", "b", ""};
        QTest::newRow("separator alone") << "/" << "/" << QStringList{"", ""};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitText(text, separator), pieces);
        // Without letters in the separator, ignoring case changes nothing.
        QCOMPARE(splitTextIgnoringCase(text, separator), pieces);
    }

    void splitIgnoringCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("any case") << "a.AVCb.avcc.AvC" << QStringList{"a", "b", "c", ""};
        QTest::newRow("none") << "a.av" << QStringList{"a.av"};
        QTest::newRow("empty") << "" << QStringList{};
        // Matches at 0 and 4 give two empty pieces; the rest, "avc" without its point, is the last
        // piece.
        QTest::newRow("overlap taken left to right") << ".avc.avcavc" << QStringList{"", "", "avc"};
        // Â is not folded to A, so ".ÂVC" is not a match.
        QTest::newRow("non-ascii letters are not folded") << QString::fromUtf8("x.\u00C2VCy") << QStringList{QString::fromUtf8("x.\u00C2VCy")};
    }
    void splitIgnoringCase()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(splitTextIgnoringCase(text, QStringLiteral(".avc")), pieces);
    }

    void replace()
    {
        QCOMPARE(replaceAll("a\" name=\"b\" name=\"", "\" name=", "\" customname="),
                 QString("a\" customname=\"b\" customname=\""));
        // After the match at 0 the scan resumes at 2 and leaves "a", giving "ba" rather than "bb".
        QCOMPARE(replaceAll("aaa", "aa", "b"), QString("ba"));
        // An empty search text leaves the text unchanged.
        QCOMPARE(replaceAll("abc", "", "x"), QString("abc"));
    }

    void number_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("whole"); // as a size field or a bound stores it
        QTest::newRow("whole") << "1920" << 1920.0 << qint64(1920);
        // The whole column truncates toward zero: 12.9 gives 12 and -3.9 gives -3.
        QTest::newRow("fraction") << "12.9" << 12.9 << qint64(12);
        QTest::newRow("negative") << "-3.9" << -3.9 << qint64(-3);
        QTest::newRow("plus") << "+5" << 5.0 << qint64(5);
        // Reading stops at the first character that cannot continue the number; text with no
        // number at its start gives 0.
        QTest::newRow("unit after") << "800px" << 800.0 << qint64(800);
        QTest::newRow("letters") << "abc" << 0.0 << qint64(0);
        QTest::newRow("empty") << "" << 0.0 << qint64(0);
        QTest::newRow("sign alone") << "-" << 0.0 << qint64(0);
        QTest::newRow("point alone") << "." << 0.0 << qint64(0);
        QTest::newRow("leading point") << ".5" << 0.5 << qint64(0);
        QTest::newRow("trailing point") << "7." << 7.0 << qint64(7);
        // A comma is not a decimal point, so reading ends before it.
        QTest::newRow("decimal comma stops") << "1920,9" << 1920.0 << qint64(1920);
        QTest::newRow("second point stops") << "1.2.3" << 1.2 << qint64(1);
        QTest::newRow("leading blank") << "  42" << 42.0 << qint64(42);
        QTest::newRow("arena long decimal") << "1920.000244140625" << 1920.000244140625 << qint64(1920);
        QTest::newRow("negative arena decimal") << "-0.000244140625" << -0.000244140625 << qint64(0);
        // 400 nines overflow a double to infinity, which truncates to the largest qint64.
        QTest::newRow("huge") << QString(400, QChar('9')) << inf << max;
        // Exponents, as Arena writes values near 0.
        QTest::newRow("arena exponent") << "6.103515625e-05" << 6.103515625e-05 << qint64(0);
        QTest::newRow("exponent") << "1e3" << 1000.0 << qint64(1000);
        QTest::newRow("capital E and plus") << "2.5E+2" << 250.0 << qint64(250);
        QTest::newRow("negative with exponent") << "-4E-1" << -0.4 << qint64(0);
        QTest::newRow("point before exponent") << "5.e3" << 5000.0 << qint64(5000);
        // An 'e' without exponent digits is not part of the number, so "1e" and "1e+" both read as
        // 1.
        QTest::newRow("exponent without digits") << "1e" << 1.0 << qint64(1);
        QTest::newRow("exponent sign without digits") << "1e+" << 1.0 << qint64(1);
        QTest::newRow("exponent then text") << "3e2px" << 300.0 << qint64(300);
        // Without a mantissa digit the exponent is never read, so ".e5" and "e5" give 0.
        QTest::newRow("no digits before exponent") << ".e5" << 0.0 << qint64(0);
        QTest::newRow("exponent alone") << "e5" << 0.0 << qint64(0);
        QTest::newRow("beyond range") << "1e999" << inf << max;
        QTest::newRow("beyond range negative") << "-1e999" << -inf << std::numeric_limits<qint64>::min();
        QTest::newRow("below range") << "1e-999" << 0.0 << qint64(0);
        // An exponent too large for 64 bits still gives infinity rather than wrapping.
        QTest::newRow("exponent past 64 bits") << "1e99999999999999999999" << inf << max;
    }
    void number()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(qint64, whole);
        QCOMPARE(textToNumber(text), value);
        QCOMPARE(qint64(truncToInt64(textToNumber(text))), whole);
    }

    // The reading must not follow the C locale that QApplication takes from the environment.
    void numberIgnoresCLocale()
    {
        // LC_NUMERIC is saved and put back at the end, because setlocale changes it for the whole
        // process.
        const char *old = setlocale(LC_NUMERIC, nullptr);
        const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
        // German locales use a comma as the decimal separator, so a reader that followed the
        // locale would stop "1920.9" at the point.
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "de_DE"))
            QSKIP("no German locale on this machine");
        QCOMPARE(textToNumber(u"1920.9"), 1920.9);
        QCOMPARE(textToNumber(u"1.5e3"), 1500.0);
        setlocale(LC_NUMERIC, saved.constData());
    }

    void truncation_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("result");
        QTest::newRow("positive") << 3.9 << qint64(3);
        QTest::newRow("negative") << -3.9 << qint64(-3);
        QTest::newRow("minus fraction") << -0.9 << qint64(0);
        QTest::newRow("huge") << 1e300 << std::numeric_limits<qint64>::max();
        // Values beyond the qint64 range clamp to its ends instead of overflowing the conversion.
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::min();
        // NaN has neither sign nor size and gives 0.
        QTest::newRow("nan") << std::nan("") << qint64(0);
        // 2^63 is one past the largest qint64 and is exactly representable as a double, so it
        // clamps to the maximum.
        QTest::newRow("2^63") << 9223372036854775808.0 << std::numeric_limits<qint64>::max();
    }
    void truncation()
    {
        QFETCH(double, value);
        QFETCH(qint64, result);
        QCOMPARE(qint64(truncToInt64(value)), result);
    }

    void wholeNumberText()
    {
        // Plain decimal text, with a leading minus for negative values.
        QCOMPARE(intToText(-5), QString("-5"));
        QCOMPARE(intToText(1920), QString("1920"));
    }
};

QTEST_APPLESS_MAIN(TextRulesTest)
#include "tst_textrules.moc"
