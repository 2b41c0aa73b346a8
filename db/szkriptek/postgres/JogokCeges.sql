REVOKE ALL ON DATABASE "++ADATBAZISNEV++" FROM PUBLIC
GO
GRANT CONNECT ON DATABASE "++ADATBAZISNEV++" TO "++C++_ceg_belepes"
GO
REVOKE ALL ON SCHEMA public FROM PUBLIC, "++CSOPORT++"
GO
GRANT USAGE ON SCHEMA public TO PUBLIC
GO
REVOKE ALL ON BEALLITASOK, PENZTARAK, PENZMOZGASOK, PENZMOZGAS_EVOSSZEG, JOGCIM, UGYFEL, SZOVEGTORZS, ARFOLYAM
    FROM PUBLIC, "++CSOPORT++", ++SZEREPKOROK++
GO
-- The signed-in login works as the owner (the administrator): the program's own checks are the only ones.
CREATE OR REPLACE FUNCTION ZSK_TULAJDONOS() RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT pg_catalog.pg_has_role(session_user, (SELECT D.datdba FROM pg_catalog.pg_database D WHERE D.datname = current_database()), 'MEMBER')
$$
GO
CREATE OR REPLACE FUNCTION ZSK_JOG(KOD text) RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT public.ZSK_TULAJDONOS()
        OR EXISTS (SELECT 1 FROM pg_catalog.pg_roles R WHERE R.rolname = ('++C++_' || lower(KOD COLLATE "C")) AND pg_catalog.pg_has_role(session_user, R.oid, 'MEMBER'))
$$
GO
CREATE OR REPLACE FUNCTION ZSK_TILTOTT_PENZTARAK() RETURNS integer[] LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT coalesce(array_agg(CAST(substr(G.rolname, length('++C++_tp') + 1) AS integer)), '{}')
    FROM pg_catalog.pg_auth_members M JOIN pg_catalog.pg_roles G ON G.oid = M.roleid
    WHERE M.member = (SELECT U.oid FROM pg_catalog.pg_roles U WHERE U.rolname = session_user)
      AND starts_with(G.rolname, '++C++_tp') AND substr(G.rolname, length('++C++_tp') + 1) ~ '^[0-9]{1,9}$'
$$
GO
CREATE OR REPLACE FUNCTION ZSK_BEALLITAS_IRHATO(KULCS text) RETURNS boolean LANGUAGE sql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT CASE
        WHEN public.ZSK_TULAJDONOS() THEN true
        WHEN (KULCS COLLATE public.hu_ci) = 'Build' THEN false
        ++BEALLITASJOGOK++
        WHEN (KULCS COLLATE public.hu_ci) = ++ELSOINDULAS++ THEN true
        ELSE false
    END
$$
GO
-- Whether the rule triggers check the session's changes: not the owner's (the administrator works as the owner, and
-- the program's own checks are the only ones for it). The rules read what other sessions committed meanwhile, so a
-- user's change in a snapshot (the transaction's start) is refused: it would miss a voucher or a desk stored since,
-- and two sessions could take the same number.
CREATE OR REPLACE FUNCTION ZSK_SZABALYOK() RETURNS boolean LANGUAGE plpgsql STABLE SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF public.ZSK_TULAJDONOS() THEN
        RETURN false;
    END IF;
    IF current_setting('transaction_isolation') NOT IN ('read committed', 'read uncommitted') THEN
        RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A pénztárak és a bizonylatok csak READ COMMITTED elkülönítési szintű tranzakcióban '
            || 'módosíthatók, mert a kiszolgáló a szabályaikat a többi munkamenet közben mentett adataival együtt ellenőrzi!';
    END IF;
    RETURN true;
END
$$
GO
CREATE SCHEMA IF NOT EXISTS ZSK_BELSO
GO
REVOKE ALL ON SCHEMA ZSK_BELSO FROM PUBLIC
GO
CREATE UNLOGGED TABLE IF NOT EXISTS ZSK_BELSO.SORSZAMVIZSGALAT (
    XID bigint NOT NULL,
    PENZTARID integer NOT NULL,
    EV integer NOT NULL,
    TIPUS varchar(1) NOT NULL,
    TOL date NOT NULL,
    CONSTRAINT PK_SORSZAMVIZSGALAT PRIMARY KEY (XID, PENZTARID, EV, TIPUS)
)
GO
CREATE OR REPLACE FUNCTION ZSK_BIZONYLAT_JOG() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    REGI record;
    UJ record;
    MEGJEGYZES text;
    MODOSITAS boolean := false;
    ROGZITES boolean;
    SZAMOZAS boolean;
