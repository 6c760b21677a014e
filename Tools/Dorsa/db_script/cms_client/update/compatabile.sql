-- For a client database whose version cannot be read (no table "version", or not exactly one
-- row in it): the schema is taken as that of the creation script and stamped with its version.
drop table if exists version;
create table version(ver text not null);
insert into version values('8.0.6.5131');
