/*
 * For every tool in the catalogue, opens that tool over the main menu in a 320-pixel-wide window
 * and checks its header. The title, measured as drawn, must stay inside the window and must not
 * overlap any visible item of the action or status rows or the quick switcher, and each of those
 * items must stay inside the window too.
 */
#include "navigation/navigator.h"
#include "navigation/tool_catalogue.h"
#include "screen_harness.h"
#include "screens/menu/main_menu_screen.h"

#include <QQuickItem>
#include <QTest>
#include <algorithm>

namespace {

// Both callers pass the item's own width; the box is mapped into scene coordinates so items in
// different parents can be compared.
QRectF sceneBox(const QQuickItem& item, qreal width) {
    return item.mapRectToScene(QRectF(0, 0, width, item.height()));
}

// The title as drawn: an elided text is as wide as what it shows.
QRectF titleBox(const QQuickItem& title) {
    // For example, a centred title 200 wide that draws 120 pixels spans 40 to 160 of its item, so
    // nothing placed beside the empty margins counts as an overlap.
    const qreal drawn = std::min(title.width(), title.property("contentWidth").toReal());
    const bool centred = title.property("horizontalAlignment").toInt() == Qt::AlignHCenter;
    const QRectF whole = sceneBox(title, title.width());
    return centred ? QRectF(whole.center().x() - drawn / 2, whole.top(), drawn, whole.height())
                   : QRectF(whole.left(), whole.top(), drawn, whole.height());
}

} // namespace

// Every tool's header at the narrowest width: the title never runs under the
// chip, the actions or the switcher, and nothing leaves the window.
class ScreenHeaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headersKeepApartWhenNarrow_data() {
        QTest::addColumn<QString>("tool");
        for (const ToolEntry& tool : toolCatalogue())
            QTest::newRow(qPrintable(tool.key)) << tool.key;
    }

    void headersKeepApartWhenNarrow() {
        QFETCH(QString, tool);
        ScreenHarness::Options narrow;
        narrow.size = QSize(320, 640);
        ScreenHarness h(narrow);
        h.show(new MainMenuScreen(h.state()), h.state().navigator().createTool(tool));
        QQuickItem* header = h.item("screenHeader");
        QVERIFY(header);
        QQuickItem* titleText = findVisible(header, "headerTitle");
        QVERIFY(titleText);
        const QRectF title = titleBox(*titleText);
        QVERIFY(title.left() >= 0 && title.right() <= 320);
        QList<QQuickItem*> others;
        // The rows' children are checked one by one, since a row may span empty space the title is
        // allowed to share.
        for (const char* name : {"headerActions", "headerStatus"})
            if (QQuickItem* row = findVisible(header, name))
                others += row->childItems();
        if (QQuickItem* switcher = findVisible(header, "quickSwitcherButton"))
            others.append(switcher);
        for (QQuickItem* other : others) {
            // Hidden or zero-width children take no room and are skipped.
            if (!other->isVisible() || other->width() <= 0)
                continue;
            const QRectF box = sceneBox(*other, other->width());
            QVERIFY2(box.left() >= 0 && box.right() <= 320, qPrintable(other->objectName()));
            QVERIFY2(!box.intersects(title), qPrintable(tool + ": title under " + other->objectName()));
        }
    }
};

QTEST_MAIN(ScreenHeaderTest)
#include "tst_screen_header.moc"
