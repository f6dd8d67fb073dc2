/*
 * Table-driven checks of the short time texts shown on cards. Weather times become day/HHMMZ in
 * UTC, and event start and end times become a date with a UTC range. The age of shown data is
 * given in minutes or hours, and a METAR-style day-hour-minute group is resolved to a full instant
 * against a given now. Each _data slot fills rows that the slot of the same name reads with QFETCH
 * or QTEST.
 */
#include "data/network/event_time_text.h"
#include "data/services/data_age.h"
#include "data/weather/report_time.h"
#include "data/weather/weather_time_text.h"

#include <QTest>

// The short time texts of the weather cards and the event cards.
class TstDisplayTimes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void weatherTimes_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        // Format is two-digit day, a slash, then hours and minutes in UTC with a Z.
        QTest::newRow("utc designator") << "2026-12-14T18:00:00Z"
                                        << "14/1800Z";
        // 23:30 at +02:00 is 21:30 UTC, giving 2130Z on the same day.
        QTest::newRow("offset turned into utc") << "2026-12-14T23:30:00+02:00"
                                                << "14/2130Z";
        // 01:15 on the 15th at +02:00 is 23:15 UTC on the 14th, so the day moves back as well.
        QTest::newRow("offset across midnight") << "2026-12-15T01:15:00+02:00"
                                                << "14/2315Z";
        // A time with no zone is shown as written, as if it were already UTC.
        QTest::newRow("no zone kept as written") << "2026-12-14T06:05:00"
                                                 << "14/0605Z";
        QTest::newRow("fractional seconds") << "2026-12-14T18:00:00.000000Z"
                                            << "14/1800Z";
        QTest::newRow("empty") << ""
                               << "";
        // When parsing fails on long text, the shown text is characters 12 to 16, here "18:00".
        QTest::newRow("unparsable long: hours and minutes") << "2026-12-14 18:00 UTC"
                                                            << "18:00";
        QTest::newRow("unparsable short: unchanged") << "1418/1506"
                                                     << "1418/1506";
        // Month 13 fails to parse, so the same fallback picks "18:00" out of the text.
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
        // Format is "DD MON YYYY", two spaces, then start and end as HHMMZ joined by a dash.
        QTest::newRow("start and end") << "2026-12-14T18:00:00.000000Z"
                                       << "2026-12-14T22:00:00.000000Z"
                                       << "14 DEC 2026  1800Z-2200Z";
        // 09:30 at +01:00 is 08:30 UTC; the day keeps its leading zero.
        QTest::newRow("single-digit day, offset") << "2026-01-05T09:30:00+01:00"
                                                  << "2026-01-05T12:00:00Z"
                                                  << "05 JAN 2026  0830Z-1200Z";
        QTest::newRow("unparsable end drops the dash") << "2026-07-01T18:00:00Z"
                                                       << "later"
                                                       << "01 JUL 2026  1800Z";
        // An unparsable start is shown as written, followed by the two spaces, the dash and the
        // end time.
        QTest::newRow("unparsable start shown unchanged") << "TBA"
                                                          << "2026-12-14T22:00:00Z"
                                                          << "TBA  -2200Z";
        // With neither time usable, only the two separating spaces remain.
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

    // How old shown data is: whole minutes, an hour and more with its minutes,
    // a clock set back as under a minute.
    void dataAges_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fresh") << 59 << "UNDER 1 MIN OLD";
        // 150 seconds is 2.5 minutes and is shown as 2, so minutes are rounded down.
        QTest::newRow("minutes") << 150 << "2 MIN OLD";
        // 3900 seconds is 65 minutes, shown as 1 hour and 05 minutes with two-digit minutes.
        QTest::newRow("hours") << 3900 << "1 H 05 MIN OLD";
        QTest::newRow("clock set back") << -600 << "UNDER 1 MIN OLD";
    }
    void dataAges() {
        QFETCH(int, seconds);
        // A fixed now; each row's age is subtracted from it, so the results do not depend on the
        // real clock.
        const QDateTime now(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC);
        QTEST(dataage::ageText(now.addSecs(-seconds), now), "shown");
        // Data counts as older only past 120 seconds, so exactly 120 is not older; an invalid time
        // never counts as older.
        QCOMPARE(dataage::olderThan(now.addSecs(-seconds), now, std::chrono::seconds(120)), seconds > 120);
        QVERIFY(!dataage::olderThan(QDateTime(), now, std::chrono::seconds(120)));
        // The UTC clock text pads the hour, so 9:05 becomes 09:05Z.
        QCOMPARE(dataage::utcTimeText(QDateTime(QDate(2026, 12, 17), QTime(9, 5), Qt::UTC)), QString("09:05Z"));
    }

    // A report's day-hour-minute group is the latest such instant not ahead
    // of now (by more than a few minutes): across a month's end, and never a
    // day the month does not have.
    void reportTimes_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QDateTime>("instant");
        const QDateTime none;
        // At 14:32 on the 17th, group 171350Z is 13:50 the same day.
        QTest::newRow("this morning") << QDateTime(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC) << "171350Z"
                                      << QDateTime(QDate(2026, 12, 17), QTime(13, 50), Qt::UTC);
        // 14:40 is eight minutes ahead of now and is still accepted rather than moved back a
        // month.
        QTest::newRow("slightly ahead") << QDateTime(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC) << "171440Z"
                                        << QDateTime(QDate(2026, 12, 17), QTime(14, 40), Qt::UTC);
        // On 1 January at 00:10, day 31 at 23:50 resolves to the month before, which is also the
        // year before.
        QTest::newRow("last month") << QDateTime(QDate(2027, 1, 1), QTime(0, 10), Qt::UTC) << "312350Z"
                                    << QDateTime(QDate(2026, 12, 31), QTime(23, 50), Qt::UTC);
        // On 1 December, day 31 would fall in November, which has no 31st, so no instant is
        // returned instead of a rolled-over date.
        QTest::newRow("no 31st in November") << QDateTime(QDate(2026, 12, 1), QTime(0, 10), Qt::UTC) << "312350Z"
                                             << none;
        // Five digits are too few for a group, so none is returned.
        QTest::newRow("no time") << QDateTime(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC) << "17135Z" << none;
        QTest::newRow("hour out of range") << QDateTime(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC) << "172450Z"
                                           << none;
        // The last two characters are non-ASCII digits, and the group is refused.
        QTest::newRow("not digits") << QDateTime(QDate(2026, 12, 17), QTime(14, 32), Qt::UTC) << "1713\u0665\u0660Z"
                                    << none;
    }
    void reportTimes() {
        QFETCH(QDateTime, now);
        QFETCH(QString, group);
        QFETCH(QDateTime, instant);
        const std::optional<QDateTime> read = reportTime(group, now);
        // A missing result is compared as a default QDateTime, which matches the none rows.
        QCOMPARE(read.value_or(QDateTime()), instant);
    }
};

QTEST_GUILESS_MAIN(TstDisplayTimes)
#include "tst_display_times.moc"
