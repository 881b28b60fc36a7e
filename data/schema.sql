-- Schema of a new database file, applied once by korvel-initdb (tools/db_create.cpp).
-- The program runs data definition only to bring a file of an earlier installation up to
-- this schema (data/schema_upgrade.cpp): it widens USR.PS and SPR_NV.NAZV and creates
-- every index and global temporary table declared here that the file lacks, so a new index
-- written here reaches new and upgraded files alike. Keys are computed by the program
-- (largest KOD + 1), so there are no generators or triggers; there are no foreign keys
-- because a garage's rows are removed in an order that would violate them.
-- Texts are WIN1251 (the database default); "number" columns are DOUBLE PRECISION.

-- Register of garages.
create table GAR (
  KOD integer not null constraint PK_GAR primary key,
  NUMGAR varchar(10) character set WIN1251,
  NUMGARN integer,
  NUMRD varchar(10) character set WIN1251,
  RESH varchar(30) character set WIN1251,
  DATRESH timestamp,
  REGORG varchar(100) character set WIN1251,
  VIDSTR varchar(50) character set WIN1251,
  DLINA double precision,
  SHIR double precision,
  VYS double precision,
  STOIM double precision,
  INV varchar(30) character set WIN1251,
  SE1 varchar(50) character set WIN1251,
  SE2 varchar(50) character set WIN1251,
  SE3 varchar(50) character set WIN1251,
  SH1 varchar(50) character set WIN1251,
  SH2 varchar(50) character set WIN1251,
  SH3 varchar(50) character set WIN1251,
  SG1 varchar(50) character set WIN1251,
  SG2 varchar(50) character set WIN1251,
  SG3 varchar(50) character set WIN1251,
  SO1 varchar(50) character set WIN1251,
  SO2 varchar(50) character set WIN1251,
  SO3 varchar(50) character set WIN1251
);

-- Owners, current and former.
create table VLAD (
  KOD integer not null constraint PK_VLAD primary key,
  KOD_GAR integer,
  INN varchar(20) character set WIN1251,
  FIO varchar(50) character set WIN1251,
  ADRES varchar(100) character set WIN1251,
  TELDOM varchar(100) character set WIN1251,
  TELKON varchar(100) character set WIN1251,
  TELRAB varchar(100) character set WIN1251,
  EMAIL varchar(100) character set WIN1251,
  NUMPAS varchar(15) character set WIN1251,
  PASVYD timestamp,
  PASVYDKEM varchar(100) character set WIN1251,
  LNUMPAS varchar(20) character set WIN1251,
  LGOTA varchar(50) character set WIN1251,
  NUMLGOT varchar(20) character set WIN1251,
  RABOTA varchar(50) character set WIN1251,
  DOLZN varchar(25) character set WIN1251,
  ADRESRAB varchar(50) character set WIN1251,
  BIRTHDAY timestamp,
  DOLA1 integer,
  DOLA2 integer,
  OTV integer,
  DATPR timestamp,
  SPOSPR varchar(50) character set WIN1251,
  DATOT timestamp,
  SPOSOT varchar(50) character set WIN1251
);

-- Passes issued to an owner.
create table PROP (
  KOD integer not null constraint PK_PROP primary key,
  KOD_VLAD integer,
  KOD_GAR integer,
  NUM integer,
  DATOT timestamp,
  DATDO timestamp,
  NUMCARD varchar(30) character set WIN1251
);

-- Cars entered on a pass.
create table AVTO (
  KOD integer not null constraint PK_AVTO primary key,
  KOD_PROP integer,
  KOD_GAR integer,
  GOSNOM varchar(15) character set WIN1251,
  MARKA varchar(30) character set WIN1251,
  CVET varchar(20) character set WIN1251,
  PRIM varchar(50) character set WIN1251
);

