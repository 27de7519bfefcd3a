#pragma once
// Connection strings as the command line, the tests and the standalone host write them:
//   sqlite:PATH                                   the embedded default (":memory:" allowed)
//   postgresql://user[:password]@host[:port]/db   a firm's shared server
//   postgresql://user@/db?host=/socket/dir        the same over a local socket folder
//   odbc:<ODBC connection string>                 SQL Server, Access and the rest
// Passwords never appear in messages: every text shown to a person goes through
// maskConnectionString.

#include <string>
#include <string_view>

namespace qr::db {

enum class Engine { SQLite, PostgreSQL, Odbc };

/// A parsed connection string. Only the members of its engine are set.
struct ConnectionSpec {
    Engine engine = Engine::SQLite;
    std::string path;                           ///< SQLite: database file (or ":memory:")
    std::string user, password, host, database; ///< PostgreSQL (host may be a socket folder)
    int port = 5432;                            ///< PostgreSQL
    std::string odbc;                           ///< ODBC: the driver's connection string
};

/// Parse `text`; raises Error naming the (masked) string and saying what is wrong when it is
/// not one of the forms above.
ConnectionSpec parseConnectionString(std::string_view text);

/// `text` with any password replaced by "***": the password of a postgresql:// string, and
/// the value of PWD= or Password= in an ODBC string. Safe on malformed strings.
std::string maskConnectionString(std::string_view text);

/// Source named in connection errors.
inline constexpr const char* kConnectionSource = "Connection";

} // namespace qr::db
