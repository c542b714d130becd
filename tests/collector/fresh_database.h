#pragma once
// The database the collector's contract tests run on: each test program links one way of
// making it (an SQLite file in a temporary folder, or a database on the test's own PostgreSQL
// server), so the same tests run on both.

#include <string>

namespace kavo::test {

// A new, empty database, as `--db` takes it.
std::string freshDatabase();
// Whether the tests of this program can run; else the reason to skip them.
bool databasesAvailable(std::string& reason);
// The kind of database, for messages ("sqlite", "postgres").
const char* databaseKind();

} // namespace kavo::test