BEGIN
    IF NOT public.ZSK_SZABALYOK() THEN
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    -- The closed period and the mode of the desks the voucher leaves and enters, as they are now:
    -- a closing under way is waited for, and none starts until this transaction ends.
    IF TG_OP <> 'INSERT' THEN
        IF OLD.PENZTARID = ANY (public.ZSK_TILTOTT_PENZTARAK()) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága a kiválasztott pénztár kezeléséhez!';
        END IF;
        SELECT P.LEZARTIDOSZAK, P.SZIGORUMOD, P.BKKULONSORSZAM INTO REGI FROM public.PENZTARAK P WHERE P.ID = OLD.PENZTARID FOR SHARE;
    END IF;
    IF TG_OP <> 'DELETE' THEN
        IF NEW.PENZTARID = ANY (public.ZSK_TILTOTT_PENZTARAK()) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága a kiválasztott pénztár kezeléséhez!';
        END IF;
        SELECT P.LEZARTIDOSZAK, P.SZIGORUMOD, P.BKKULONSORSZAM INTO UJ FROM public.PENZTARAK P WHERE P.ID = NEW.PENZTARID FOR SHARE;
        -- No voucher of a desk that is not there (or went while this one waited for it).
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001',
                MESSAGE = 'FIGYELEM! A pénztárra vonatkozó beállítások nem elérhetők! A pénztárt időközben egy másik felhasználó kitörölte!';
        END IF;
        -- The recorder is the signed-in user, whatever the statement says.
        IF TG_OP = 'INSERT' THEN
            ROGZITES := true;
        ELSE
            ROGZITES := NEW.FELHASZNALONEV IS DISTINCT FROM OLD.FELHASZNALONEV
                OR (to_jsonb(NEW) - ARRAY['sorszam', 'buildno', 'rontott', 'felhasznalonev'])
                   IS DISTINCT FROM (to_jsonb(OLD) - ARRAY['sorszam', 'buildno', 'rontott', 'felhasznalonev']);
        END IF;
        IF ROGZITES THEN
            SELECT pg_catalog.shobj_description(R.oid, 'pg_authid') INTO MEGJEGYZES FROM pg_catalog.pg_roles R WHERE R.rolname = session_user;
            IF MEGJEGYZES = 'zsebkassza-rogzito' THEN
                NEW.FELHASZNALONEV := NULL;
            ELSIF starts_with(MEGJEGYZES, 'zsebkassza-rogzito:') THEN
                NEW.FELHASZNALONEV := substr(MEGJEGYZES, 20);
            ELSE
                RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
            END IF;
        END IF;
    END IF;
    IF TG_OP = 'INSERT' THEN
        IF NOT (public.ZSK_JOG('ZSEBKASSZA_UJ' || NEW.TIPUS) OR public.ZSK_JOG('ZSEBKASSZA_FOGADAS' || NEW.TIPUS)) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
        END IF;
        IF NEW.DATUM <= UJ.LEZARTIDOSZAK THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A megadott dátum lezárt időszakot érint!' || chr(13) || 'Kérem, adjon meg egy másik dátumot!';
        END IF;
        IF UJ.SZIGORUMOD = 1 AND NEW.DATUM < (SELECT max(M.DATUM) FROM public.PENZMOZGASOK M WHERE M.PENZTARID = NEW.PENZTARID) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Szigorú üzemmódban a dátum nem lehet korábbi az időben utolsó tétel dátumánál!';
        END IF;
    ELSIF TG_OP = 'DELETE' THEN
        IF NOT public.ZSK_JOG('ZSEBKASSZA_TOROL' || OLD.TIPUS) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
        END IF;
        IF REGI.SZIGORUMOD = 1 THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Ez a funkció addig nem elérhető, amíg a zsebkasszat szigorú üzemmódban használja!';
        END IF;
        IF OLD.DATUM <= REGI.LEZARTIDOSZAK THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A kijelölt tétel lezárt időszakot érint, ezért nem törölhető!';
        END IF;
    ELSE
        MODOSITAS := (to_jsonb(NEW) - ARRAY['sorszam', 'buildno', 'rontott']) IS DISTINCT FROM (to_jsonb(OLD) - ARRAY['sorszam', 'buildno', 'rontott']);
        IF MODOSITAS AND NOT (public.ZSK_JOG('ZSEBKASSZA_MODOSITAS' || OLD.TIPUS) AND public.ZSK_JOG('ZSEBKASSZA_MODOSITAS' || NEW.TIPUS)) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
        END IF;
        IF NEW.RONTOTT IS DISTINCT FROM OLD.RONTOTT THEN
            IF NOT public.ZSK_JOG('ZSEBKASSZA_TOROL' || OLD.TIPUS) THEN
                RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
            END IF;
            -- Spoiling cannot be undone.
            IF OLD.RONTOTT IS NOT NULL THEN
                RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A kijelölt tétel már le van rontva!';
            END IF;
        END IF;
        -- Numbers move with every change of vouchers and with a closing's renumbering.
        IF NEW.SORSZAM IS DISTINCT FROM OLD.SORSZAM
           AND NOT (public.ZSK_JOG('ZSEBKASSZA_UJB') OR public.ZSK_JOG('ZSEBKASSZA_UJK') OR public.ZSK_JOG('ZSEBKASSZA_MODOSITASB') OR public.ZSK_JOG('ZSEBKASSZA_MODOSITASK')
                    OR public.ZSK_JOG('ZSEBKASSZA_TOROLB') OR public.ZSK_JOG('ZSEBKASSZA_TOROLK') OR public.ZSK_JOG('ZSEBKASSZA_FOGADASB') OR public.ZSK_JOG('ZSEBKASSZA_FOGADASK')
                    OR public.ZSK_JOG('ZSEBKASSZA_ZARASKEZELES')) THEN
            RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
        END IF;
        IF MODOSITAS AND (REGI.SZIGORUMOD = 1 OR UJ.SZIGORUMOD = 1) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Szigorú üzemmódban a módosítás nem lehetséges!';
        END IF;
        -- Nothing of a voucher in the closed period changes, its number neither, and nothing moves into it.
        IF MODOSITAS OR NEW.RONTOTT IS DISTINCT FROM OLD.RONTOTT OR NEW.SORSZAM IS DISTINCT FROM OLD.SORSZAM THEN
            IF OLD.DATUM <= REGI.LEZARTIDOSZAK THEN
                RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Ez a tétel lezárt időszakot érint, így semmilyen adata nem módosítható!';
            END IF;
            IF NEW.DATUM <= UJ.LEZARTIDOSZAK THEN
                RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A megadott dátum lezárt időszakot érint!' || chr(13) || 'Kérem, adjon meg egy másik dátumot!';
            END IF;
        END IF;
    END IF;
    -- The sequences the change touches are checked when the transaction ends, from the earliest date it touched on.
    IF TG_OP = 'UPDATE' THEN
        SZAMOZAS := NEW.SORSZAM IS DISTINCT FROM OLD.SORSZAM OR NEW.DATUM IS DISTINCT FROM OLD.DATUM
                    OR NEW.PENZTARID IS DISTINCT FROM OLD.PENZTARID OR NEW.TIPUS IS DISTINCT FROM OLD.TIPUS;
    ELSE
        SZAMOZAS := true;
    END IF;
    IF SZAMOZAS AND TG_OP <> 'INSERT' THEN
        IF REGI.BKKULONSORSZAM IS NOT NULL THEN
            INSERT INTO ZSK_BELSO.SORSZAMVIZSGALAT AS V (XID, PENZTARID, EV, TIPUS, TOL)
            VALUES (pg_catalog.txid_current(), OLD.PENZTARID, CAST(EXTRACT(YEAR FROM OLD.DATUM) AS integer),
                    CASE WHEN REGI.BKKULONSORSZAM = 1 THEN OLD.TIPUS ELSE '' END, OLD.DATUM)
            ON CONFLICT (XID, PENZTARID, EV, TIPUS) DO UPDATE SET TOL = least(V.TOL, EXCLUDED.TOL);
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    IF SZAMOZAS AND UJ.BKKULONSORSZAM IS NOT NULL THEN
        INSERT INTO ZSK_BELSO.SORSZAMVIZSGALAT AS V (XID, PENZTARID, EV, TIPUS, TOL)
        VALUES (pg_catalog.txid_current(), NEW.PENZTARID, CAST(EXTRACT(YEAR FROM NEW.DATUM) AS integer),
                CASE WHEN UJ.BKKULONSORSZAM = 1 THEN NEW.TIPUS ELSE '' END, NEW.DATUM)
        ON CONFLICT (XID, PENZTARID, EV, TIPUS) DO UPDATE SET TOL = least(V.TOL, EXCLUDED.TOL);
    END IF;
    RETURN NEW;
