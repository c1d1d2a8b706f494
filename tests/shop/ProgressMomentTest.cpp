// The moment in the progress lines: regional short date and long time, the date alone at
// exactly midnight.
#include "shop/ProgressMoment.h"
#include "ShopFixture.h"
#include "support/RegionalFormat.h"

using namespace wc;
using namespace wc::test;

namespace {

// One locale, a time on a fixed date, and the exact text that is expected.
struct MomentCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    QTime time;
    const char* shown;
};

class ProgressMoment : public ::testing::TestWithParam<MomentCase> {};

TEST_P(ProgressMoment, showsRegionalShortDateThenLongTimeWithoutTimeZone) {
    const MomentCase& c = GetParam();
    // The format object stays alive across the call, so the moment is formatted under this locale.
    const RegionalFormat format(QLocale(c.language, c.territory));
    // The date is fixed so that only the locale and the time vary between cases.
    EXPECT_EQ(progressMoment(QDateTime(QDate(2026, 3, 5), c.time)), c.shown);
}

// A millisecond past midnight already shows the time, as 00:00:00, because milliseconds are not
// displayed.
INSTANTIATE_TEST_SUITE_P(
    Formats, ProgressMoment,
    ::testing::Values(
        MomentCase{"american", QLocale::English, QLocale::UnitedStates, QTime(14, 7, 9), "3/5/26 2:07:09 PM"},
        MomentCase{"romanian", QLocale::Romanian, QLocale::Romania, QTime(14, 7, 9), "05.03.2026 14:07:09"},
        MomentCase{"german", QLocale::German, QLocale::Germany, QTime(14, 7, 9), "05.03.26 14:07:09"},
        // Only exactly midnight leaves the time out.
        MomentCase{"midnightDateAlone", QLocale::Romanian, QLocale::Romania, QTime(0, 0), "05.03.2026"},
        MomentCase{"oneMillisecondAfterMidnight", QLocale::Romanian, QLocale::Romania, QTime(0, 0, 0, 1),
                   "05.03.2026 00:00:00"},
        MomentCase{"oneSecondAfterMidnight", QLocale::Romanian, QLocale::Romania, QTime(0, 0, 1),
                   "05.03.2026 00:00:01"}),
    [](const auto& info) { return std::string(info.param.name); });

class ProgressLines : public ShopFixture {};

TEST_F(ProgressLines, carryTheMomentTheyWereWritten) {
    const RegionalFormat romanian(QLocale(QLocale::Romanian, QLocale::Romania));
    shop.enqueue(Reply::json(lastPage()));

    // The two readings bracket every moment the fetch could have written into its lines.
    const QDateTime before = QDateTime::currentDateTime();
    EXPECT_EQ(fetch(), "<none>");
    const QDateTime after = QDateTime::currentDateTime();

    QStringList possible;
    // Starting at before's whole second, each second up to after is tried. One millisecond is
    // added so that a second at midnight still formats with its time: a run crossing from
    // 23:59:59.6 to 00:00:00.3 yields "00:00:00" rather than the date alone.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        possible << progressMoment(t.addMSecs(1));
    const QStringList lines = memo();
    // Exactly the start line and the end line are expected.
    ASSERT_EQ(lines.size(), 2);
    const QString start = QStringLiteral("Incepe preluarea comenzilor ( ");
    const QString end = QStringLiteral("Sfarsit ( ");
    ASSERT_TRUE(lines[0].startsWith(start) && lines[0].endsWith(" )")) << lines[0].toStdString();
    ASSERT_TRUE(lines[1].startsWith(end) && lines[1].endsWith(" )")) << lines[1].toStdString();
    // Dropping the prefix and the trailing " )" leaves only the moment, which must be one of the
    // candidates.
    EXPECT_TRUE(possible.contains(lines[0].mid(start.size()).chopped(2))) << lines[0].toStdString();
    EXPECT_TRUE(possible.contains(lines[1].mid(end.size()).chopped(2))) << lines[1].toStdString();
}

} // namespace
