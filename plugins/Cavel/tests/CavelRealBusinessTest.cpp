// The configuration pages over the real business library and the client database the schema
// scripts make, read back with the sqlite3 program.
#include <gtest/gtest.h>

#include "plugins/Cavel/tests/CavelTestSupport.h"

namespace cavel_real_business_test {

using cavel::CAlarmWnd;
using cavel::CBasicWnd;
using cavel::CFileWnd;

// Drives the panel's pages over the real business library and checks the rows that end up in the
// databases. Make creates the databases and then the panel, so the pages load whatever its
// optional SQL left there; the page accessors work after it has run. Stored completes this query
// with a quoted key and reads the value for user 7. SettingsEvents counts the save events the
// layer raises, and TearDown drops the panel before the databases it works on.
constexpr const char* kSetting = "select PrimaryValue from Cavel where iUserNo = 7 and ConfigKey = ";

// Hears the business layer's data-update events of the settings type.
class SettingsEvents : public IDataUpdateListener {
public:
    // The object's own address is its key, different from that of any other living listener, and
    // the destructor removes it by the same key. The business object must outlive this one.
    explicit SettingsEvents(IBusiness& business) : business_(business) {
        Key = reinterpret_cast<long>(this);
        AddUpdateType(UpdateData::kSettings);
        business_.AddDataUpdateListener(this);
    }
    ~SettingsEvents() override { business_.RemoveDataUpdateListener(Key); }
    // Counts finished saves; other operations of the settings type pass without effect.
    long OnDataUpdate(UpdateDataType* event) override {
        if (event->Operation == UpdateData::kSettingsSaved) ++saved;
        return 0;
    }
    int saved = 0;  // written on the saving thread, the test's own

private:
    IBusiness& business_;
};

class CavelRealBusinessTest : public ::testing::Test {
protected:
    void SetUp() override { skin_.Use("Nocta"); }
    // The SQL has to take effect before the panel is made, because the pages load their values as
    // the panel is built. Unlike the fixture over the double, nothing here builds a panel on
    // demand: General(), Files() and Alarms() use host_ directly, so a test calls Make first.
    void Make(const std::string& prepare = std::string()) {
        db_ = std::make_unique<pagetest::RealDatabases>(prepare);
        host_ = std::make_unique<caveltest::PanelHost>(db_->Business(), skin_.Module());
    }
    void TearDown() override {
        // The panel uses the business object that db_ owns, so it goes first.
        host_.reset();
        db_.reset();
    }
    // Reads the database and not the layer's memory, so a value that was handed over but not saved
    // does not show. A missing row reads as an empty text, like a row whose value is empty.
    std::string Stored(const char* key) { return db_->Client(std::string(kSetting) + "'" + key + "'"); }
    CBasicWnd& General() { return host_->Panel().General(); }
    CFileWnd& Files() { return host_->Panel().Files(); }
    CAlarmWnd& Alarms() { return host_->Panel().AlarmSounds(); }

