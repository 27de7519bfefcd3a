// Connection strings, connection failures and what a connection knows about its database.
#include "platform/db/connection.hpp"
#include "platform/db/db_error.hpp"
#include "platform/db/sql_script.hpp"
#include "platform/db/test_databases.hpp"

#include <gtest/gtest.h>
#include <thread>

namespace qr::test {
namespace {

using db::Engine;

TEST(ConnectionString, ParsesEachForm) {
    struct Case {
        const char* text;
        Engine engine;
        const char* path;
        const char* user;
        const char* password;
        const char* host;
        int port;
        const char* database;
        const char* odbc;
    };
    const Case cases[] = {
        {"sqlite:/tmp/jobs/vendor.db", Engine::SQLite, "/tmp/jobs/vendor.db", "", "", "", 5432, "",
         ""},
        {"sqlite::memory:", Engine::SQLite, ":memory:", "", "", "", 5432, "", ""},
        {"postgresql://estimator@db.example:6543/vendor", Engine::PostgreSQL, "", "estimator", "",
         "db.example", 6543, "vendor", ""},
        {"postgresql://est:s%40cret@10.0.0.5/master", Engine::PostgreSQL, "", "est", "s@cret",
         "10.0.0.5", 5432, "master", ""},
        {"postgres://postgres@/jobs?host=/run/qr-pg", Engine::PostgreSQL, "", "postgres", "",
         "/run/qr-pg", 5432, "jobs", ""},
        {"odbc:DSN=Jobs;UID=sa;PWD=x", Engine::Odbc, "", "", "", "", 5432, "",
         "DSN=Jobs;UID=sa;PWD=x"},
    };
    for (const Case& c : cases) {
        const db::ConnectionSpec parsed = db::parseConnectionString(c.text);
        EXPECT_EQ(parsed.engine, c.engine) << c.text;
        EXPECT_EQ(parsed.path, c.path) << c.text;
        EXPECT_EQ(parsed.user, c.user) << c.text;
        EXPECT_EQ(parsed.password, c.password) << c.text;
        EXPECT_EQ(parsed.host, c.host) << c.text;
        EXPECT_EQ(parsed.port, c.port) << c.text;
        EXPECT_EQ(parsed.database, c.database) << c.text;
        EXPECT_EQ(parsed.odbc, c.odbc) << c.text;
    }
}

TEST(ConnectionString, MalformedStringsAreRefusedNamingTheMaskedString) {
    struct Case {
        const char* text;
        const char* shown;
        const char* why;
    };
    const Case cases[] = {
        {"mysql://root@host/db", "'mysql://root@host/db'", "unknown kind"},
        {"sqlite:", "'sqlite:'", "no database file"},
        {"postgresql://u:hunter2@host:port/db", "'postgresql://u:***@host:port/db'", "port"},
        {"postgresql://u:hunter2@host:5432", "'postgresql://u:***@host:5432'", "no database"},
        {"postgresql://u@host/db?sslmode=x", "'postgresql://u@host/db?sslmode=x'", "sslmode"},
        {"odbc:  ", "'odbc:  '", "no ODBC"},
        {"", "''", "unknown kind"},
    };
    for (const Case& c : cases) {
        try {
            db::parseConnectionString(c.text);
            ADD_FAILURE() << c.text << " accepted";
        } catch (const Error& error) {
            EXPECT_NE(error.description().find(c.shown), std::string::npos) << error.description();
            EXPECT_NE(error.description().find(c.why), std::string::npos) << error.description();
            EXPECT_EQ(error.description().find("hunter2"), std::string::npos);
        }
    }
}

TEST(ConnectionString, PasswordsAreMaskedInEveryForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://u:pw@h:1/d", "postgresql://u:***@h:1/d"},
        {"postgresql://u@h/d?password=pw&host=/s", "postgresql://u@h/d?password=***&host=/s"},
        // Found by the connection-string fuzz target: "password=" earlier in the path hid the
        // query's real password from the mask.
        {"postgresql://u/password=@jobs?password=/", "postgresql://u/password=@jobs?password=***"},
        {"postgresql://u@h/d?host=/s&password=a&password=b",
         "postgresql://u@h/d?host=/s&password=***&password=***"},
        {"postgresql://u:p?w@h/d", "postgresql://u:***@h/d"},
        {"postgresql://h:5432/d?user=a@b", "postgresql://h:5432/d?user=a@b"},
        {"odbc:Driver={SQL Server};Server=s;Uid=u;Pwd=pw;Database=d",
         "odbc:Driver={SQL Server};Server=s;Uid=u;Pwd=***;Database=d"},
        {"odbc:DSN=x;PASSWORD={p;w};UID=u", "odbc:DSN=x;PASSWORD=***;UID=u"},
        {"sqlite:/tmp/pw.db", "sqlite:/tmp/pw.db"},
    };
    for (const auto& [text, masked] : cases)
        EXPECT_EQ(db::maskConnectionString(text), masked);
}

TEST(Connection, UnreachableDatabasesGiveAnErrorNamingTheString) {
    TempDir dir;
    const std::string missingFolder = "sqlite:" + (dir.path() / "no/such/folder/x.db").string();
    const char* unreachable[] = {"postgresql://nobody:topsecret@127.0.0.1:1/none",
                                 "odbc:Driver={NoSuchDriver};Server=x;PWD=topsecret"};
    std::vector<std::string> strings{missingFolder, unreachable[0], unreachable[1]};
    for (const std::string& text : strings) {
        try {
            db::Connection connection(text);
            ADD_FAILURE() << text << " opened";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), db::dberr::kProviderError);
            EXPECT_NE(error.description().find(db::maskConnectionString(text)), std::string::npos)
                << error.description();
            EXPECT_EQ(error.description().find("topsecret"), std::string::npos);
        }
    }
}

