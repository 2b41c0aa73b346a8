CREATE VIEW NAPLO_UJ AS SELECT ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA FROM NAPLO WHERE 0 /* {{VERZIO}} */
GO
CREATE TRIGGER TR_NAPLO_UJ INSTEAD OF INSERT ON NAPLO_UJ
BEGIN
    -- The program's own events only: what changed in the data only the triggers tell.
    SELECT RAISE(ABORT, 'A naplóba ez az esemény közvetlenül nem írható.')
    WHERE coalesce(NEW.ESEMENY, '') COLLATE BINARY NOT IN ({{KOZVETLEN_ESEMENYEK}});
    SELECT RAISE(ABORT, 'A napló sorának részletei nem olvashatók.')
    WHERE coalesce(NEW.UTANA, '') <> '' AND NOT json_valid(NEW.UTANA);
    -- A head the row names (a backup's, a printed report's, a check's) is a
    -- row of this log: nobody brings a head of his own making before the check.
    SELECT RAISE(ABORT, 'A napló sora olyan fejet nevez meg, amely nem ennek a naplónak egy sora.')
    FROM (SELECT json_extract(NEW.UTANA, '$.fej') AS f UNION ALL SELECT json_extract(NEW.UTANA, '$.ellenorzott_fej')) x
    WHERE coalesce(NEW.UTANA, '') <> '' AND json_type(NEW.UTANA) = 'object' AND coalesce(x.f, '') <> ''
      AND x.f IS NOT '0:' || substr(hex(zeroblob(32)), 1, 64)
      AND NOT EXISTS (SELECT 1 FROM NAPLO n WHERE n.SORSZAM = CAST(substr(x.f, 1, instr(x.f, ':') - 1) AS INTEGER)
                      AND n.SORSZAM || ':' || n.HASH = x.f COLLATE BINARY);
    SELECT NAPLO_IR(coalesce(NEW.ESEMENY, ''), coalesce(NEW.TABLA, ''), coalesce(NEW.AZONOSITO, 0), coalesce(NEW.PENZTARID, 0),
                    coalesce(NEW.LEIRAS, ''), coalesce(NEW.ELOTTE, ''), coalesce(NEW.UTANA, ''));
END
GO
CREATE TRIGGER TR_NAPLO_VEDELEM_MOD BEFORE UPDATE ON NAPLO
BEGIN
    SELECT RAISE(ABORT, 'A napló sorai nem módosíthatók.');
END
GO
CREATE TRIGGER TR_NAPLO_VEDELEM_TORLES BEFORE DELETE ON NAPLO
BEGIN
    SELECT RAISE(ABORT, 'A napló sorai nem törölhetők.');
END
GO