-- Charges of membership dues.
create table NACHISL (
  KOD integer not null constraint PK_NACHISL primary key,
  KOD_GAR integer,
  SROK timestamp,
  SUMMA double precision,
  NAZN varchar(50) character set WIN1251,
  TIP_PL integer,
  SUM_PL double precision,
  SUMPER double precision,
  KOD_PAKET integer  -- the bulk run that made it (PAKET): the garage is done in that run
);

-- Payments and other cash-desk operations (KOD_GAR -1: no garage).
create table PLATEZ (
  KOD integer not null constraint PK_PLATEZ primary key,
  KOD_GAR integer,
  KOD_NACH integer,
  NUMPP integer,
  NUMKV varchar(6) character set WIN1251,
  DATPL timestamp,
  SUMMA double precision,
  PEREPLATA double precision,
  PRIM varchar(100) character set WIN1251,
  TIPOPER integer,
  BEZNAL integer,
  SUM_ED double precision,
  NAZ varchar(100) character set WIN1251,
  KTOOPL varchar(50) character set WIN1251
);

-- Meter readings and the units they charge.
create table NACHISL_RES (
  KOD integer not null constraint PK_NACHISL_RES primary key,
  KOD_GAR integer,
  TIPRES integer,
  DAT timestamp,
  NOVPOK double precision,
  PREDPOK double precision,
  NACH double precision,
  PRIM varchar(100) character set WIN1251,
  KOD_PAKET integer  -- the bulk run that made it (PAKET): the garage is done in that run
);

-- Overpaid dues per garage.
create table PEREPL (
  KOD integer not null constraint PK_PEREPL primary key,
  CH_VZNOS double precision,
  KOD_GAR integer
);

-- Unit prices of the resources; one row, KOD 1.
create table SPRCEN (
  KOD integer not null constraint PK_SPRCEN primary key,
  EE double precision,
  HV double precision,
  GV double precision,
  OT double precision
);

-- Directories: ways of acquisition, benefits, building types, purposes of dues.
create table SPR_VP (
  KOD integer not null constraint PK_SPR_VP primary key,
  NAZV varchar(50) character set WIN1251
);

create table SPR_L (
  KOD integer not null constraint PK_SPR_L primary key,
  NAZV varchar(50) character set WIN1251
);

create table SPR_VS (
  KOD integer not null constraint PK_SPR_VS primary key,
  NAZV varchar(50) character set WIN1251
);

-- Purposes of dues and of cash operations: as wide as the cash operation's purpose (PLATEZ.NAZ).
create table SPR_NV (
  KOD integer not null constraint PK_SPR_NV primary key,
  NAZV varchar(100) character set WIN1251
);

-- The cooperative's own details; one row, KOD 1.
create table MDAT (
  KOD integer not null constraint PK_MDAT primary key,
  NAIM varchar(100) character set WIN1251,
  INN varchar(25) character set WIN1251,
  FAKADR varchar(150) character set WIN1251,
  EMAIL varchar(30) character set WIN1251,
  TEL varchar(50) character set WIN1251,
  RUK varchar(50) character set WIN1251,
  GLBUH varchar(50) character set WIN1251,
  KASSIR varchar(50) character set WIN1251,
  BDATA varchar(300) character set WIN1251
);

-- Program settings; one row, KOD 1.
create table SETT (
  KOD integer not null constraint PK_SETT primary key,
  NUMP integer,
  VALUTA integer,
  VER integer,
  IPADR varchar(20) character set WIN1251,
  BASEPATH varchar(150) character set WIN1251,
  CHV_ACT integer,
  E_ACT integer,
  HV_ACT integer,
  GV_ACT integer,
  O_ACT integer,
  SDLIN double precision,
  SSHIR double precision,
  SVYS double precision,
  SPLOS double precision,
  VZNOSM double precision,
  VZNOSP double precision
);

