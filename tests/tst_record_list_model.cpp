/*
 * Tests RecordListModel<T> over a small gadget row type whose "key" class info names the field
 * that identifies a row. Rows are written as short strings such as "a=1:7", parsed by rowsFrom and
 * printed back by textOf, so the setRows input, the model's rows() and what views read through
 * roles can all be compared as text. Watched wraps a model in QAbstractItemModelTester and records
 * every structural signal, so each test checks both the final rows and the exact order of inserts,
 * removes, moves, changes, resets and count updates. The last test hands the model to a QML
 * Repeater and checks that delegates keep their items across updates.
 */
#include "lists/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <memory>

// The three properties become the model's roles; the "key" class info names the name field, by
// which old and new rows are matched.
struct TestRow {
    Q_GADGET
    Q_CLASSINFO("key", "name")
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(int rank MEMBER rank)

public:
    QString name;
    QString value;
    // textOf leaves a rank of 0 out, so "a=1" and "a=1:0" read the same.
    int rank = 0;
};

namespace {

// "a=1 b=2": rows named a and b with those values; "a=1:7" also ranks a 7.
QList<TestRow> rowsFrom(const QString& text) {
    QList<TestRow> rows;
    // SkipEmptyParts makes an empty string give no rows and lets doubled spaces pass.
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList nameAndRest = item.split('=');
        // value(1) gives an empty string when there is no '=', so a bare "a" becomes a row with an
        // empty value and rank 0; toInt of a missing or non-numeric rank is also 0.
        const QStringList valueAndRank = nameAndRest.value(1).split(':');
        // A name written as "-" gives an empty name, the way textOf prints such a row back.
        rows.append({nameAndRest[0] == "-" ? QString() : nameAndRest[0], valueAndRank[0],
                     valueAndRank.value(1).toInt()});
    }
    return rows;
}

QString textOf(const QList<TestRow>& rows) {
    QStringList items;
    // Inverse of rowsFrom for rows whose fields hold no spaces, '=' or ':', which lets tests
    // compare against the same string they started from.
    for (const TestRow& row : rows)
        items.append((row.name.isEmpty() ? "-" : row.name) + "=" + row.value +
                     (row.rank ? ":" + QString::number(row.rank) : QString()));
    return items.join(' ');
}

// A model under QAbstractItemModelTester with every signal it sends, in order.
struct Watched {
    RecordListModel<TestRow> model;
    // Declared after model, so the tester is built once the model exists and is destroyed before
    // it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    QStringList sent;

    explicit Watched(const QString& rows) {
        // Rows are set before the connections are made, so the initial load records nothing and
        // sent starts empty.
        model.setRows(rowsFrom(rows));
        // Role names are captured by value for the dataChanged lambda, which turns role numbers
        // into field names such as "value,rank".
        const QHash<int, QByteArray> names = model.roleNames();
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &model,
                         [this](const QModelIndex&, int first, int last) {
                             sent.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &model,
                         [this](const QModelIndex&, int first, int last) {
                             sent.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &model,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int destination) {
                             sent.append(QStringLiteral("move %1 before %2").arg(first).arg(destination));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::dataChanged, &model,
            [this, names](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                QStringList changed;
                for (int role : roles)
                    changed.append(QString::fromUtf8(names.value(role)));
                sent.append(
                    QStringLiteral("change %1-%2 %3").arg(from.row()).arg(to.row()).arg(changed.join(',')));
            });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &model,
                         [this] { sent.append(QStringLiteral("reset")); });
        // countChanged comes from the RowListModel base; reading count() as the signal arrives
        // logs the value the count reached.
        QObject::connect(&model, &RowListModel::countChanged, &model,
                         [this] { sent.append(QStringLiteral("count %1").arg(model.count())); });
    }

    // Each row as the view reads it, through the role names.
    QString shown() const {
        // Reads through index.data by role, so this checks data() and roleNames() rather than the
        // stored list.
        const QHash<int, QByteArray> names = model.roleNames();
        const int nameRole = names.key("name");
        const int valueRole = names.key("value");
        const int rankRole = names.key("rank");
        QList<TestRow> rows;
        for (int i = 0; i < model.rowCount(); ++i) {
            const QModelIndex index = model.index(i);
            rows.append({index.data(nameRole).toString(), index.data(valueRole).toString(),
                         index.data(rankRole).toInt()});
        }
        return textOf(rows);
    }
};

} // namespace

class RecordListModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the three field roles exist: DisplayRole, an unknown role and a row past the end all
    // give an invalid QVariant, and rank keeps its int type.
    void rolesAreTheRowFieldsWithTheirTypes() {
        Watched watched("a=x:3");
        const QHash<int, QByteArray> names = watched.model.roleNames();
        QCOMPARE(names.size(), 3);
        QCOMPARE(QSet<QByteArray>(names.begin(), names.end()), (QSet<QByteArray>{"name", "value", "rank"}));
        const QModelIndex first = watched.model.index(0);
        QCOMPARE(first.data(names.key("rank")).metaType(), QMetaType::fromType<int>());
        QCOMPARE(first.data(names.key("rank")).toInt(), 3);
        QCOMPARE(first.data(names.key("value")).metaType(), QMetaType::fromType<QString>());
        QVERIFY(!first.data(Qt::DisplayRole).isValid());
        QVERIFY(!first.data(Qt::UserRole + 3).isValid());
        QVERIFY(!watched.model.index(1).data(names.key("name")).isValid());
    }

    // The expected signals show the rules: removals run from the last row to the first so lower
    // indices stay valid, count is sent once at the end and only when the size changed, and a
    // reorder, a duplicate key or a row without a key gives a single reset.
    void newRowsChangeOnlyWhatChanged_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("same rows") << "a=1 b=2"
                                   << "a=1 b=2" << QStringList{};
        QTest::newRow("one value") << "a=1 b=2 c=3"
                                   << "a=1 b=9 c=3" << QStringList{"change 1-1 value"};
        QTest::newRow("two fields of two rows")
            << "a=1 b=2 c=3"
            << "a=1:4 b=2 c=8:5" << QStringList{"change 0-0 rank", "change 2-2 value,rank"};
        QTest::newRow("removed in the middle") << "a=1 b=2 c=3"
                                               << "a=1 c=3" << QStringList{"remove 1-1", "count 2"};
        QTest::newRow("removed apart") << "a=1 b=2 c=3 d=4"
                                       << "b=2 d=4" << QStringList{"remove 2-2", "remove 0-0", "count 2"};
        QTest::newRow("all removed") << "a=1 b=2"
                                     << "" << QStringList{"remove 1-1", "remove 0-0", "count 0"};
        QTest::newRow("inserted in the middle") << "a=1 c=3"
                                                << "a=1 b=2 c=3" << QStringList{"insert 1-1", "count 3"};
        QTest::newRow("into an empty list")
            << ""
            << "a=1 b=2" << QStringList{"insert 0-0", "insert 1-1", "count 2"};
        // x replaces b at index 1 as a remove and an insert, c keeps its place with a changed
        // value, and d is appended at index 3.
        QTest::newRow("removed, inserted and changed together")
            << "a=1 b=2 c=3"
            << "a=1 x=0 c=4 d=5"
            << QStringList{"remove 1-1", "insert 1-1", "change 2-2 value", "insert 3-3", "count 4"};
        QTest::newRow("every key replaced")
            << "a=1 b=2"
            << "c=3 d=4" << QStringList{"remove 1-1", "remove 0-0", "insert 0-0", "insert 1-1"};
        // A list that cannot be matched row by row is a new list.
        QTest::newRow("kept rows in a new order") << "a=1 b=2 c=3"
                                                  << "c=3 a=1 b=2" << QStringList{"reset"};
        QTest::newRow("order changed and a row removed") << "a=1 b=2 c=3"
                                                         << "b=2 a=1" << QStringList{"reset", "count 2"};
        QTest::newRow("a key twice in the new rows") << "a=1 b=2"
                                                     << "a=1 a=2" << QStringList{"reset"};
        QTest::newRow("a key twice in the old rows") << "a=1 a=2"
                                                     << "a=1 b=2" << QStringList{"reset"};
        QTest::newRow("a row without a key") << "a=1 b=2"
                                             << "a=1 -=2 b=2" << QStringList{"reset", "count 3"};
    }
    // Each case is checked four ways: the signals, rows(), the reads through roles, and count().
    void newRowsChangeOnlyWhatChanged() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, sent);
        Watched watched(before);
        watched.model.setRows(rowsFrom(after));
        QCOMPARE(watched.sent, sent);
        QCOMPARE(textOf(watched.model.rows()), after);
        QCOMPARE(watched.shown(), after);
        QCOMPARE(watched.model.count(), int(rowsFrom(after).size()));
    }

    // to is the final index of the moved row; a from equal to to, or an out-of-range from or to,
    // moves nothing and sends nothing.
    void moveRowMovesOneRow_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("down by one") << 0 << 1 << "b=2 a=1 c=3 d=4" << QStringList{"move 0 before 2"};
        QTest::newRow("down to the end") << 1 << 3 << "a=1 c=3 d=4 b=2" << QStringList{"move 1 before 4"};
        QTest::newRow("up to the top") << 3 << 0 << "d=4 a=1 b=2 c=3" << QStringList{"move 3 before 0"};
        QTest::newRow("up by one") << 2 << 1 << "a=1 c=3 b=2 d=4" << QStringList{"move 2 before 1"};
        QTest::newRow("onto itself") << 2 << 2 << "a=1 b=2 c=3 d=4" << QStringList{};
        QTest::newRow("from past the end") << 4 << 0 << "a=1 b=2 c=3 d=4" << QStringList{};
        QTest::newRow("to past the end") << 0 << 4 << "a=1 b=2 c=3 d=4" << QStringList{};
        QTest::newRow("from before the start") << -1 << 0 << "a=1 b=2 c=3 d=4" << QStringList{};
    }
    void moveRowMovesOneRow() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, after);
        QFETCH(QStringList, sent);
        Watched watched("a=1 b=2 c=3 d=4");
        watched.model.moveRow(from, to);
        QCOMPARE(watched.sent, sent);
        QCOMPARE(textOf(watched.model.rows()), after);
        QCOMPARE(watched.shown(), after);
        // A later list in the moved order changes nothing more.
        watched.sent.clear();
        watched.model.setRows(rowsFrom(after));
        QCOMPARE(watched.sent, QStringList{});
    }

    // Delegates read the fields as required properties; a changed row updates
    // its delegate in place, and only a new row makes a new one.
    void delegatesReadTheFieldsAndKeepTheirItems() {
        // The model is declared first, so it outlives the root object built from the component.
        RecordListModel<TestRow> model;
        model.setRows(rowsFrom("a=one:1 b=two:2"));
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            Item {
                property alias model: repeater.model
                property alias repeater: repeater
                Repeater {
                    id: repeater
                    delegate: Item {
                        required property string name
                        required property string value
                        required property int rank
                        objectName: name + "=" + value + ":" + rank
                    }
                }
            })",
                          QUrl());
        // The unique_ptr deletes the root, and with it the Repeater, before the component, the
        // engine and the model are destroyed.
        std::unique_ptr<QObject> root(
            component.createWithInitialProperties({{"model", QVariant::fromValue<QObject*>(&model)}}));
        // A null root means the QML did not load; errorString says why.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto* repeater = root->property("repeater").value<QQuickItem*>();
        const auto shown = [repeater] {
            QStringList names;
            for (int i = 0; i < repeater->property("count").toInt(); ++i) {
                QQuickItem* item = nullptr;
                // The Repeater's itemAt is called by name through the meta-object, since only
                // QQuickItem is used here.
                QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
                names.append(item->objectName());
            }
            return names;
        };
        const auto itemAt = [repeater](int i) {
            QQuickItem* item = nullptr;
            QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
            return item;
        };
        QCOMPARE(shown(), (QStringList{"a=one:1", "b=two:2"}));
        QQuickItem* second = itemAt(1);

        // z is inserted at the top, and b moves to index 2 with a new value and rank; the delegate
        // that showed b must now show it there.
        model.setRows(rowsFrom("z=new:0 a=one:1 b=three:3"));
        QCOMPARE(shown(), (QStringList{"z=new:0", "a=one:1", "b=three:3"}));
        // The same pointer proves that the delegate was updated in place rather than rebuilt.
        QCOMPARE(itemAt(2), second);
    }
};

QTEST_MAIN(RecordListModelTest)
#include "tst_record_list_model.moc"