    pagetest::SkinUser skin_;
    std::unique_ptr<pagetest::RealDatabases> db_;
    std::unique_ptr<caveltest::PanelHost> host_;
};

TEST_F(CavelRealBusinessTest, TheGeneralPageStoresItsRowsAndTheUpdateFlag) {
    Make();
    EXPECT_EQ(General().ListControl(CBasicWnd::kReconnect).GetWindowText(), "30秒");
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(2);
    pagetest::Click(General().BoxControl(CBasicWnd::kUpdateCheck));
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(General().TipText(), "常用配置保存成功!");
    EXPECT_EQ(Stored("LogKeepTime"), "90");
    // The update flag has a table of its own and is no row of Cavel. One click turns it to 1,
    // while the preview count, which was not touched, keeps its 16.
    EXPECT_EQ(db_->Client("select AutoUpdate from AutoUpdate"), "1");
    EXPECT_EQ(Stored("MaxPreview"), "16");
}

TEST_F(CavelRealBusinessTest, SavingUnchangedWritesNothing) {
    Make();
    // A value changed behind the page's back would be written over by any save.
    kvtest::RunSqlite3(db_->ClientDb(), "update Cavel set PrimaryValue = 'x' where iUserNo = 7 and ConfigKey = 'Port'");
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(General().TipText(), "常用配置保存成功!");
    EXPECT_EQ(Stored("Port"), "x");
}

TEST_F(CavelRealBusinessTest, CancelOnLeavingRevertsAndStoresNothing) {
    pagetest::MessageAnswers answers(IDCANCEL);
    Make();
    // Index 1 is 60. Cancel must bring back the stored 30 in the list and leave the database as it
    // was.
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(1);
    host_->ChoosePage(1);
    EXPECT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(General().ListControl(CBasicWnd::kKeepDays).GetWindowText(), "30");
    EXPECT_EQ(Stored("LogKeepTime"), "30");
}

TEST_F(CavelRealBusinessTest, AnUnlistedPreviewCountStaysStored) {
    // 7 is not in the list, so the page shows 16. The save below writes the new keep time of 60
    // and must not write the shown 16 along with it.
    Make("update Cavel set PrimaryValue = '7' where ConfigKey = 'MaxPreview'");
    EXPECT_EQ(General().ListControl(CBasicWnd::kMaxPreview).GetWindowText(), "16");
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(1);
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(Stored("LogKeepTime"), "60");
    EXPECT_EQ(Stored("MaxPreview"), "7");
}

TEST_F(CavelRealBusinessTest, AMissingKeepTimeIsStoredAsThirtyByTheNextSave) {
    Make("delete from Cavel where ConfigKey = 'LogKeepTime'");
    EXPECT_EQ(Stored("LogKeepTime"), "");
    KvDOMAIN::Cavel held{};
    // The layer's memory and the database differ at this point: loading handed 30 to the layer,
    // while the row is still missing from the table. The save below is caused by the preview count
    // but writes the 30 too.
    EXPECT_EQ(0, db_->Business()->GetCavel(35, held));
    EXPECT_STREQ(held.PrimaryValue, "30");
    General().ListControl(CBasicWnd::kMaxPreview).SetCurSel(0);
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(Stored("LogKeepTime"), "30");
    EXPECT_EQ(Stored("MaxPreview"), "1");
}

// Mended: with no settings in memory the layer stores nothing, and the page used to say it
// had saved.
TEST_F(CavelRealBusinessTest, AValueTheLayerDidNotKeepIsAFailedSave) {
    Make("delete from Cavel");
    General().ListControl(CBasicWnd::kKeepDays).SetCurSel(2);
    pagetest::Click(General().SaveButton());
    EXPECT_EQ(General().TipText(), "常用配置保存失败!");
    // Staying modified keeps the 90 on the page as an unsaved change, in step with the failure
    // tip.
    EXPECT_TRUE(General().IsModified());
}

TEST_F(CavelRealBusinessTest, TheFilePageStoresFoldersWithAFinalSlashOnceEach) {
    Make();
    host_->ChoosePage(1);
    // Folder() has no final slash; the page adds it when the folder is chosen, and the same text
    // is then expected in the table.
    caveltest::PanelHost::ChooserPicks(db_->Folder());
    pagetest::Click(Files().ChooseButton(CFileWnd::kCapture));
    const std::string chosen = db_->Folder() + "/";
    EXPECT_EQ(Files().PathBox(CFileWnd::kCapture).GetWindowText(), chosen);
    Files().PathBox(CFileWnd::kRecording).SetWindowText("/rec");
    Files().PathBox(CFileWnd::kDownload).SetWindowText("/down/");
    Files().PathBox(CFileWnd::kComparer).SetWindowText("/cmp");
    pagetest::Click(Files().SaveButton());
    EXPECT_EQ(Files().TipText(), "文件配置保存成功!");
    EXPECT_EQ(Stored("CaptureFilePath"), chosen);
    EXPECT_EQ(Stored("VideoFilePath"), "/rec/");
    EXPECT_EQ(Stored("DownloadFilePath"), "/down/");
    // The comparer folder is no row of Cavel, so it is read back through the business layer.
    std::string comparer;
    EXPECT_EQ(0, db_->Business()->GetComparerRecordPath(comparer));
    EXPECT_EQ(comparer, "/cmp/");

    // Only the case or the final slash differ: nothing is written.
    kvtest::RunSqlite3(db_->ClientDb(), "update Cavel set Description = 'kept' where iUserNo = 7 and ConfigKey = 'VideoFilePath'");
    Files().PathBox(CFileWnd::kRecording).SetWindowText("/REC/");
    pagetest::Click(Files().SaveButton());
    EXPECT_EQ(db_->Client("select Description from Cavel where iUserNo = 7 and ConfigKey = 'VideoFilePath'"), "kept");
}

// Mended: a fresh install showed four empty folders and refused to save until all were filled.
TEST_F(CavelRealBusinessTest, EmptyFoldersShowTheUsersOwnFoldersAndSaveAsShown) {
    kvtest::TempFolder home;
    // Points the home and configuration folders at an empty temporary folder, so that the expected
    // paths do not depend on the machine's own user. This comes before Make, because the boxes are
    // filled while the panel is built.
    kvtest::ScopedEnv homeEnv("HOME", home.Path());
    kvtest::ScopedEnv configEnv("XDG_CONFIG_HOME", home.File("config"));
    Make("update Cavel set PrimaryValue = '' where ConfigKey in "
         "('CaptureFilePath', 'VideoFilePath', 'DownloadFilePath')");
    host_->ChoosePage(1);
    // The comparer has no key, as it is not stored in Cavel, and it shares the Videos folder with
    // the recordings.
    struct Row {
        CFileWnd::Row row;
        const char* key;
        std::string folder;
    } rows[] = {
        {CFileWnd::kCapture, "CaptureFilePath", home.File("Pictures/tavrin/")},
        {CFileWnd::kRecording, "VideoFilePath", home.File("Videos/tavrin/")},
        {CFileWnd::kDownload, "DownloadFilePath", home.File("Downloads/tavrin/")},
        {CFileWnd::kComparer, nullptr, home.File("Videos/tavrin/")},
    };
    for (const Row& r : rows) EXPECT_EQ(Files().PathBox(r.row).GetWindowText(), r.folder);
    // Folders proposed by the page are no change by the user, so leaving the page would ask
    // nothing. The save still passes the check for empty rows, since the boxes are filled, and
    // stores the comparer folder as shown.
    EXPECT_FALSE(Files().IsModified());
    pagetest::MessageAnswers answers(IDOK);
    pagetest::Click(Files().SaveButton());
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(Files().TipText(), "文件配置保存成功!");
    std::string comparer;
    EXPECT_EQ(0, db_->Business()->GetComparerRecordPath(comparer));
    EXPECT_EQ(comparer, home.File("Videos/tavrin/"));
    EXPECT_EQ(kvtest::Sqlite3Value(db_->ComparerDb(), "select RecordPath from RecordPath"),
              home.File("Videos/tavrin/"));
}

TEST_F(CavelRealBusinessTest, TheAlarmPageStoresTheSoundAndRaisesTheSettingsEvent) {
    Make();
    // Made after Make, since it needs the business object, and as a local it is gone before
    // TearDown drops the databases. Events raised while the panel loaded are not counted.
    SettingsEvents events(*db_->Business());
    host_->ChoosePage(2);
    // Index 2 is type 3 in the table the scripts make, as the row read back below shows; in the
    // double's shorter list type 3 has index 1.
    Alarms().TypeList().SetCurSel(2);
    Alarms().SendMessage(WM_COMMAND, MAKEWPARAM(CAlarmWnd::kTypeListId, CBN_SELCHANGE), 0);
    EXPECT_EQ(Alarms().PathBox().GetWindowText(), "/opt/prog/alarmsound/vmd.wav");
    caveltest::PanelHost::ChooserPicks(std::string(KV_BIN_DIR) + "/alarmsound/alarminput.wav");
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    pagetest::Click(Alarms().Button(CAlarmWnd::kSaveId));
    EXPECT_EQ(Alarms().TipText(), "报警声音配置保存成功!");
    EXPECT_EQ(db_->Client("select strPath from AlarmTypeInfo where nAlarmType = 3"),
              std::string(KV_BIN_DIR) + "/alarmsound/alarminput.wav");
    // One row with a path: the default sounds the box shows for other types are for display and
    // are not stored.
    EXPECT_EQ(db_->Client("select count(*) from AlarmTypeInfo where strPath <> ''"), "1");
    EXPECT_EQ(events.saved, 1);
}

TEST_F(CavelRealBusinessTest, CancelOnTheAlarmPageDropsTheChosenSound) {
    pagetest::MessageAnswers answers(IDCANCEL);
    Make();
    host_->ChoosePage(2);
    caveltest::PanelHost::ChooserPicks(std::string(KV_BIN_DIR) + "/alarmsound/vmd.wav");
    pagetest::Click(Alarms().Button(CAlarmWnd::kChooseId));
    host_->ChoosePage(0);
    EXPECT_EQ(answers.texts, std::vector<std::string>{"是否保存报警声音配置?"});
    // Cancel drops the chosen sound from the pending map. The box then shows the stored path
    // itself, here empty, and not the default sound that selecting a type brings up.
    EXPECT_TRUE(Alarms().PendingChanges().empty());
    EXPECT_EQ(Alarms().PathBox().GetWindowText(), "") << "the stored path, which is empty";
    EXPECT_EQ(db_->Client("select count(*) from AlarmTypeInfo where strPath <> ''"), "0");
}

}  // namespace cavel_real_business_test