-- Users and their rights. PS holds a salted password hash (libsodium crypto_pwhash_str).
create table USR (
  KOD integer not null constraint PK_USR primary key,
  FIO varchar(100) character set WIN1251,
  LG varchar(15) character set WIN1251,
  PS varchar(128) character set WIN1251,
  ZG integer,
  ZK integer,
  OO integer,
  OS integer,
  SOS integer,
  SC integer,
  SVP integer,
  SL integer,
  SVS integer,
  SNV integer,
  SP integer,
  NAS integer
);

-- Bulk runs over the register's selection (a dues charge, the readings of a meter, the bank
-- receipts), so that one cut short by a power failure can be finished for the garages left.
-- VID 1 dues charge, 2 readings, 3 receipts; TIPRES the resource of readings; SROK the due
-- date, the readings' date or the receipts' day; SUM_PL the amount or rate (TIP_PL its
-- method) or the units; NAZN the purpose or the note; who started it and when.
create table PAKET (
  KOD integer not null constraint PK_PAKET primary key,
  VID integer not null,
  TIPRES integer,
  SROK timestamp,
  SUM_PL double precision,
  TIP_PL integer,
  NAZN varchar(100) character set WIN1251,
  KOD_USR integer,
  FIO varchar(100) character set WIN1251,
  DATN timestamp
);

-- The run's garages in its order (NPP), written when it starts. NOVPOK: the garage's own new
-- reading, for a run of readings typed in a list.
create table PAKET_GAR (
  KOD_PAKET integer not null,
  NPP integer not null,
  KOD_GAR integer not null,
  NOVPOK double precision,
  constraint PK_PAKET_GAR primary key (KOD_PAKET, NPP)
);

-- What the run did, one row inserted for each step and never changed (an update would leave
-- a run killed in its midst with pages the engine's validation warns of): KOD_GAR a garage
-- whose receipt is in the document; 0 a document begun; -1 the run's end (done, stopped, or
-- closed by the person); -2 a copy of the program at work on it, its attachment in ATT (a run
-- whose copy is still attached is not offered to another). PUT and RAZMER: the receipts'
-- document and its length before its closing text once those garages' receipts were in it.
-- A charge or reading made by a run says so itself (KOD_PAKET): no row more to write for
-- each garage.
create table PAKET_GOT (
  KOD_PAKET integer not null,
  KOD_GAR integer not null,
  PUT varchar(1000) character set WIN1251,
  RAZMER bigint,
  ATT bigint
);

-- The change journal, written only by the tables' triggers (never by the program): when,
-- the program's user (a context variable of the attachment; "вне программы" without it), the
-- database user, the workplace, the table and the row's key, the garage (its key and number
-- then), KIND 1 added, 2 changed, 3 deleted, 4 rows deleted by one command (a count), and
-- CHANGES: for each column "NAME" US old US new RS (US and RS the ASCII unit and record
-- separators; a null as an empty text; an added row's columns have no old value, a deleted
-- row's no new one; KIND 4 one record "*ROWS" with the count as its new value).
-- KOD is the writing transaction's number times a million plus the entry's place in it: it
-- orders the entries of one moment and tells them apart.
-- No index and no sequence: each entry is written in the transaction of the change it
-- records, and every page more a commit writes (an index's, a sequence's) costs the bulk runs,
-- which commit once a garage, about a tenth more; the journal is read by a natural scan, so
-- CHANGES is no wider than the longest change of any row (data/journal_triggers.h).
create table ZHURNAL (
  KOD bigint not null,
  MOMENT timestamp not null,
  PROG_USER varchar(100) character set WIN1251,
  DB_USER varchar(63) character set WIN1251,
  WORKPLACE varchar(255) character set WIN1251,
  TABLE_NAME varchar(31) character set WIN1251 not null,
  ROW_KOD integer,
  KOD_GAR integer,
  NUMGAR varchar(10) character set WIN1251,
  KIND smallint not null,
  CHANGES varchar(4000) character set WIN1251
);

-- Raised by the journal's own trigger on any update or delete of an entry.
create exception ZHURNAL_READ_ONLY 'Записи журнала изменений нельзя изменить или удалить.';

-- Lookups by garage, charge, owner and pass; the cash journal by date; resource
-- payments and readings of one garage; readings by day for the overview's months (dues
-- charges are few and grouped by a scan: an index on their due date would cost the bulk
-- charge a page a garage).
create index IDX_VLAD_KOD_GAR on VLAD (KOD_GAR);
create index IDX_PROP_KOD_GAR on PROP (KOD_GAR);
create index IDX_PROP_KOD_VLAD on PROP (KOD_VLAD);
create index IDX_AVTO_KOD_GAR on AVTO (KOD_GAR);
create index IDX_AVTO_KOD_PROP on AVTO (KOD_PROP);
create index IDX_NACHISL_KOD_GAR on NACHISL (KOD_GAR);
create index IDX_PLATEZ_KOD_GAR on PLATEZ (KOD_GAR);
create index IDX_PLATEZ_KOD_NACH on PLATEZ (KOD_NACH);
create index IDX_PLATEZ_DATPL on PLATEZ (DATPL);
create index IDX_PLATEZ_TIPOPER_KOD_GAR on PLATEZ (TIPOPER, KOD_GAR);
create index IDX_NACHISL_RES_KOD_GAR on NACHISL_RES (KOD_GAR);
create index IDX_NACHISL_RES_GAR_TIPRES on NACHISL_RES (KOD_GAR, TIPRES);
create index IDX_NACHISL_RES_DAT on NACHISL_RES (DAT);
create index IDX_PEREPL_KOD_GAR on PEREPL (KOD_GAR);

