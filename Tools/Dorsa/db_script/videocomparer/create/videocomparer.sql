-- The video comparer: cameras chosen for comparison, the recordings made for it, and the one
-- folder where they are saved.
begin transaction;

create table CameraInfo(CameraIndex text);
create table RecordInfo(CameraIndex text, RecordStartTime text, RecordEndTime text,
                        RecordSavePath text);
create table RecordPath(RecordPath text);

commit;
