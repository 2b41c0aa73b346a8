CREATE VIEW NAPLO_UJ AS SELECT ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA FROM NAPLO WHERE 0 /* {{VERZIO}} */
GO
CREATE TRIGGER TR_NAPLO_UJ INSTEAD OF INSERT ON NAPLO_UJ
BEGIN
    -- The program's own events only: what changed in the data only the triggers tell.
    SELECT RAISE(ABORT, 'A naplóba ez az esemény közvetlenül nem írható.')
    WHERE coalesce(NEW.ESEMENY, '') COLLATE BINARY NOT IN ({{KOZVETLEN_ESEMENYEK}});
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
