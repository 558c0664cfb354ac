#pragma once

#include "platform/Result.h"

#include <string>

// Where the production register lives, named by a URL:
//
//   postgresql://user[:password]@host[:port]/dbname[?sslmode=...]
//   postgresql://user@/dbname?host=/path/to/socket/folder
//   sqlite:/path/to/file  (or sqlite:///path/to/file)

namespace orvane {

enum class RegisterEngine { SQLite, PostgreSQL };

struct RegisterLocation
{
    RegisterEngine engine = RegisterEngine::SQLite;
    std::string path; // SQLite: the database file
    // PostgreSQL; an empty field leaves libpq its default (the login name,
    // ~/.pgpass, the local socket, port 5432).
    std::string user;
    std::string password;
    std::string host; // a name, an address, or a socket folder (starts with /)
    int port = 0;
    std::string database;
    std::string sslMode;
    int connectTimeoutSeconds = 0; // 0: the register's own

    // For messages: which database, never the password.
    std::string where() const;
};

Result<RegisterLocation> parseRegisterUrl(const std::string &url);

} // namespace orvane
