#pragma once
// Result codes shared by the three local databases.

namespace DBCONFIG {

constexpr int kDbOk = 0;
constexpr int kDbErrUnknownKey = -1;    // an OEM key number without a key text
constexpr int kDbErrNullArgument = -5;  // no path
constexpr int kDbErrOpen = -201;        // path of 256 characters or more, or open failed
constexpr int kDbErrClose = -202;
constexpr int kDbErrBegin = -203;
constexpr int kDbErrCommit = -205;
constexpr int kDbErrInsert = -206;  // an insert, or an update that writes a record
constexpr int kDbErrDelete = -207;
constexpr int kDbErrAutoLoginFlag = -208;
constexpr int kDbErrQuery = -209;  // also an unexpected row count or a missing column
constexpr int kDbErrNoRow = -211;
constexpr int kDbErrLogNotOpen = -214;

}  // namespace DBCONFIG
