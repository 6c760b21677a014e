// The preview layout, the download list and the PTZ records of the client database.
#include <string>

#include "Business/Database/DatabaseConfig.h"
#include "Business/Database/DatabaseResult.h"
#include "Business/Database/RowFields.h"
#include "Business/Database/WriteTransaction.h"

namespace DBCONFIG {
namespace {

using rows::ForEachRow;
using rows::ReadFlag;
using rows::ReadInt;
using rows::ReadText;

// Presets, tracks and scans: one pattern over three tables of (user, number, name, camera).
struct PtzTable {
    // The table and the two column names are pasted into the statement text; the user and camera
    // columns have the same name in all three tables and are written out in the functions below.
    const char* table;
    const char* numberColumn;
    const char* nameColumn;
};
constexpr PtzTable kPresets{"CameraPreset", "iPresetIndex", "cPresetName"};
constexpr PtzTable kTracks{"CameraTrack", "iTrackIndex", "cTrackName"};
constexpr PtzTable kScans{"CameraScan", "iScanIndex", "cScanName"};

// Table and column names are the code's own; only values are bound.
std::string Sql(const PtzTable& t, const char* head, const char* tail) {
    // Sql(kScans, "delete from ", " where iUserNo = ?") gives "delete from CameraScan where
    // iUserNo = ?"; head and tail must bring their own spaces.
    return std::string(head) + t.table + tail;
}

// Reads the presets, tracks or scans of one camera. The two member pointers tell which fields of
// Record receive the number and the name, and N follows from the name array, so ReadText gets the
// array with its true size. Records are appended to list, which is not cleared; the caller starts
// with an empty one to get just this camera.
template <typename Record, size_t N>
int GetNamed(const LocalDatabase& file, const PtzTable& t, int userNo, const char* cameraId,
             std::vector<Record>& list, int Record::*number, char (Record::*name)[N]) {
    if (cameraId == nullptr) return kDbErrNullArgument;
    SqlResultSet result;
    // The temporary string from Sql lives until the whole call has ended, so its c_str() stays
    // valid while Read uses it.
    const int rc =
        file.Read(Sql(t, "select * from ", " where iUserNo = ? and cCameraId = ?").c_str(),
                  {userNo, cameraId}, result);
    if (rc != kDbOk) return rc;
    ForEachRow(result, [&](const SqlResultSet& row) {
        Record record;
        ReadInt(record.*number, row, t.numberColumn);
        ReadText(record.*name, row, t.nameColumn);
        CopyFitting(record.cCameraId, cameraId);
        list.push_back(record);
    });
    return kDbOk;
}

// Stores a name under user, camera and number: an existing entry is renamed, otherwise a new one
// is inserted. The lookup and the write share one transaction, so the choice between them rests on
// the state that is then changed.
int SetNamed(const LocalDatabase& file, const PtzTable& t, int userNo, const std::string& cameraId,
             int number, const std::string& name) {
    // For kPresets this gives " where iUserNo = ? and cCameraId = ? and iPresetIndex = ?". The
    // same text serves the lookup and the update, so both address the same rows.
    const std::string where =
        std::string(" where iUserNo = ? and cCameraId = ? and ") + t.numberColumn + " = ?";
    WriteTransaction write(file, WriteTransaction::kReportBoth);
    SqlResultSet found;
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Query(Sql(t, "select * from ", where.c_str()).c_str(),
                         {userNo, cameraId, number}, found);
    if (rc != kDbOk) return rc;
    if (!found.rows.empty()) {
        // The set clause stands before the where clause, so name is bound first and the three key
        // values follow.
        const std::string set = std::string(" set ") + t.nameColumn + " = ?" + where;
        rc = write.Run(Sql(t, "update ", set.c_str()).c_str(), {name, userNo, cameraId, number},
                       kDbErrInsert);
    } else {
        // The values are bound in the order of this column list. For kTracks it reads "(iUserNo,
        // iTrackIndex, cTrackName, cCameraId)"; the camera comes last, unlike in the where clause.
        const std::string columns = std::string("(iUserNo, ") + t.numberColumn + ", " +
                                    t.nameColumn + ", cCameraId) values(?, ?, ?, ?)";
        rc = write.Run(Sql(t, "insert into ", columns.c_str()).c_str(),
                       {userNo, number, name, cameraId}, kDbErrInsert);
    }
    return rc == kDbOk ? write.Commit() : rc;
}

// Deletes by the same three keys that SetNamed writes under. A null camera id is refused first;
// the setters need no such test because they take the id from a record's field.
int RemoveNamed(const LocalDatabase& file, const PtzTable& t, int userNo, const char* cameraId,
                int number) {
    if (cameraId == nullptr) return kDbErrNullArgument;
    const std::string where =
        std::string(" where iUserNo = ? and cCameraId = ? and ") + t.numberColumn + " = ?";
    return WriteOneStatement(file, WriteTransaction::kReportBoth,
                             Sql(t, "delete from ", where.c_str()).c_str(),
                             {userNo, cameraId, number}, kDbErrDelete);
}

}  // namespace

int DatabaseConfig::LoadViewStatusList(int userNo, std::vector<KvDOMAIN::ViewStatus>& list) {
    SqlResultSet result;
    const int rc = file_.Read("select * from ViewStatus where iUserNo = ?", {userNo}, result);
    if (rc != kDbOk) return rc;
    // Cleared only after the read succeeded, so a failed read keeps the caller's old layout.
    list.clear();
    ForEachRow(result, [&](const SqlResultSet& row) {
        KvDOMAIN::ViewStatus view;
        ReadInt(view.WndNo, row, "WndNo");
        ReadText(view.CameraId, row, "CameraId");
        ReadFlag(view.IsRecording, row, "IsRecording");
        list.push_back(view);
    });
    return kDbOk;
}

// Swaps the user's whole layout: old rows are deleted, then one row is inserted per list entry.
// The commit comes only after the last insert succeeded, and a failed step returns its own code
// instead. An empty list is valid and leaves the user without a layout.
int DatabaseConfig::ReplaceViewStatusList(int userNo,
                                          const std::vector<KvDOMAIN::ViewStatus>& list) {
    WriteTransaction write(file_, WriteTransaction::kReportCommit);
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Run("delete from ViewStatus where iUserNo = ?", {userNo}, kDbErrDelete);
    for (size_t i = 0; rc == kDbOk && i < list.size(); ++i) {
        const KvDOMAIN::ViewStatus& v = list[i];
        rc = write.Run(
            "insert into ViewStatus(iUserNo, WndNo, CameraId, IsRecording)"
            " values(?, ?, ?, ?)",
            {userNo, v.WndNo, TextOfField(v.CameraId), v.IsRecording ? 1 : 0}, kDbErrInsert);
    }
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::LoadDownloadInfoList(int userNo, std::vector<KvDOMAIN::DownloadInfo>& list) {
    SqlResultSet result;
    const int rc = file_.Read("select * from DownloadInfo where iUserNo = ?", {userNo}, result);
    if (rc != kDbOk) return rc;
    list.clear();
    ForEachRow(result, [&](const SqlResultSet& row) {
        KvDOMAIN::DownloadInfo info;
        ReadText(info.CameraId, row, "CameraId");
        ReadInt(info.StartTime, row, "StartTime");
        ReadInt(info.EndTime, row, "EndTime");
        ReadInt(info.Target, row, "Target");
        ReadInt(info.RecordSize, row, "RecordSize");
        ReadText(info.FilePath, row, "FilePath");
        ReadInt(info.Status, row, "Status");
        list.push_back(info);
    });
    return kDbOk;
}

// Works like ReplaceViewStatusList: the list passed in becomes the complete stored list, so an
// entry left out of it is deleted. To change one status, the caller has to pass the others along.
int DatabaseConfig::ReplaceDownloadInfoList(int userNo,
                                            const std::vector<KvDOMAIN::DownloadInfo>& list) {
    WriteTransaction write(file_, WriteTransaction::kReportCommit);
    int rc = write.Begin();
    if (rc == kDbOk)
        rc = write.Run("delete from DownloadInfo where iUserNo = ?", {userNo}, kDbErrDelete);
    for (size_t i = 0; rc == kDbOk && i < list.size(); ++i) {
        const KvDOMAIN::DownloadInfo& d = list[i];
        rc = write.Run(
            "insert into DownloadInfo(iUserNo, CameraId, StartTime, EndTime, Target,"
            " RecordSize, FilePath, Status) values(?, ?, ?, ?, ?, ?, ?, ?)",
            {userNo, TextOfField(d.CameraId), d.StartTime, d.EndTime, d.Target, d.RecordSize,
             TextOfField(d.FilePath), d.Status},
            kDbErrInsert);
    }
    return rc == kDbOk ? write.Commit() : rc;
}

int DatabaseConfig::GetPTZPreset(int userNo, const char* cameraId,
                                 std::vector<KvDOMAIN::CameraPreset>& list) {
    return GetNamed(file_, kPresets, userNo, cameraId, list, &KvDOMAIN::CameraPreset::iPresetIndex,
                    &KvDOMAIN::CameraPreset::cPresetName);
}

// TextOfField turns the record's character arrays into strings for SetNamed. Saving number 3 twice
// for one camera and user leaves one preset with the second name.
int DatabaseConfig::SetPTZPreset(int userNo, const KvDOMAIN::CameraPreset& preset) {
    return SetNamed(file_, kPresets, userNo, TextOfField(preset.cCameraId), preset.iPresetIndex,
                    TextOfField(preset.cPresetName));
}

int DatabaseConfig::RemovePTZPreset(int userNo, const char* cameraId, int preset) {
    return RemoveNamed(file_, kPresets, userNo, cameraId, preset);
}

int DatabaseConfig::GetPTZTrack(int userNo, const char* cameraId,
                                std::vector<KvDOMAIN::CameraTrack>& list) {
    return GetNamed(file_, kTracks, userNo, cameraId, list, &KvDOMAIN::CameraTrack::iTrackIndex,
                    &KvDOMAIN::CameraTrack::cTrackName);
}

int DatabaseConfig::SetPTZTrack(int userNo, const KvDOMAIN::CameraTrack& track) {
    return SetNamed(file_, kTracks, userNo, TextOfField(track.cCameraId), track.iTrackIndex,
                    TextOfField(track.cTrackName));
}

int DatabaseConfig::RemoveTrack(int userNo, const char* cameraId, int track) {
    return RemoveNamed(file_, kTracks, userNo, cameraId, track);
}

int DatabaseConfig::GetPTZScan(int userNo, const char* cameraId,
                               std::vector<KvDOMAIN::CameraScan>& list) {
    return GetNamed(file_, kScans, userNo, cameraId, list, &KvDOMAIN::CameraScan::iScanIndex,
                    &KvDOMAIN::CameraScan::cScanName);
}

int DatabaseConfig::SetPTZScan(int userNo, const KvDOMAIN::CameraScan& scan) {
    return SetNamed(file_, kScans, userNo, TextOfField(scan.cCameraId), scan.iScanIndex,
                    TextOfField(scan.cScanName));
}

int DatabaseConfig::RemovePTZScan(int userNo, const char* cameraId, int scan) {
    return RemoveNamed(file_, kScans, userNo, cameraId, scan);
}

// A tour is a set of rows, one per preset, that share user, camera and tour number. Only the
// preset number is read from the row; tour and camera repeat the arguments that the query matched.
// Points are appended to list.
int DatabaseConfig::GetPTZTour(int userNo, const char* cameraId, int tour,
                               std::vector<KvDOMAIN::CameraTour>& list) {
    if (cameraId == nullptr) return kDbErrNullArgument;
    SqlResultSet result;
    const int rc = file_.Read(
        "select * from CameraTour where iUserNo = ? and cCameraId = ? and iTourIndex = ?",
        {userNo, cameraId, tour}, result);
    if (rc != kDbOk) return rc;
    ForEachRow(result, [&](const SqlResultSet& row) {
        KvDOMAIN::CameraTour point;
        ReadInt(point.iPresetIndex, row, "iPresetIndex");
        point.iTourIndex = tour;
        CopyFitting(point.cCameraId, cameraId);
        list.push_back(point);
    });
    return kDbOk;
}

// Inserts without looking for an equal row first, unlike SetNamed, and does not check that the
// preset has a row in CameraPreset.
int DatabaseConfig::AddPTZPresetToPTZTour(int userNo, const KvDOMAIN::CameraTour& point) {
    return WriteOneStatement(
        file_, WriteTransaction::kReportBoth,
        "insert into CameraTour(iUserNo, iPresetIndex, iTourIndex, cCameraId) values(?, ?, ?, ?)",
        {userNo, point.iPresetIndex, point.iTourIndex, TextOfField(point.cCameraId)}, kDbErrInsert);
}

// Removes each row of the tour that names this preset, so a preset added twice disappears with one
// call.
int DatabaseConfig::RemovePTZPresetFromPTZTour(int userNo, const char* cameraId, int tour,
                                               int preset) {
    if (cameraId == nullptr) return kDbErrNullArgument;
    return WriteOneStatement(file_, WriteTransaction::kReportBoth,
                             "delete from CameraTour where iUserNo = ? and cCameraId = ?"
                             " and iTourIndex = ? and iPresetIndex = ?",
                             {userNo, cameraId, tour, preset}, kDbErrDelete);
}

// Empties the tour in one statement. The presets themselves stay, since they live in CameraPreset.
int DatabaseConfig::RemoveAllPTZPresetOfPTZTour(int userNo, const char* cameraId, int tour) {
    if (cameraId == nullptr) return kDbErrNullArgument;
    return WriteOneStatement(
        file_, WriteTransaction::kReportBoth,
        "delete from CameraTour where iUserNo = ? and cCameraId = ? and iTourIndex = ?",
        {userNo, cameraId, tour}, kDbErrDelete);
}

}  // namespace DBCONFIG
