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
        QTest::newRow("non-ascii same") << QString::fromUtf8("Fläche") << QString::fromUtf8("fläche") << true;
        QTest::newRow("digits") << "1" << "1.0" << false;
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
        QCOMPARE(textEquals(std::string_view(ua.constData(), size_t(ua.size())),
                            std::string_view(ub.constData(), size_t(ub.size()))),
                 equal);
    }

    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("empty gives none") << "" << "/" << QStringList{};
        QTest::newRow("no separator gives itself") << "abc" << "/" << QStringList{"abc"};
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
    }

    void replace()
    {
        QCOMPARE(replaceAll("a\" name=\"b\" name=\"", "\" name=", "\" customname="),
                 QString("a\" customname=\"b\" customname=\""));
        QCOMPARE(replaceAll("aaa", "aa", "b"), QString("ba"));
        QCOMPARE(replaceAll("abc", "", "x"), QString("abc"));
    }

    void number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "1920" << 1920.0;
        QTest::newRow("fraction") << "12.7" << 12.7;
        QTest::newRow("negative") << "-3.9" << -3.9;
        QTest::newRow("plus") << "+5" << 5.0;
        QTest::newRow("unit after") << "800px" << 800.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "7." << 7.0;
        QTest::newRow("decimal comma stops") << "1920,9" << 1920.0;
        QTest::newRow("exponent stops") << "1e3" << 1.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("leading blank") << "  42" << 42.0;
        QTest::newRow("arena long decimal") << "1920.000244140625" << 1920.000244140625;
        QTest::newRow("negative arena decimal") << "-0.000244140625" << -0.000244140625;
        QTest::newRow("huge") << QString(400, QChar('9')) << std::numeric_limits<double>::infinity();
    }
    void number()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(textToNumber(text), value);
    }

    // The reading must not follow the C locale that QApplication takes from the environment.
    void numberIgnoresCLocale()
    {
        const char *old = setlocale(LC_NUMERIC, nullptr);
        const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
        if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "de_DE"))
            QSKIP("no German locale on this machine");
        QCOMPARE(textToNumber(u"1920.9"), 1920.9);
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
        QTest::newRow("huge negative") << -1e300 << std::numeric_limits<qint64>::min();
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::max();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << std::numeric_limits<qint64>::min();
        QTest::newRow("nan") << std::nan("") << qint64(0);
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
        QCOMPARE(intToText(-5), QString("-5"));
        QCOMPARE(intToText(1920), QString("1920"));
    }
};

QTEST_APPLESS_MAIN(TextRulesTest)
#include "tst_textrules.moc"