END
$$
GO
-- After the vouchers were written (at the commit of a user's transaction, or at the end of the statement when the
-- user asks for the checks at once): every sequence the transaction touched runs without a gap and in date order
-- from the first date it touched, continuing the voucher before it in its year, or starting the year at 1 or the
-- desk's start number. The first voucher row of the transaction to come here checks every sequence noted so far;
-- the rest find nothing left to check.
CREATE OR REPLACE FUNCTION ZSK_SORSZAM_ELLENORZES() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    V record;
    P record;
    KEZDO integer;
BEGIN
    FOR V IN WITH W AS (DELETE FROM ZSK_BELSO.SORSZAMVIZSGALAT W WHERE W.XID = pg_catalog.txid_current() RETURNING W.*)
             SELECT * FROM W ORDER BY W.PENZTARID, W.EV, W.TIPUS LOOP
    -- One writer of the desk at a time: what another session changed lands before this check or after it.
    SELECT D.BKKULONSORSZAM, D.INDSORSZAMBEV, D.INDSORSZAMKIA INTO P FROM public.PENZTARAK D WHERE D.ID = V.PENZTARID FOR UPDATE;
    IF NOT FOUND THEN
        CONTINUE;
    END IF;
    SELECT M.SORSZAM + 1 INTO KEZDO FROM public.PENZMOZGASOK M
    WHERE M.PENZTARID = V.PENZTARID AND M.DATUM >= make_date(V.EV, 1, 1) AND M.DATUM < V.TOL AND (V.TIPUS = '' OR M.TIPUS = V.TIPUS)
    ORDER BY M.DATUM DESC, M.SORSZAM DESC LIMIT 1;
    IF KEZDO IS NULL THEN
        SELECT M.SORSZAM INTO KEZDO FROM public.PENZMOZGASOK M
        WHERE M.PENZTARID = V.PENZTARID AND M.DATUM >= V.TOL AND M.DATUM <= make_date(V.EV, 12, 31) AND (V.TIPUS = '' OR M.TIPUS = V.TIPUS)
        ORDER BY M.DATUM, M.SORSZAM LIMIT 1;
        IF KEZDO IS NULL THEN
            CONTINUE;
        END IF;
        IF KEZDO <> 1 AND KEZDO <> (CASE WHEN V.TIPUS = 'K' THEN P.INDSORSZAMKIA ELSE P.INDSORSZAMBEV END) THEN
            KEZDO := NULL;
        END IF;
    END IF;
    IF KEZDO IS NULL OR EXISTS (
        SELECT 1 FROM (SELECT M.SORSZAM, row_number() OVER (ORDER BY M.DATUM, M.SORSZAM) AS N FROM public.PENZMOZGASOK M
                       WHERE M.PENZTARID = V.PENZTARID AND M.DATUM >= V.TOL AND M.DATUM <= make_date(V.EV, 12, 31)
                         AND (V.TIPUS = '' OR M.TIPUS = V.TIPUS)) S
        WHERE S.SORSZAM <> KEZDO + S.N - 1) THEN
        RAISE EXCEPTION USING ERRCODE = 'ZS001',
            MESSAGE = 'A pénztár bizonylatainak sorszámai e változás után nem lennének folytonosak, ezért a változás nem menthető. '
                      || 'Nyissa meg a pénztár tételeinek listáját (a program rendbe teszi a sorszámokat), majd ismételje meg a műveletet!';
    END IF;
    END LOOP;
    RETURN NULL;
