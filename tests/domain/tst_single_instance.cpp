#include "core/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// One app per user: later starts ask the running one to come forward.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laterStartsAskTheRunningInstanceToShowItself() {
        QTemporaryDir folder;
        const QString path = folder.filePath("avilune.socket");
        SingleInstance running(path);
        QVERIFY(running.claim());
        QSignalSpy asked(&running, &SingleInstance::activationRequested);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance later(path);
            QVERIFY(!later.claim());
            QTRY_COMPARE(asked.size(), start);
        }
    }

    // A socket left by an instance that died does not keep the next start out.
    void aLeftoverSocketIsTakenOver() {
        QTemporaryDir folder;
        const QString path = folder.filePath("avilune.socket");
        {
            SingleInstance ended(path);
            QVERIFY(ended.claim());
        }
        QFile leftover(path);
        if (!leftover.exists()) {
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.close();
        }
        SingleInstance next(path);
        QVERIFY(next.claim());
        SingleInstance later(path);
        QVERIFY(!later.claim());
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_single_instance.moc"
