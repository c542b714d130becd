#pragma once
// The statements both stores run, with "$n" placeholders (Schema::placeholders turns them into
// the dialect's). Every value a report carries is bound as a parameter, never written into SQL.

#include <cstdint>
#include <string>
#include <string_view>

namespace kavo::collector::sql {

constexpr std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS kavo_schema (version INTEGER NOT NULL)";
constexpr std::string_view kReadVersion = "SELECT MAX(version) FROM kavo_schema";
constexpr std::string_view kClearVersion = "DELETE FROM kavo_schema";
constexpr std::string_view kWriteVersion = "INSERT INTO kavo_schema (version) VALUES ($1)";

// The parameters of each row: received_at, request_path, raw_query, raw_digest, the texts ID
// LRN IP LCD UCD TM, LHF, ET, B1..B10, T1..T10, first_failed_at.
constexpr std::string_view kInsertReportsHead =
    "INSERT INTO reports (received_at, request_path, raw_query, raw_digest, user_id,"
    " lecture_req_num, server_ip, lecture_code, unit_code, time_text, history_flag,"
    " end_position, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, t1, t2, t3, t4, t5, t6, t7, t8,"
    " t9, t10, first_failed_at) VALUES ";
constexpr int kInsertReportParameters = 33;

// $1 raw_digest, $2 raw_query.
constexpr std::string_view kFindReport =
    "SELECT id FROM reports WHERE raw_digest = $1 AND raw_query = $2 ORDER BY id LIMIT 1";
// $1 id, $2 received_at.
constexpr std::string_view kCountResend =
    "UPDATE reports SET resent_count = resent_count + 1, last_resent_at = $2 WHERE id = $1";
// $1 report_id, $2 received_at, $3 failed_since.
constexpr std::string_view kInsertResend =
    "INSERT INTO resends (report_id, received_at, failed_since) VALUES ($1, $2, $3)";

// $1 received_at, $2 request_path, $3 raw_query, $4 reason, $5 resent_since.
constexpr std::string_view kInsertRejection =
    "INSERT INTO rejected (received_at, request_path, raw_query, reason, resent_since)"
    " VALUES ($1, $2, $3, $4, $5)";
// $1 how many to keep.
constexpr std::string_view kTrimRejections =
    "DELETE FROM rejected WHERE id <= (SELECT MAX(id) FROM rejected) - $1";

constexpr std::string_view kSelectReports =
    "SELECT id, received_at, request_path, raw_query, user_id, lecture_req_num, history_flag,"
    " server_ip, lecture_code, unit_code, time_text, end_position, b1, b2, b3, b4, b5, b6, b7,"
    " b8, b9, b10, t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, first_failed_at, resent_count"
    " FROM reports ORDER BY id";
constexpr std::string_view kSelectRejections =
    "SELECT received_at, request_path, raw_query, reason, resent_since FROM rejected ORDER BY id";

// The insert of `rows` reports: kInsertReportsHead and one parameter tuple a row.
std::string insertReports(int rows);

// The key under which a raw query is looked up (FNV-1a, 64 bits, as 16 hexadecimal digits).
std::string digestOf(std::string_view bytes);

} // namespace kavo::collector::sql
