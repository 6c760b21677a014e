-- The operator log and the cameras each alarm source announced while the client runs.
-- nTime holds the whole 64-bit time in seconds.
begin transaction;

create table log_info(
  nId integer primary key,
  nType integer, nLogType integer, szPlatformId text, szUserNo text, szUserName text,
  szDesc text, szNote text, nTime integer);
create index log_info_time on log_info(nTime);
create index log_info_user on log_info(szUserNo);

create table alarm_info(AlarmSrcDevID text, CameraID text);

commit;