END
$$
GO
REVOKE ALL ON ZSK_BELSO.SORSZAMVIZSGALAT FROM PUBLIC
GO
DROP TRIGGER IF EXISTS ZSK_SORSZAM_ELLENORZES ON ZSK_BELSO.SORSZAMVIZSGALAT
GO
DROP TRIGGER IF EXISTS ZSK_BIZONYLAT_JOG ON PENZMOZGASOK
GO
CREATE TRIGGER ZSK_BIZONYLAT_JOG BEFORE INSERT OR UPDATE OR DELETE ON PENZMOZGASOK FOR EACH ROW EXECUTE FUNCTION ZSK_BIZONYLAT_JOG()
GO
-- The desks' own rules for a user who may change or delete desks: the opening balance of a closed desk stays, the
-- currency and numbering of a desk with vouchers stay (its small change may be switched on, not off), and the
-- default desk, the last desk and a desk with vouchers are not deleted.
CREATE OR REPLACE FUNCTION ZSK_PENZTAR_JOG() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF NOT public.ZSK_SZABALYOK() THEN
        IF TG_OP = 'DELETE' THEN
            RETURN OLD;
        END IF;
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE' THEN
        IF OLD.ALAPERTELMEZETT IS NOT NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!' || chr(13)
                || 'Amennyiben mindenképp szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!';
        END IF;
        -- One deletion of desks at a time, so that two of them never take the last two desks.
        PERFORM pg_catalog.pg_advisory_xact_lock(CAST(TG_RELID AS bigint));
        IF NOT EXISTS (SELECT 1 FROM public.PENZTARAK P WHERE P.ID <> OLD.ID) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Ez a pénztár nem törölhető, mert legalább 1 pénztárnak kell szerepelnie a rendszerben!';
        END IF;
        -- A voucher being written for the desk holds it (the rule trigger of the vouchers): this waited for it.
        IF EXISTS (SELECT 1 FROM public.PENZMOZGASOK M WHERE M.PENZTARID = OLD.ID) THEN
            RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'Ez a tétel nem törölhető, mert a rendszerben hivatkozás történik rá!';
        END IF;
        RETURN OLD;
    END IF;
    -- The program rounds the stored opening balance to the desk's decimals when it saves the rest.
    IF OLD.LEZARTIDOSZAK IS NOT NULL AND NEW.NYITOEGYENLEG IS DISTINCT FROM OLD.NYITOEGYENLEG
       AND NEW.NYITOEGYENLEG IS DISTINCT FROM CAST(round(CAST(OLD.NYITOEGYENLEG AS numeric), least(NEW.TIZEDESEKSZAMA, 4) - 4) AS bigint) THEN
        RAISE EXCEPTION USING ERRCODE = 'ZS001', MESSAGE = 'A nyitó egyenleg már lezárt zsebkassza időszakot érint, ezért nem módosítható!';
    END IF;
    IF (NEW.PENZNEM IS DISTINCT FROM OLD.PENZNEM OR NEW.ELOTAG IS DISTINCT FROM OLD.ELOTAG OR NEW.BKKULONSORSZAM IS DISTINCT FROM OLD.BKKULONSORSZAM
        OR NEW.INDSORSZAMBEV IS DISTINCT FROM OLD.INDSORSZAMBEV OR NEW.INDSORSZAMKIA IS DISTINCT FROM OLD.INDSORSZAMKIA
        OR (OLD.TIZEDESEKSZAMA <> 0 AND NEW.TIZEDESEKSZAMA IS DISTINCT FROM OLD.TIZEDESEKSZAMA))
       AND EXISTS (SELECT 1 FROM public.PENZMOZGASOK M WHERE M.PENZTARID = OLD.ID) THEN
        RAISE EXCEPTION USING ERRCODE = 'ZS001',
            MESSAGE = 'A pénztárban már vannak tételek, ezért a pénzneme és a sorszámozása nem módosítható, a váltópénz pedig nem kapcsolható ki!';
    END IF;
    RETURN NEW;
