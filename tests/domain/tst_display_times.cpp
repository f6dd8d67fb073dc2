#include "data/network/event_time_text.h"
#include "data/weather/weather_time_text.h"

#include <QTest>

// The short time texts of the weather cards and the event cards.
class TstDisplayTimes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weatherTimes_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("utc designator") << "2026-12-14T18:00:00Z"
                                        << "14/1800Z";
        QTest::newRow("offset turned into utc") << "2026-12-14T23:30:00+02:00"
                                                << "14/2130Z";
        QTest::newRow("offset across midnight") << "2026-12-15T01:15:00+02:00"
                                                << "14/2315Z";
        QTest::newRow("no zone kept as written") << "2026-12-14T06:05:00"
                                                 << "14/0605Z";
        QTest::newRow("fractional seconds") << "2026-12-14T18:00:00.000000Z"
                                            << "14/1800Z";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unparsable long: hours and minutes") << "2026-12-14 18:00 UTC"
                                                            << "18:00";
        QTest::newRow("unparsable short: unchanged") << "1418/1506"
                                                     << "1418/1506";
        QTest::newRow("impossible date: characters 12 to 16") << "2026-13-45T18:00:00Z"
                                                              << "18:00";
    }
    void weatherTimes() {
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QCOMPARE(weatherTimeText(time), shown);
    }

    void eventTimes_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start and end") << "2026-12-14T18:00:00.000000Z"
                                       << "2026-12-14T22:00:00.000000Z"
                                       << "14 DEC 2026  1800Z-2200Z";
        QTest::newRow("single-digit day, offset") << "2026-01-05T09:30:00+01:00"
                                                  << "2026-01-05T12:00:00Z"
                                                  << "05 JAN 2026  0830Z-1200Z";
        QTest::newRow("unparsable end drops the dash") << "2026-07-01T18:00:00Z"
                                                       << "later"
                                                       << "01 JUL 2026  1800Z";
        QTest::newRow("unparsable start shown unchanged") << "TBA"
                                                          << "2026-12-14T22:00:00Z"
                                                          << "TBA  -2200Z";
        QTest::newRow("nothing usable") << ""
                                        << ""
                                        << "  ";
    }
    void eventTimes() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, shown);
        QCOMPARE(eventTimeText(start, end), shown);
    }
};

QTEST_GUILESS_MAIN(TstDisplayTimes)
#include "tst_display_times.moc"