TEST(Connection, UseOnAnotherThreadIsRefusedWithAClearError) {
    TempDir dir;
    db::Connection connection("sqlite:" + (dir.path() / "t.db").string());
    std::string description;
    std::thread([&] {
        try {
            connection.execute("CREATE TABLE t (i INTEGER)");
        } catch (const Error& error) {
            description = error.description();
        }
    }).join();
    EXPECT_NE(description.find("another thread"), std::string::npos) << description;
    EXPECT_NO_THROW(connection.execute("CREATE TABLE t (i INTEGER)"));
}

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments) {
    const auto statements = db::splitSqlScript(
        "-- heading; not a statement\n"
        "CREATE TABLE t (s VARCHAR(9));\n"
        "INSERT INTO t VALUES ('a;b'); /* c; d */ INSERT INTO t VALUES ('it''s');\n"
        "SELECT \"x;y\", [p;q] FROM t;;  \n");
    ASSERT_EQ(statements.size(), 4u);
    EXPECT_EQ(statements[0], "CREATE TABLE t (s VARCHAR(9))");
    EXPECT_EQ(statements[1], "INSERT INTO t VALUES ('a;b')");
    EXPECT_EQ(statements[2], "INSERT INTO t VALUES ('it''s')");
    EXPECT_EQ(statements[3], "SELECT \"x;y\", [p;q] FROM t");
}

class ConnectionTest : public BackendTest {};

TEST_P(ConnectionTest, KnowsItsEngineAndGrammar) {
    const db::Dialect expected =
        GetParam() == Backend::SQLite ? db::Dialect::SQLite : db::Dialect::PostgreSQL;
    EXPECT_EQ(connection().dialect(), expected) << "ODBC asks the database how it joins text";
    EXPECT_EQ(connection().describe(), db::maskConnectionString(database().connectionString()));
    connection().execute("CREATE TABLE Sizes (sWidth VARCHAR(9), sHeight VARCHAR(9))");
    connection().execute("INSERT INTO Sizes VALUES ('48 1/4', NULL)");
    EXPECT_TRUE(connection().tableExists("sizes"));
    EXPECT_FALSE(connection().tableExists("Nothing"));
    auto rows = connection().openRecordset(
        "SELECT " + connection().concatenate({"sWidth", "'x'", "sHeight"}) + " AS sKey FROM Sizes");
    EXPECT_EQ(rows->value("sKey"), Variant("48 1/4x")) << "a Null part does not null the key";
}

TEST_P(ConnectionTest, TransactionsRollBackUnlessCommitted) {
    connection().execute("CREATE TABLE Log (sText VARCHAR(20))");
    {
        db::Transaction transaction(connection());
        connection().execute("INSERT INTO Log VALUES (?)", {Variant("dropped")});
    }
    {
        db::Transaction transaction(connection());
        connection().execute("INSERT INTO Log VALUES (?)", {Variant("kept")});
        transaction.commit();
    }
    EXPECT_FALSE(connection().inTransaction());
    auto rows = connection().openRecordset("Log");
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(rows->value("sText"), Variant("kept"));
}

TEST_P(ConnectionTest, ParametersKeepTheirTypes) {
    connection().execute(
        "CREATE TABLE Typed (cAmount NUMERIC(19,4), dWhen TIMESTAMP, "
        "bFlag BOOLEAN, pSize DOUBLE PRECISION, iCount INTEGER, sText VARCHAR(9))");
    const Variant row[] = {Variant(*Currency::parseDecimal("1234.5678")),
                           Variant(Date::fromParts(2024, 6, 30, 8, 15, 0)),
                           Variant(true),
                           Variant(0.30000000000000004),
                           Variant(std::int32_t{-7}),
                           Variant::null()};
    connection().executeMany("INSERT INTO Typed VALUES (?, ?, ?, ?, ?, ?)",
                             {std::vector<Variant>(std::begin(row), std::end(row))});
    auto rows = connection().openRecordset("Typed");
    const char* columns[] = {"cAmount", "dWhen", "bFlag", "pSize", "iCount", "sText"};
    for (std::size_t i = 0; i < std::size(columns); ++i)
        EXPECT_EQ(rows->value(columns[i]), row[i]) << columns[i];
}

TEST_P(ConnectionTest, RowsOpenedAsADataControlOpensThemAreASnapshotUntilReopened) {
    connection().execute("CREATE TABLE Jobs (JobID INTEGER PRIMARY KEY, mnotes TEXT)");
    connection().execute("INSERT INTO Jobs VALUES (1, 'first')");
    // The engine's data control sees only the row-provider side of a connection.
    const auto other = database().connect();
    RowProvider& provider = *other;
    const std::string source = "Select * FROM Jobs WHERE JobID=1";
    auto rows = provider.openRows(source, CursorType::Static, LockType::Optimistic);
    EXPECT_EQ(rows->value("mNotes"), Variant("first"));

    connection().execute("UPDATE Jobs SET mnotes='merged' WHERE JobID=1");
    EXPECT_EQ(rows->value("mNotes"), Variant("first")) << "a snapshot";
    rows = provider.openRows(source, CursorType::Static, LockType::Optimistic);
    EXPECT_EQ(rows->value("mNotes"), Variant("merged"));
    EXPECT_EQ(provider.describe(), db::maskConnectionString(database().connectionString()));
}

QR_INSTANTIATE_ON_ALL_BACKENDS(ConnectionTest);

} // namespace
} // namespace qr::test
