#include "grid/RowView.h"
#include "LogModel.h"
#include "grid/GridModel.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTest>
#include <gtest/gtest.h>

namespace wc::grid {
namespace {

// A grid model that tells of a change to its rows with the finer signals a model may send in
// place of a reset.
class AnnouncingModel : public GridModel {
public:
    template <typename Change> void asLayoutChange(Change change) {
        emit layoutAboutToBeChanged();
        quietly(change);
        emit layoutChanged();
    }
    template <typename Change> void asRowsInserted(int first, int last, Change change) {
        beginInsertRows({}, first, last);
        quietly(change);
        endInsertRows();
    }
    template <typename Change> void asRowsRemoved(int first, int last, Change change) {
        beginRemoveRows({}, first, last);
        quietly(change);
        endRemoveRows();
    }

    // The indexes the model keeps up to date at its every change.
    qsizetype persistentIndexes() const { return persistentIndexList().size(); }

private:
    template <typename Change> void quietly(Change change) {
        const QSignalBlocker quiet(this);
        change();
    }
};

// The rows alone over the order log's columns.
class Rows : public ::testing::Test {
protected:
    void SetUp() override {
        source = test::makeLogModel(120);
        for (const auto& f : test::kLogFields)
            model.addColumn({QString::fromLatin1(f.name), f.width, f.kind});
        model.setSourceModel(source.get());
        rows.setModel(&model);
        rows.resize(900, 300);
        rows.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rows));
    }

    int shownLines() {
        int lines = 0;
        for (QModelIndex line = model.index(0, 0); line.isValid(); line = rows.indexBelow(line))
            ++lines;
        return lines;
    }
    // The lines the vertical scroll bar counts.
    int scrolledLines() {
        QApplication::processEvents();
        return rows.verticalScrollBar()->maximum() + rows.rowsPerPage();
    }

    std::unique_ptr<QStandardItemModel> source;
    AnnouncingModel model;
    QWidget scope;
    RowView rows{&scope};
};

TEST_F(Rows, followEveryChangeOfTheModelsRows) {
    ASSERT_EQ(scrolledLines(), 120);
    model.asRowsInserted(120, 149, [this] { source->setRowCount(150); });
    EXPECT_EQ(shownLines(), 150);
    EXPECT_EQ(scrolledLines(), 150);
    model.asRowsRemoved(100, 149, [this] { source->setRowCount(100); });
    EXPECT_EQ(shownLines(), 100);
    EXPECT_EQ(scrolledLines(), 100);

    model.setGroupColumns({0});
    rows.expand(model.index(1, 0));
    ASSERT_EQ(shownLines(), 3 + 33);
    // Regrouped under a layout change: the lines are those of the new groups.
    model.asLayoutChange([this] { model.setGroupColumns({10}); });
    EXPECT_EQ(shownLines(), 7);
    EXPECT_EQ(scrolledLines(), std::max(7, rows.rowsPerPage()));
    EXPECT_EQ(rows.indexAt(rows.visualRect(model.index(6, 0)).center()), model.index(6, 0));
}

// Open groups cost the model nothing to keep, so that opening and closing many stays linear.
TEST_F(Rows, keepOpenGroupsWithoutTheModelTrackingThem) {
    model.setGroupColumns({1}); // id_doc_site: a group for every row
    ASSERT_EQ(shownLines(), 120);
    const qsizetype tracked = model.persistentIndexes();
    for (int group = 0; group < 120; group += 2)
        rows.expand(model.index(group, 0));
    EXPECT_EQ(shownLines(), 120 + 60);
    EXPECT_EQ(model.persistentIndexes(), tracked);

    for (int group = 0; group < 120; group += 2)
        rows.setExpanded(model.index(group, 0), false);
    EXPECT_EQ(shownLines(), 120);
    EXPECT_EQ(model.persistentIndexes(), tracked);
}

TEST_F(Rows, showNothingOfAModelThatIsNotAGridModel) {
    QStandardItemModel other(5, 3);
    static_cast<QAbstractItemView&>(rows).setModel(&other);
    EXPECT_EQ(rows.model(), nullptr);
    EXPECT_EQ(rows.gridModel(), nullptr);
    rows.setFocus();
    QTest::keyClick(&rows, Qt::Key_Down);
    QTest::keyClick(&rows, Qt::Key_Plus);
    EXPECT_FALSE(rows.grab().isNull());
    EXPECT_FALSE(rows.currentIndex().isValid());
}

} // namespace
} // namespace wc::grid
