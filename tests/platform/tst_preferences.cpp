#include "platform/Platform.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using namespace edgemark;

// The real preference store, kept away from Edgemark's own settings: Qt's test locations and
// an application name of the test's own.
class PreferencesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void roundTrip();
};

void PreferencesTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("EdgemarkTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_preferences"));
    QSettings().clear();
}

void PreferencesTest::cleanupTestCase()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

void PreferencesTest::roundTrip()
{
    Platform real;
    QCOMPARE(real.readPreference(QStringLiteral("intLineWidth")), std::nullopt);
    real.writePreference(QStringLiteral("intLineWidth"), QStringLiteral("25"));
    QCOMPARE(real.readPreference(QStringLiteral("intLineWidth")), std::optional<QString>(QStringLiteral("25")));
    // Written empty is not absent.
    real.writePreference(QStringLiteral("intFillState"), QString());
    QCOMPARE(real.readPreference(QStringLiteral("intFillState")), std::optional<QString>(QString()));
    // A value of another kind, put there by other means, reads as its text.
    QSettings().setValue(QStringLiteral("intFillState"), 1);
    QCOMPARE(real.readPreference(QStringLiteral("intFillState")), std::optional<QString>(QStringLiteral("1")));
}

QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
