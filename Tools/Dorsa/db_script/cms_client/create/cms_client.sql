-- The client database: login records, per-user settings (user 0 holds the defaults), OEM
-- settings, the auto-update flag, the skin path, alarm types, the preview layout, downloads
-- and PTZ records, and the schema's version. Texts are stored as the client gives them (GBK
-- bytes). No transaction of its own: the database tool runs each script inside one.

create table UserVerifyCode(
  iUserCode integer primary key,
  UserName text not null,
  PlatformId text not null);
create unique index UserVerifyCodePair on UserVerifyCode(UserName, PlatformId);

create table AutoLogin(
  ServerIp text, PortNum integer, UserName text,
  Password text,  -- sealed; empty while auto-login is off
  LocalIp text, AVPort integer, Protocol integer, IsAutoLogin integer default 0);

-- Exactly these two columns in this order: rows are inserted without a column list.
create table LoginUser(UserName text, InsertTime text);

create table Cavel(
  iUserNo integer not null, ConfigKey text not null,
  PrimaryValue text default '', SecondaryValue text default '', Description text default '');
create index CavelUserKey on Cavel(iUserNo, ConfigKey);

create table OEMConfig(OEMType integer, ConfigKey text, PrimaryValue text, SecondaryValue text);
create table AutoUpdate(AutoUpdate integer);
-- One row: the version of this schema, which the update scripts compare against and set.
create table version(ver text not null);
create table SkinConfig(SkinPath text);
create table AlarmTypeInfo(
  nAlarmType integer, bIsShowAlone integer default 0, bIsSubscibed integer default 1,
  strPath text default '');

create table ViewStatus(iUserNo integer, WndNo integer, CameraId text, IsRecording integer);
create table DownloadInfo(
  iUserNo integer, CameraId text, StartTime integer, EndTime integer, Target integer,
  RecordSize integer, FilePath text, Status integer);
create table CameraPreset(iUserNo integer, iPresetIndex integer, cPresetName text, cCameraId text);
create table CameraTour(iUserNo integer, iPresetIndex integer, iTourIndex integer, cCameraId text);
create table CameraTrack(iUserNo integer, iTrackIndex integer, cTrackName text, cCameraId text);
create table CameraScan(iUserNo integer, iScanIndex integer, cScanName text, cCameraId text);

-- The defaults of every new user. Folders are empty: the client has no fixed drive; the
-- mail account has no password.
insert into Cavel(iUserNo, ConfigKey, PrimaryValue) values
  (0, 'CaptureQuality', '1'),
  (0, 'IsShowToolBar', '1'),
  (0, 'ResetPreview', '1'),
  (0, 'ViewMode', '2'),
  (0, 'Resolution', '0'),
  (0, 'MaxPreview', '16'),
  (0, 'DownloadFilePath', ''),
  (0, 'VideoFilePath', ''),
  (0, 'CaptureFilePath', ''),
  (0, 'DevCfgFilePath', ''),
  (0, 'VideoExceptionWav', ''),
  (0, 'VideoLossWav', ''),
  (0, 'VMDWav', ''),
  (0, 'AlarmInputWav', ''),
  (0, 'AlarmDiskWav', ''),
  (0, 'DevExceptionWav', ''),
  (0, 'AlarmSwitchWav', ''),
  (0, 'AlarmOtherWav', ''),
  (0, 'SMTPServer', ''),
  (0, 'Port', '25'),
  (0, 'UserName', ''),
  (0, 'Password', ''),
  (0, 'SendAddr', ''),
  (0, 'RecAddr', ''),
  (0, 'IsUseSSL', '0'),
  (0, 'ReconnVideoInfo', '1'),
  (0, 'ReconnTimeInterval', '30'),
  (0, 'VideoWndFloatPTZ', '1'),
  (0, 'FixedVideoFloatBar', '0'),
  (0, 'FixedVideoMediaInfo', '0'),
  (0, 'IsShowGPSInfo', '0'),
  (0, 'IsVideoPlayTime', '0'),
  (0, 'VideoPlayTimeInterval', '30'),
  (0, 'IsCameraOnline', '0'),
  (0, 'LogKeepTime', '30');

insert into OEMConfig values(1, 'GIS_APPLY', '0', '');
insert into AutoUpdate values(0);
insert into version values('8.0.6.5131');
insert into SkinConfig values('/skin/Nocta');
-- The alarm types 1 to 43, each subscribed, without a sound of its own.
insert into AlarmTypeInfo(nAlarmType)
  with recursive n(t) as (select 1 union all select t + 1 from n where t < 43) select t from n;