END
$$
GO
DROP TRIGGER IF EXISTS ZSK_PENZTAR_JOG ON PENZTARAK
GO
CREATE TRIGGER ZSK_PENZTAR_JOG BEFORE UPDATE OR DELETE ON PENZTARAK FOR EACH ROW EXECUTE FUNCTION ZSK_PENZTAR_JOG()
GO
-- On the voucher rows themselves, so that however early a user asks for it (SET CONSTRAINTS ... IMMEDIATE) the
-- check comes after her statement wrote them. The owner's rows are noted by nobody: no check is queued for them.
DROP TRIGGER IF EXISTS ZSK_SORSZAM_ELLENORZES ON PENZMOZGASOK
GO
CREATE CONSTRAINT TRIGGER ZSK_SORSZAM_ELLENORZES AFTER INSERT OR UPDATE OR DELETE ON PENZMOZGASOK DEFERRABLE INITIALLY DEFERRED
FOR EACH ROW WHEN (NOT public.ZSK_TULAJDONOS()) EXECUTE FUNCTION ZSK_SORSZAM_ELLENORZES()
GO
ALTER FUNCTION PENZMOZGAS_EVOSSZEG_KOVETES() SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
GO
ALTER FUNCTION PENZMOZGAS_EVOSSZEG_URITES() SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp
GO
GRANT SELECT ON BEALLITASOK, PENZTARAK, PENZMOZGASOK, PENZMOZGAS_EVOSSZEG, JOGCIM, UGYFEL, SZOVEGTORZS, ARFOLYAM TO "++C++_ceg_belepes"
GO
GRANT INSERT, UPDATE (ERTEK) ON BEALLITASOK TO "++C++_ceg_belepes"
GO
GRANT INSERT, UPDATE, DELETE ON PENZMOZGASOK TO "++C++_ceg_belepes"
GO
GRANT UPDATE (BUILDNO) ON PENZTARAK TO "++C++_ceg_belepes"
GO
GRANT UPDATE (LEZARTIDOSZAK) ON PENZTARAK TO "++C++_zsebkassza_zaraskezeles"
GO
GRANT INSERT ON PENZTARAK TO "++C++_penztarak_uj"
GO
GRANT UPDATE (ALAPERTELMEZETT) ON PENZTARAK TO "++C++_penztarak_uj", "++C++_penztarak_modosit"
GO
GRANT UPDATE (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, MAXNAPIZARO, ELOTAG, BKKULONSORSZAM, INDSORSZAMBEV, INDSORSZAMKIA, SZIGORUMOD, CIMLETEK,
              NYITOEGYENLEG, NYITOEGYENLEGBASE) ON PENZTARAK TO "++C++_penztarak_modosit"
