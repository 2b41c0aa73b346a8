REVOKE ALL ON DATABASE "++ADATBAZISNEV++" FROM PUBLIC
GO
GRANT CONNECT ON DATABASE "++ADATBAZISNEV++" TO "++CSOPORT++"
GO
REVOKE ALL ON SCHEMA public FROM PUBLIC, "++CSOPORT++"
GO
GRANT USAGE ON SCHEMA public TO PUBLIC
GO
REVOKE ALL ON CEGEK, FELHASZNALOK, JOGOSULTSAGOK FROM PUBLIC, "++CSOPORT++"
GO
GRANT SELECT ON CEGEK TO "++CSOPORT++"
GO
ALTER TABLE CEGEK ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_CEG_JOG ON CEGEK
GO
CREATE POLICY ZSK_CEG_JOG ON CEGEK FOR SELECT
    USING (EXISTS (SELECT 1 FROM pg_catalog.pg_roles R WHERE R.rolname = ('++ELOTAG++_c' || CEGEK.ID || '_ceg_belepes')
                   AND pg_catalog.pg_has_role(session_user, R.oid, 'MEMBER')))
GO
GRANT SELECT (ID, LOGINNAME, FULLNAME, BUILDNO, SZEREPKOR) ON FELHASZNALOK TO "++CSOPORT++"
GO
GRANT SELECT ON JOGOSULTSAGOK TO "++CSOPORT++"
GO
ALTER TABLE JOGOSULTSAGOK ENABLE ROW LEVEL SECURITY
GO
DROP POLICY IF EXISTS ZSK_SAJAT_JOGOK ON JOGOSULTSAGOK
GO
CREATE POLICY ZSK_SAJAT_JOGOK ON JOGOSULTSAGOK FOR SELECT
    USING (FELHASZNALOID = (SELECT F.ID FROM public.FELHASZNALOK F WHERE (F.SZEREPKOR COLLATE "C") = session_user))
GO
CREATE OR REPLACE FUNCTION ZSK_SAJAT_JELSZO(P_BUILDNO integer, P_JELSZO text, P_SZERVERJELSZO text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    SAJAT integer;
    TAROLT integer;
BEGIN
    SELECT F.ID, F.BUILDNO INTO SAJAT, TAROLT FROM public.FELHASZNALOK F WHERE (F.SZEREPKOR COLLATE "C") = session_user FOR UPDATE;
    IF NOT FOUND THEN
        RETURN -1;
    END IF;
    IF EXISTS (SELECT 1 FROM public.JOGOSULTSAGOK J WHERE J.CEGID = 0 AND J.FELHASZNALOID = SAJAT AND J.LETILTOTTFUNKCIO = 'JELSZO_MODOSITAS') THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = 'Nincs jogosultsága ehhez a funkcióhoz!';
    END IF;
    IF P_BUILDNO < TAROLT THEN
        RETURN -2;
    END IF;
    -- Both forms whole, as the program makes them: a damaged one would stop every later setting of the rights.
    IF P_JELSZO IS NULL OR P_SZERVERJELSZO IS NULL OR length(P_JELSZO) > 255 OR length(P_SZERVERJELSZO) > 255
       OR P_JELSZO !~ '^\$argon2id\$v=19\$m=[0-9]{1,10},t=[0-9]{1,10},p=[0-9]{1,3}\$[A-Za-z0-9+/]{16,}\$[A-Za-z0-9+/]{16,}$'
       OR P_SZERVERJELSZO !~ '^SCRAM-SHA-256\$[1-9][0-9]{0,9}:[A-Za-z0-9+/]{4,}={0,2}\$[A-Za-z0-9+/]{4,}={0,2}:[A-Za-z0-9+/]{4,}={0,2}$' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'A jelszó nem a tárolt formában érkezett.';
    END IF;
    UPDATE public.FELHASZNALOK SET PASSWORD = P_JELSZO, SZERVERJELSZO = P_SZERVERJELSZO, BUILDNO = TAROLT + 1 WHERE ID = SAJAT;
    RETURN TAROLT + 1;
END
$$
GO
REVOKE ALL ON FUNCTION ZSK_SAJAT_JELSZO(integer, text, text) FROM PUBLIC
GO
GRANT EXECUTE ON FUNCTION ZSK_SAJAT_JELSZO(integer, text, text) TO "++CSOPORT++"
GO
-- The system's change log (companies, users, rights) is the administrator's to read: a user reads nothing of it and
-- writes it only through the triggers of what she may change (her own password). It belongs to a role of its own,
-- which the owner acts as for these statements alone.
DO $$
DECLARE
    GAZDA text;
BEGIN
    IF to_regclass('public.naplo') IS NULL THEN
        RETURN;
    END IF;
    SELECT pg_catalog.pg_get_userbyid(C.relowner) INTO GAZDA FROM pg_catalog.pg_class C WHERE C.oid = to_regclass('public.naplo');
    IF GAZDA = current_user THEN
        GAZDA := NULL;
    END IF;
    IF GAZDA IS NOT NULL THEN
        EXECUTE format('GRANT %I TO CURRENT_USER', GAZDA);
    END IF;
    REVOKE ALL ON public.NAPLO, public.NAPLO_UJ FROM PUBLIC, "++CSOPORT++";
    IF to_regprocedure('public.naplo_fej()') IS NOT NULL THEN
        REVOKE ALL ON FUNCTION public.naplo_fej() FROM PUBLIC, "++CSOPORT++";
    END IF;
    IF GAZDA IS NOT NULL THEN
        EXECUTE format('REVOKE %I FROM CURRENT_USER', GAZDA);
    END IF;
END
$$
GO
CREATE OR REPLACE FUNCTION ZSK_JOGOK() RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT '++BELYEG++' $$
GO