-- The cash journal lists a period newest first (DATPL desc, KOD desc): the engine reads the
-- period's payments along this index in that order instead of sorting a year of wide rows.
create descending index IDX_PLATEZ_DATPL_KOD_DESC on PLATEZ (DATPL, KOD);

-- What a run did, looked up by its garages when it goes on and at start.
create index IDX_PAKET_GOT on PAKET_GOT (KOD_PAKET, KOD_GAR);

-- A new key is the largest KOD plus one (the next pass number the largest NUM): a
-- descending index makes that one index lookup instead of a scan of the whole table, so a
-- save that holds the running number while it takes its key holds it for moments.
create descending index IDX_GAR_KOD_DESC on GAR (KOD);
create descending index IDX_VLAD_KOD_DESC on VLAD (KOD);
create descending index IDX_PROP_KOD_DESC on PROP (KOD);
create descending index IDX_PROP_NUM_DESC on PROP (NUM);
create descending index IDX_AVTO_KOD_DESC on AVTO (KOD);
create descending index IDX_NACHISL_KOD_DESC on NACHISL (KOD);
create descending index IDX_PLATEZ_KOD_DESC on PLATEZ (KOD);
create descending index IDX_NACHISL_RES_KOD_DESC on NACHISL_RES (KOD);

-- The register search's fixed garage set, private to each connection and kept across
-- its commits.
create global temporary table POISK (KOD_GAR integer not null) on commit preserve rows;
create index POISK_KOD_GAR on POISK (KOD_GAR);

-- Seed rows; the administrator is added by the creation code (his hash is made then).
insert into MDAT (KOD, NAIM, INN, FAKADR, EMAIL, TEL, RUK, GLBUH, KASSIR, BDATA)
  values (1, 'ГСК', '', '', '', '', '', '', '', '');

insert into SPRCEN (KOD, EE, HV, GV, OT) values (1, 5.5, 40, 200, 30);

insert into SETT (KOD, NUMP, VALUTA, VER, IPADR, BASEPATH, CHV_ACT, E_ACT, HV_ACT, GV_ACT,
                  O_ACT, SDLIN, SSHIR, SVYS, SPLOS, VZNOSM, VZNOSP)
  values (1, 1, 0, 1, '', '', 1, 1, 1, 1, 1, 6, 3, 2.5, 18, 100, 1800);
