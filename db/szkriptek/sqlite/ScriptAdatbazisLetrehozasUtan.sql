-- Runs on the new database file itself (++ADATBAZISNEV++).
PRAGMA journal_mode = WAL
GO
PRAGMA synchronous = FULL
GO
