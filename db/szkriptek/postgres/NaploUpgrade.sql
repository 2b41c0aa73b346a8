DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '{{NAPLO}}') THEN
        CREATE ROLE {{NAPLO}} NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    -- Another database of the cluster made it at the same moment.
    NULL;
END
$$
GO
GRANT {{NAPLO}} TO CURRENT_USER
GO
GRANT USAGE, CREATE ON SCHEMA public TO {{NAPLO}}
GO
ALTER TABLE NAPLO OWNER TO {{NAPLO}}
GO
CREATE OR REPLACE FUNCTION naplo_mezo(t text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT SET search_path = pg_catalog AS $$
    SELECT octet_length(t)::text || ':' || t
$$
GO
CREATE OR REPLACE FUNCTION naplo_hash(elozo text, sorszam bigint, ido text, felhasznalo text, szerep text, cim text, gep text,
                                      ceg text, esemeny text, tabla text, azonosito bigint, penztarid integer, leiras text,
                                      elotte text, utana text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT SET search_path = public, pg_catalog AS $$
    SELECT encode(sha256(convert_to(elozo || encode(sha256(convert_to(
               naplo_mezo(sorszam::text) || naplo_mezo(ido) || naplo_mezo(felhasznalo) || naplo_mezo(szerep) || naplo_mezo(cim)
               || naplo_mezo(gep) || naplo_mezo(ceg) || naplo_mezo(esemeny) || naplo_mezo(tabla) || naplo_mezo(azonosito::text)
               || naplo_mezo(penztarid::text) || naplo_mezo(leiras) || naplo_mezo(elotte) || naplo_mezo(utana),
               'UTF8')), 'hex'), 'UTF8')), 'hex')
$$
GO
CREATE OR REPLACE FUNCTION naplo_iras(esemeny text, tabla text, azonosito bigint, penztarid integer, leiras text, elotte text,
                                      utana text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    elozo record;
    s bigint;
    h text;
    ido text := to_char(clock_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"');
    f text := coalesce(current_setting('zsk.felhasznalo', true), '');
    -- A user's own role names her login (the recorder of her vouchers): that is who she is, whatever her session says.
    -- (The locals take the collation of the arguments, which may compare without letter case.)
    rogzito text COLLATE "C" := coalesce(shobj_description((SELECT r.oid FROM pg_roles r WHERE r.rolname = session_user), 'pg_authid'), '');
    g text := coalesce(current_setting('zsk.gep', true), '');
    c text := coalesce(current_setting('zsk.ceg', true), '');
    sz text := session_user;
    cim text := coalesce(host(inet_client_addr()), '');
BEGIN
    IF starts_with(rogzito, 'zsebkassza-rogzito:') THEN
        f := substr(rogzito, 20);
    END IF;
    -- One writer at a time appends, until its transaction ends: the chain never forks.
    PERFORM pg_advisory_xact_lock(736241);
    SELECT n.SORSZAM, n.HASH INTO elozo FROM NAPLO n ORDER BY n.SORSZAM DESC LIMIT 1;
    s := coalesce(elozo.SORSZAM, 0) + 1;
    h := coalesce(elozo.HASH, repeat('0', 64));
    INSERT INTO NAPLO (SORSZAM, IDO, FELHASZNALO, SZEREP, CIM, GEP, CEG, ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA, HASH)
    VALUES (s, ido, f, sz, cim, g, c, esemeny, tabla, azonosito, penztarid, leiras, elotte, utana,
            naplo_hash(h, s, ido, f, sz, cim, g, c, esemeny, tabla, azonosito, penztarid, leiras, elotte, utana));
END
$$
GO
CREATE OR REPLACE FUNCTION naplo_valtozas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    tabla text := upper(TG_TABLE_NAME);
    regi jsonb;
    uj jsonb;
    sor jsonb;
    elotte text := '';
    utana text := '';
    esemeny text;
    penztar integer := 0;
    leiras text := '';
BEGIN
    -- The program's own tables only: a table of the same name elsewhere (a temporary one) tells nothing.
    IF TG_TABLE_SCHEMA <> 'public' THEN
        RAISE EXCEPTION 'A változásnapló csak a program saját tábláit követi.';
    END IF;
    IF TG_OP <> 'INSERT' THEN regi := to_jsonb(OLD); END IF;
    IF TG_OP <> 'DELETE' THEN uj := to_jsonb(NEW); END IF;
    sor := coalesce(uj, regi);
    IF TG_OP = 'UPDATE' THEN
        -- A row written again as it was: nothing changed.
        IF regi = uj THEN
            RETURN NULL;
        END IF;
        -- A voucher's number alone: the summary of the statement tells it; nothing changed at all: nothing to tell.
        IF tabla = 'PENZMOZGASOK' AND (regi - 'sorszam' - 'buildno') = (uj - 'sorszam' - 'buildno') THEN
            RETURN NULL;
        END IF;
        -- The time of a company's last backup: the backup's own row tells it.
        IF tabla = 'CEGEK' AND (regi - 'utolsomentes' - 'buildno') = (uj - 'utolsomentes' - 'buildno') THEN
            RETURN NULL;
        END IF;
    END IF;
    IF tabla = 'FELHASZNALOK' THEN
        -- The password's forms (the program's hash, the server's verifier) are nobody's to read; only that it changed.
        IF regi IS NOT NULL THEN elotte := (regi - 'password' - 'szerverjelszo')::text; END IF;
        IF uj IS NOT NULL THEN
            utana := (uj - 'password' - 'szerverjelszo'
                      || CASE WHEN regi IS NOT NULL AND (regi ->> 'password' IS DISTINCT FROM uj ->> 'password'
                                                         OR regi ->> 'szerverjelszo' IS DISTINCT FROM uj ->> 'szerverjelszo')
                              THEN jsonb_build_object('jelszo', 'módosítva') ELSE '{}'::jsonb END)::text;
        END IF;
    ELSE
        IF TG_OP <> 'INSERT' THEN elotte := row_to_json(OLD)::text; END IF;
        IF TG_OP <> 'DELETE' THEN utana := row_to_json(NEW)::text; END IF;
    END IF;
    IF tabla = 'PENZMOZGASOK' THEN
        penztar := (sor ->> 'penztarid')::integer;
    ELSIF tabla = 'PENZTARAK' THEN
        penztar := (sor ->> 'id')::integer;
    ELSIF tabla = 'BEALLITASOK' THEN
        -- The settings are keyed by their name.
        leiras := sor ->> 'cim';
    END IF;
    esemeny := CASE tabla
        WHEN 'PENZMOZGASOK' THEN CASE
            WHEN TG_OP = 'INSERT' THEN 'Bizonylat rögzítése'
            WHEN TG_OP = 'DELETE' THEN 'Bizonylat törlése'
            WHEN regi ->> 'rontott' IS NULL AND uj ->> 'rontott' IS NOT NULL THEN 'Bizonylat rontása'
            ELSE 'Bizonylat módosítása' END
        WHEN 'PENZTARAK' THEN CASE
            WHEN TG_OP = 'INSERT' THEN 'Pénztár létrehozása'
            WHEN TG_OP = 'DELETE' THEN 'Pénztár törlése'
            WHEN (regi - 'lezartidoszak' - 'buildno') = (uj - 'lezartidoszak' - 'buildno')
                 AND regi -> 'lezartidoszak' IS DISTINCT FROM uj -> 'lezartidoszak' THEN
                CASE WHEN uj ->> 'lezartidoszak' IS NULL THEN 'Zárás feloldása' ELSE 'Pénztár zárása' END
            ELSE 'Pénztár módosítása' END
        WHEN 'JOGCIM' THEN CASE TG_OP WHEN 'INSERT' THEN 'Jogcím felvétele' WHEN 'DELETE' THEN 'Jogcím törlése' ELSE 'Jogcím módosítása' END
        WHEN 'UGYFEL' THEN CASE TG_OP WHEN 'INSERT' THEN 'Partner felvétele' WHEN 'DELETE' THEN 'Partner törlése' ELSE 'Partner módosítása' END
        WHEN 'SZOVEGTORZS' THEN CASE TG_OP WHEN 'INSERT' THEN 'Szövegtörzs felvétele' WHEN 'DELETE' THEN 'Szövegtörzs törlése'
                                           ELSE 'Szövegtörzs módosítása' END
        WHEN 'ARFOLYAM' THEN CASE TG_OP WHEN 'INSERT' THEN 'Árfolyam felvétele' WHEN 'DELETE' THEN 'Árfolyam törlése' ELSE 'Árfolyam módosítása' END
        WHEN 'CEGEK' THEN CASE TG_OP WHEN 'INSERT' THEN 'Cég létrehozása' WHEN 'DELETE' THEN 'Cég törlése' ELSE 'Cég módosítása' END
        WHEN 'FELHASZNALOK' THEN CASE TG_OP WHEN 'INSERT' THEN 'Felhasználó létrehozása' WHEN 'DELETE' THEN 'Felhasználó törlése'
                                            ELSE 'Felhasználó módosítása' END
        WHEN 'JOGOSULTSAGOK' THEN CASE TG_OP WHEN 'INSERT' THEN 'Jogosultság tiltása' WHEN 'DELETE' THEN 'Tiltás feloldása'
                                             ELSE 'Tiltás módosítása' END
        WHEN 'BEALLITASOK' THEN CASE TG_OP WHEN 'INSERT' THEN 'Beállítás felvétele' WHEN 'DELETE' THEN 'Beállítás törlése'
                                           ELSE 'Beállítás módosítása' END
        ELSE tabla || ' ' || lower(TG_OP) END;
    PERFORM naplo_iras(esemeny, tabla, coalesce((sor ->> 'id')::bigint, 0), coalesce(penztar, 0), coalesce(leiras, ''), elotte, utana);
    RETURN NULL;
END
$$
GO
CREATE OR REPLACE FUNCTION naplo_sorszamvaltozas() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    p record;
BEGIN
    IF TG_TABLE_SCHEMA <> 'public' THEN
        RAISE EXCEPTION 'A változásnapló csak a program saját tábláit követi.';
    END IF;
    -- The vouchers of a statement whose numbers alone changed: one row per desk.
    FOR p IN
        SELECT x.PENZTARID AS penztarid,
               string_agg(format('%s. év: %s bizonylat, %s → %s sorszám (%s)', x.ev, x.darab,
                                 x.regi_tol || CASE WHEN x.regi_tol = x.regi_ig THEN '.' ELSE '–' || x.regi_ig || '.' END,
                                 x.tol || CASE WHEN x.tol = x.ig THEN '.' ELSE '–' || x.ig || '.' END,
                                 CASE WHEN x.emin > 0 THEN '+' ELSE '' END || x.emin
                                 || CASE WHEN x.emin = x.emax THEN '' ELSE '…' || CASE WHEN x.emax > 0 THEN '+' ELSE '' END || x.emax END),
                          '; ' ORDER BY x.ev) AS leiras,
               json_agg(json_build_object('ev', x.ev, 'tol', x.tol, 'ig', x.ig, 'darab', x.darab, 'regi_tol', x.regi_tol, 'regi_ig', x.regi_ig,
                                          'eltolas_min', x.emin, 'eltolas_max', x.emax) ORDER BY x.ev) AS evek
        FROM (SELECT n.PENZTARID, CAST(EXTRACT(YEAR FROM n.DATUM) AS integer) AS ev, min(n.SORSZAM) AS tol, max(n.SORSZAM) AS ig,
                     count(*) AS darab, min(o.SORSZAM) AS regi_tol, max(o.SORSZAM) AS regi_ig, min(n.SORSZAM - o.SORSZAM) AS emin,
                     max(n.SORSZAM - o.SORSZAM) AS emax
              FROM naplo_uj_sorok n JOIN naplo_regi_sorok o ON o.ID = n.ID
              WHERE n.SORSZAM <> o.SORSZAM AND (to_jsonb(n) - 'sorszam' - 'buildno') = (to_jsonb(o) - 'sorszam' - 'buildno')
              GROUP BY 1, 2) x
        GROUP BY x.PENZTARID
    LOOP
        PERFORM naplo_iras('Átsorszámozás', 'PENZMOZGASOK', 0, p.penztarid, p.leiras, '',
                           json_build_object('penztarid', p.penztarid, 'evek', p.evek)::text);
    END LOOP;
    RETURN NULL;
END
$$
GO
CREATE OR REPLACE FUNCTION naplo_urites() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
BEGIN
    IF TG_TABLE_SCHEMA <> 'public' THEN
        RAISE EXCEPTION 'A változásnapló csak a program saját tábláit követi.';
    END IF;
    PERFORM naplo_iras('Tábla kiürítése', upper(TG_TABLE_NAME), 0, 0, '', '', '');
    RETURN NULL;
END
$$
GO
CREATE OR REPLACE FUNCTION naplo_uj_iras() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = public, pg_temp AS $$
DECLARE
    u jsonb;
    f text;
BEGIN
    -- The program's own events only: what changed in the data only the triggers
    -- tell, and the log's upkeep (restores, repairs, moves) only its own role writes.
    -- A user who is not the administrator (a member of the database's owner) writes
    -- only what she does herself: a printed cash report.
    IF NOT (coalesce(NEW.ESEMENY, '') COLLATE "C" = ANY (ARRAY[{{KOZVETLEN_ESEMENYEK}}]::text[]))
       OR (NOT pg_has_role(session_user, (SELECT d.datdba FROM pg_database d WHERE d.datname = current_database()), 'MEMBER')
           AND NEW.ESEMENY COLLATE "C" <> ALL (ARRAY[{{FELHASZNALOI_ESEMENYEK}}]::text[])) THEN
        RAISE EXCEPTION 'A naplóba ez az esemény közvetlenül nem írható: %', coalesce(NEW.ESEMENY, '');
    END IF;
    -- A head the row names (a backup's, a printed report's, a check's) is a
    -- row of this log: nobody brings a head of his own making before the check.
    IF coalesce(NEW.UTANA, '') <> '' THEN
        BEGIN
            u := NEW.UTANA::jsonb;
        EXCEPTION WHEN others THEN
            RAISE EXCEPTION 'A napló sorának részletei nem olvashatók.';
        END;
        IF jsonb_typeof(u) = 'object' THEN
            FOREACH f IN ARRAY ARRAY[u ->> 'fej', u ->> 'ellenorzott_fej'] LOOP
                IF coalesce(f, '') <> '' AND NOT (f = '0:' || repeat('0', 64)
                        OR (f ~ '^[1-9][0-9]{0,17}:[0-9a-f]{64}$'
                            AND EXISTS (SELECT 1 FROM NAPLO n WHERE n.SORSZAM = split_part(f, ':', 1)::bigint AND n.HASH = split_part(f, ':', 2)))) THEN
                    RAISE EXCEPTION 'A napló sora olyan fejet nevez meg, amely nem ennek a naplónak egy sora: %', f;
                END IF;
            END LOOP;
        END IF;
    END IF;
    PERFORM naplo_iras(NEW.ESEMENY, coalesce(NEW.TABLA, ''), coalesce(NEW.AZONOSITO, 0), coalesce(NEW.PENZTARID, 0),
                       coalesce(NEW.LEIRAS, ''), coalesce(NEW.ELOTTE, ''), coalesce(NEW.UTANA, ''));
    RETURN NEW;
END
$$
GO
-- The chain's head (its last number and hash) for whoever prints it: a user who
-- may not read every row of the log still prints the head of all of them.
CREATE OR REPLACE FUNCTION naplo_fej(OUT sorszam bigint, OUT hash text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = public, pg_temp AS $$
    SELECT n.SORSZAM, n.HASH FROM NAPLO n ORDER BY n.SORSZAM DESC LIMIT 1
$$
GO
CREATE OR REPLACE FUNCTION naplo_vedelem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'A napló sorai nem módosíthatók és nem törölhetők.';
END
$$
GO
CREATE OR REPLACE VIEW NAPLO_UJ AS SELECT ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA FROM NAPLO WHERE false
GO
DROP TRIGGER IF EXISTS tr_naplo_uj ON NAPLO_UJ
GO
CREATE TRIGGER tr_naplo_uj INSTEAD OF INSERT ON NAPLO_UJ FOR EACH ROW EXECUTE FUNCTION naplo_uj_iras()
GO
DROP TRIGGER IF EXISTS tr_naplo_vedelem ON NAPLO
GO
CREATE TRIGGER tr_naplo_vedelem BEFORE UPDATE OR DELETE ON NAPLO FOR EACH ROW EXECUTE FUNCTION naplo_vedelem()
GO
DROP TRIGGER IF EXISTS tr_naplo_vedelem_urites ON NAPLO
GO
CREATE TRIGGER tr_naplo_vedelem_urites BEFORE TRUNCATE ON NAPLO FOR EACH STATEMENT EXECUTE FUNCTION naplo_vedelem()
GO
ALTER FUNCTION naplo_mezo(text) OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_hash(text, bigint, text, text, text, text, text, text, text, text, bigint, integer, text, text, text) OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_iras(text, text, bigint, integer, text, text, text) OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_valtozas() OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_sorszamvaltozas() OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_urites() OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_uj_iras() OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_fej() OWNER TO {{NAPLO}}
GO
ALTER FUNCTION naplo_vedelem() OWNER TO {{NAPLO}}
GO
ALTER VIEW NAPLO_UJ OWNER TO {{NAPLO}}
GO
-- Only the log's own role calls its functions or hangs a trigger on them; the
-- triggers the program made fire for every role that may write the tables.
-- The log's maker (the installation's owner) reads it, writes the events the
-- program writes itself through its view and reads its head; what the users of
-- a company may do with it the rights script of the company database gives.
REVOKE ALL ON NAPLO, NAPLO_UJ FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_mezo(text) FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_hash(text, bigint, text, text, text, text, text, text, text, text, bigint, integer, text, text, text) FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_iras(text, text, bigint, integer, text, text, text) FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_valtozas() FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_sorszamvaltozas() FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_urites() FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_uj_iras() FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_fej() FROM PUBLIC
GO
REVOKE ALL ON FUNCTION naplo_vedelem() FROM PUBLIC
GO
GRANT SELECT ON NAPLO TO CURRENT_USER
GO
GRANT INSERT ON NAPLO_UJ TO CURRENT_USER
GO
GRANT EXECUTE ON FUNCTION naplo_fej() TO CURRENT_USER
GO
COMMENT ON TABLE NAPLO IS '{{VERZIO}}'
GO
