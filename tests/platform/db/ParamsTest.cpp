/*
 * Checks the named-parameter layer. parseSql turns each :name in a statement into a PostgreSQL $n
 * position and lists each distinct name once, leaving alone colons that are not parameters. Params
 * keeps a value under each name and carries it over when a new statement keeps that name.
 */
#include "db/Params.h"
#include "core/Failure.h"

#include <gtest/gtest.h>

using namespace wc::db;

namespace {

struct ParseCase {
    const char* sql;
    const char* expected;
    const char* names;
};

class SqlParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SqlParsing, rewritesOnlyRealParameters) {
    const ParseCase& c = GetParam();
    const ParsedSql parsed = parseSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.text, QByteArray(c.expected));
    EXPECT_EQ(parsed.names.join(','), QString::fromUtf8(c.names));
}

// Names ignore case, so :a and :A share $1. A :: cast, and colons inside quotes, double-quoted
// identifiers, comments, dollar quotes and array slices, are left as they are, and an existing $1
// is not renumbered.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParsing,
    ::testing::Values(
        ParseCase{"select * from f(:pnumesite, :pjson)", "select * from f($1, $2)", "pnumesite,pjson"},
        ParseCase{"select :a::text, :A", "select $1::text, $1", "a"},
        ParseCase{"select ':x', \":y\", 1 -- :z\n/* :w */", "select ':x', \":y\", 1 -- :z\n/* :w */", ""},
        ParseCase{"select 'it''s :x' || :y", "select 'it''s :x' || $1", "y"},
        ParseCase{"select $q$ :x $q$, $1, a[1:2]", "select $q$ :x $q$, $1, a[1:2]", ""},
        ParseCase{"where nume_site   = :nume_site \n  and id_doc_site = :id_doc_site",
                  "where nume_site   = $1 \n  and id_doc_site = $2", "nume_site,id_doc_site"}));

// reset takes the new statement's names. b keeps "kept", set through "B", so lookup ignores case;
// c starts null; a is gone, so byName throws wc::Failure.
TEST(Params, keepValuesOfNamesThatRemainAfterNewStatement) {
    Params params;
    params.reset({"a", "b"});
    params.byName("B").setAsString("kept");
    params.reset({"b", "c"});
    EXPECT_EQ(params.byName("b").asString(), "kept");
    EXPECT_TRUE(params.byName("c").isNull());
    EXPECT_THROW(params.byName("a"), wc::Failure);
}

} // namespace