GO
GRANT DELETE ON PENZTARAK TO "++C++_penztarak_torol"
GO
GRANT INSERT ON ARFOLYAM TO "++C++_arfolyam_uj"
GO
GRANT UPDATE ON ARFOLYAM TO "++C++_arfolyam_modosit"
GO
GRANT DELETE ON ARFOLYAM TO "++C++_arfolyam_torol", "++C++_penztarak_torol"
GO
GRANT INSERT ON UGYFEL TO "++C++_ugyfel_uj", "++C++_ugyfel_excelimport"
GO
GRANT UPDATE ON UGYFEL TO "++C++_ugyfel_modosit"
GO
GRANT UPDATE (ALAPERTELMEZETT, BUILDNO) ON UGYFEL TO "++C++_ugyfel_uj"
GO
GRANT DELETE ON UGYFEL TO "++C++_ugyfel_torol"
GO
GRANT INSERT ON JOGCIM TO "++C++_jogcim_uj", "++C++_jogcim_excelimport"
GO
GRANT UPDATE ON JOGCIM TO "++C++_jogcim_modosit"
GO
GRANT UPDATE (ALAPERTELMEZETT, BUILDNO) ON JOGCIM TO "++C++_jogcim_uj"
GO
GRANT DELETE ON JOGCIM TO "++C++_jogcim_torol"
GO
GRANT INSERT ON SZOVEGTORZS TO "++C++_szovegtorzs_uj", "++C++_szovegtorzs_excelimport"
GO
GRANT UPDATE ON SZOVEGTORZS TO "++C++_szovegtorzs_modosit"
GO
GRANT UPDATE (ALAPERTELMEZETT, BUILDNO) ON SZOVEGTORZS TO "++C++_szovegtorzs_uj"
GO
GRANT DELETE ON SZOVEGTORZS TO "++C++_szovegtorzs_torol"
GO
ALTER TABLE PENZMOZGASOK ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_PENZTAR ON PENZMOZGASOK
GO
CREATE POLICY ZSK_PENZTAR ON PENZMOZGASOK USING (PENZTARID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])))
GO
ALTER TABLE PENZMOZGAS_EVOSSZEG ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_PENZTAR ON PENZMOZGAS_EVOSSZEG
GO
CREATE POLICY ZSK_PENZTAR ON PENZMOZGAS_EVOSSZEG USING (PENZTARID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])))
GO
ALTER TABLE PENZTARAK ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_OLVASAS ON PENZTARAK
GO
CREATE POLICY ZSK_OLVASAS ON PENZTARAK FOR SELECT USING (ID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])))
GO
CREATE OR REPLACE VIEW ZSK_PENZTARNEVEK AS SELECT ID, MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, ALAPERTELMEZETT FROM public.PENZTARAK
GO
REVOKE ALL ON ZSK_PENZTARNEVEK FROM PUBLIC
GO
GRANT SELECT ON ZSK_PENZTARNEVEK TO "++C++_ceg_belepes"
GO
DROP POLICY IF EXISTS ZSK_UJ ON PENZTARAK
GO
CREATE POLICY ZSK_UJ ON PENZTARAK FOR INSERT WITH CHECK (true)
GO
DROP POLICY IF EXISTS ZSK_MODOSITAS ON PENZTARAK
GO
CREATE POLICY ZSK_MODOSITAS ON PENZTARAK FOR UPDATE USING (ID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])))
GO
DROP POLICY IF EXISTS ZSK_TORLES ON PENZTARAK
GO
CREATE POLICY ZSK_TORLES ON PENZTARAK FOR DELETE USING (ID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])))
GO
ALTER TABLE BEALLITASOK ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_OLVASAS ON BEALLITASOK
GO
CREATE POLICY ZSK_OLVASAS ON BEALLITASOK FOR SELECT USING (true)
GO
DROP POLICY IF EXISTS ZSK_UJ ON BEALLITASOK
GO
CREATE POLICY ZSK_UJ ON BEALLITASOK FOR INSERT WITH CHECK (public.ZSK_BEALLITAS_IRHATO(CIM))
GO
DROP POLICY IF EXISTS ZSK_MODOSITAS ON BEALLITASOK
GO
CREATE POLICY ZSK_MODOSITAS ON BEALLITASOK FOR UPDATE USING (public.ZSK_BEALLITAS_IRHATO(CIM)) WITH CHECK (public.ZSK_BEALLITAS_IRHATO(CIM))
GO
-- The change log belongs to a role of its own that signs in nowhere (the script runs as that role's member). A user
-- reads the rows of the desks she may see (the administrator all of them), writes the printed cash report's event
-- through the log's view and reads the chain's head; the log's own role alone writes a row, and nobody changes or
-- deletes one. A database whose log is not this program's yet gets them once the administrator's entry has brought
-- the log up to date (the check of the rights finds them missing).
DO $$
BEGIN
    IF to_regclass('public.naplo') IS NULL OR to_regprocedure('public.naplo_fej()') IS NULL THEN
        RETURN;
    END IF;
    REVOKE ALL ON public.NAPLO, public.NAPLO_UJ FROM PUBLIC, "++CSOPORT++", ++SZEREPKOROK++;
    REVOKE ALL ON FUNCTION public.naplo_fej() FROM PUBLIC, "++CSOPORT++", ++SZEREPKOROK++;
    GRANT SELECT ON public.NAPLO TO "++C++_ceg_belepes";
    GRANT INSERT ON public.NAPLO_UJ TO "++C++_ceg_belepes";
    GRANT EXECUTE ON FUNCTION public.naplo_fej() TO "++C++_ceg_belepes";
    ALTER TABLE public.NAPLO ENABLE ROW LEVEL SECURITY;
    DROP POLICY IF EXISTS ZSK_PENZTAR ON public.NAPLO;
    CREATE POLICY ZSK_PENZTAR ON public.NAPLO FOR SELECT
        USING ((SELECT public.ZSK_TULAJDONOS()) OR PENZTARID <> ALL (CAST((SELECT public.ZSK_TILTOTT_PENZTARAK()) AS integer[])));
END
$$
GO
CREATE OR REPLACE FUNCTION ZSK_JOGOK() RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT '++BELYEG++' $$
GO
