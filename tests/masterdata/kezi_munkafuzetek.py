#!/usr/bin/env python3
"""Workbooks in the ways of other programs than LibreOffice, written record by
record into the current folder (tests/masterdata/korpusz.sh runs it):

excel97.xls   BIFF8 as Excel writes it: a chart sheet before the first worksheet,
              shared strings running on in CONTINUE records (cut inside the
              characters, switching between one and two bytes a character),
              an empty shared string, LABEL, MULRK and RK, dates by a built-in
              and by a custom format, BOOLERR, and formulas with their stored
              results: a text in its STRING record, an empty text, a logical value.
excel95.xls   BIFF5 (Excel 5.0/95) in a small compound file (its mini stream):
              code page 1250 texts, RSTRING, a text formula, the 1904 date system.
masprogram.xlsx  as report writers do: inline texts, an empty shared string, a
              rich text with a phonetic guide, cells and rows without their
              address, t="d" days, a chart sheet first, escaped characters.
"""
import datetime
import struct
import zipfile


def rec(tipus, adat):
    return struct.pack('<HH', tipus, len(adat)) + adat


def u8szoveg(s):  # BIFF8 XLUnicodeString, 16-bit count
    try:
        b = s.encode('latin-1')
        return struct.pack('<HB', len(s), 0) + b
    except UnicodeEncodeError:
        return struct.pack('<HB', len(s), 1) + s.encode('utf-16-le')


def u8rovid(s):  # BIFF8 ShortXLUnicodeString, 8-bit count
    try:
        return struct.pack('<BB', len(s), 0) + s.encode('latin-1')
    except UnicodeEncodeError:
        return struct.pack('<BB', len(s), 1) + s.encode('utf-16-le')


def osszetett(folyamok):
    """A compound file (512-byte sectors) of streams in the root storage."""
    SZ = 512
    szektorok = []  # bytes of each sector
    fat = []

    def lanc(adat):
        if not adat:
            return 0xFFFFFFFE
        elso = len(szektorok)
        n = (len(adat) + SZ - 1) // SZ
        for i in range(n):
            szektorok.append(adat[i * SZ:(i + 1) * SZ].ljust(SZ, b'\0'))
            fat.append(elso + i + 1 if i + 1 < n else 0xFFFFFFFE)
        return elso

    kicsi = b''
    kisfat = []
    bejegyzesek = []
    for nev, adat in folyamok:
        if len(adat) < 4096:
            kezdet = len(kicsi) // 64
            n = (len(adat) + 63) // 64
            kicsi += adat.ljust(n * 64, b'\0')
            kisfat += [kezdet + i + 1 if i + 1 < n else 0xFFFFFFFE for i in range(n)]
            bejegyzesek.append((nev, kezdet, len(adat)))
        else:
            bejegyzesek.append((nev, None, adat))
    nagyok = []
    for i, (nev, kezdet, x) in enumerate(bejegyzesek):
        if kezdet is None:
            bejegyzesek[i] = (nev, lanc(x), len(x))
    kisfat_kezdet = lanc(b''.join(struct.pack('<I', v) for v in kisfat)) if kisfat else 0xFFFFFFFE
    kicsi_kezdet = lanc(kicsi) if kicsi else 0xFFFFFFFE

    def bejegyzes(nev, tipus, kezdet, meret, bal=0xFFFFFFFF, jobb=0xFFFFFFFF, gyerek=0xFFFFFFFF):
        n = nev.encode('utf-16-le') + b'\0\0'
        return (n.ljust(64, b'\0') + struct.pack('<HBB', len(n), tipus, 1) + struct.pack('<III', bal, jobb, gyerek)
                + b'\0' * 16 + b'\0' * 4 + b'\0' * 16 + struct.pack('<IQ', kezdet, meret))

    # The root, its first stream as its child, the others chained to the right.
    konyvtar = bejegyzes('Root Entry', 5, kicsi_kezdet, len(kicsi), gyerek=1 if bejegyzesek else 0xFFFFFFFF)
    for i, (nev, kezdet, meret) in enumerate(bejegyzesek):
        konyvtar += bejegyzes(nev, 2, kezdet, meret, jobb=i + 2 if i + 1 < len(bejegyzesek) else 0xFFFFFFFF)
    konyvtar = konyvtar.ljust((len(konyvtar) + SZ - 1) // SZ * SZ, b'\0')
    konyvtar_kezdet = lanc(konyvtar)
    # The allocation table itself, in sectors of its own at the end.
    fat_db = 1
    while (len(fat) + fat_db) > fat_db * (SZ // 4):
        fat_db += 1
    fat_szektorok = list(range(len(szektorok), len(szektorok) + fat_db))
    fat += [0xFFFFFFFD] * fat_db
    fat += [0xFFFFFFFF] * (fat_db * (SZ // 4) - len(fat))
    tabla = b''.join(struct.pack('<I', v) for v in fat)
    for i in range(fat_db):
        szektorok.append(tabla[i * SZ:(i + 1) * SZ])
    difat = fat_szektorok + [0xFFFFFFFF] * (109 - fat_db)
    fej = (b'\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1' + b'\0' * 16 + struct.pack('<HHHHH', 0x3E, 3, 0xFFFE, 9, 6) + b'\0' * 6
           + struct.pack('<IIIIIIIII', 0, fat_db, konyvtar_kezdet, 0, 4096, kisfat_kezdet, 1 if kisfat else 0, 0xFFFFFFFE, 0)
           + b''.join(struct.pack('<I', v) for v in difat))
    return fej + b''.join(szektorok)


def excel97():
    hosszu = 'ő' * 4000 + 'a' * 6000  # runs over the first record's end, wide, then narrow
    sst = ['Név', 'Összeg', 'Dátum', 'Kovács Ödön', '', hosszu, 'Árvíztűrő tükörfúrógép']
    # SST with its strings, cut into records of at most 8224 bytes; a cut inside
    # a string's characters goes on after a byte of flags.
    darabok = [b'']
    hely = 8224 - 8
    fej = struct.pack('<II', len(sst), len(sst))
    for s in sst:
        try:
            kar, jel = s.encode('latin-1'), 0
        except UnicodeEncodeError:
            kar, jel = s.encode('utf-16-le'), 1
        szeles = 2 if jel else 1
        h = struct.pack('<HB', len(s), jel)
        if len(h) + szeles > hely:
            darabok.append(b'')
            hely = 8224
        darabok[-1] += h
        hely -= len(h)
        while kar:
            n = (hely // szeles) * szeles
            darabok[-1] += kar[:n]
            hely -= len(kar[:n])
            kar = kar[n:]
            if kar:
                # The rest of a wide string goes on narrow where it can: Excel mixes them so.
                maradek = kar.decode('utf-16-le' if szeles == 2 else 'latin-1')
                try:
                    kar, jel, szeles = maradek.encode('latin-1'), 0, 1
                except UnicodeEncodeError:
                    kar, jel, szeles = maradek.encode('utf-16-le'), 1, 2
                darabok.append(bytes([jel]))
                hely = 8224 - 1
    sst_rek = rec(0x00FC, fej + darabok[0]) + b''.join(rec(0x003C, d) for d in darabok[1:])

    def bof(fajta):
        return rec(0x0809, struct.pack('<HHHHII', 0x0600, fajta, 0x0DBB, 0x07CC, 0, 0x0206))

    xfek = b''.join(rec(0x00E0, struct.pack('<HHHBBBBIIH', 0, f, 0xFFF5 if i < 15 else 1, 0x20, 0, 0, 0, 0, 0, 0x20C0))
                    for i, f in enumerate([0] * 15 + [0, 14, 164, 165]))
    # XF 16: built-in 14 (a day); XF 17: a custom day and time; XF 18: logical values as Excel shows them.
    formatum = (rec(0x041E, struct.pack('<H', 164) + u8szoveg('yyyy\\.mm\\.dd\\.\\ hh:mm'))
                + rec(0x041E, struct.pack('<H', 165) + u8szoveg('"IGAZ";"IGAZ";"HAMIS"')))
    fonts = b''.join(rec(0x0031, struct.pack('<HHHHHBBBB', 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + u8rovid('Arial')) for _ in range(5))
    globalis_eleje = bof(0x0005) + rec(0x0042, struct.pack('<H', 1200)) + rec(0x0022, struct.pack('<H', 0)) + fonts + formatum + xfek
    lap = bytearray()
    lap += bof(0x0010)
    lap += rec(0x0200, struct.pack('<IIHHH', 0, 8, 0, 4, 0))

    def cella(r, c, xf=15):
        return struct.pack('<HHH', r, c, xf)

    lap += rec(0x00FD, cella(0, 0) + struct.pack('<I', 0))
    lap += rec(0x00FD, cella(0, 1) + struct.pack('<I', 1))
    lap += rec(0x00FD, cella(0, 2) + struct.pack('<I', 2))
    lap += rec(0x00FD, cella(1, 0) + struct.pack('<I', 3))
    lap += rec(0x027E, cella(1, 1) + struct.pack('<I', (123456 << 2) | 3))  # 1234.56: an integer over 100
    lap += rec(0x027E, cella(1, 2, 16) + struct.pack('<I', (45337 << 2) | 2))
    lap += rec(0x00FD, cella(2, 0) + struct.pack('<I', 4))  # the empty shared string
    lap += rec(0x00BD, struct.pack('<HH', 2, 1) + struct.pack('<HI', 15, (7 << 2) | 2) + struct.pack('<HI', 17, 0x40E6A480 & 0xFFFFFFFC)
               + struct.pack('<H', 2))  # 7 and, as a day and time, 46372 (2026-12-16 00:00 by its high bits)
    lap += rec(0x0204, cella(3, 0) + u8szoveg('Címke őű'))
    lap += rec(0x0203, cella(3, 1) + struct.pack('<d', -0.5))
    lap += rec(0x0203, cella(3, 2, 17) + struct.pack('<d', 46088.4375))
    lap += rec(0x00FD, cella(4, 0) + struct.pack('<I', 5))
    lap += rec(0x0205, cella(4, 1, 18) + struct.pack('<BB', 1, 0))
    lap += rec(0x0205, cella(4, 2) + struct.pack('<BB', 0x07, 1))
    # Formulas: ="szöveg képlet" (its text in the STRING record), ="", =1>0, =100*7.
    szoveg_ptg = b'\x17' + struct.pack('<BB', 13, 1) + 'szöveg képlet'.encode('utf-16-le')
    lap += rec(0x0006, cella(5, 0) + struct.pack('<BBBBBBH', 0, 0, 0, 0, 0, 0, 0xFFFF) + struct.pack('<HI', 0, 0)
               + struct.pack('<H', len(szoveg_ptg)) + szoveg_ptg)
    lap += rec(0x0207, u8szoveg('szöveg képlet'))
    ures_ptg = b'\x17\x00\x00'
    lap += rec(0x0006, cella(5, 1) + struct.pack('<BBBBBBH', 3, 0, 0, 0, 0, 0, 0xFFFF) + struct.pack('<HI', 0, 0)
               + struct.pack('<H', len(ures_ptg)) + ures_ptg)
    logikai_ptg = b'\x1E\x01\x00\x1E\x00\x00\x0D'
    lap += rec(0x0006, cella(5, 2, 18) + struct.pack('<BBBBBBH', 1, 0, 1, 0, 0, 0, 0xFFFF) + struct.pack('<HI', 0, 0)
               + struct.pack('<H', len(logikai_ptg)) + logikai_ptg)
    szam_ptg = b'\x1E\x64\x00\x1E\x07\x00\x05'
    lap += rec(0x0006, cella(6, 0) + struct.pack('<d', 700.0) + struct.pack('<HI', 0, 0) + struct.pack('<H', len(szam_ptg)) + szam_ptg)
    lap += rec(0x0201, cella(6, 1))
    lap += rec(0x00BE, struct.pack('<HH', 7, 0) + struct.pack('<HHH', 15, 15, 15) + struct.pack('<H', 2))
    lap += rec(0x00FD, cella(7, 3) + struct.pack('<I', 6))
    lap += rec(0x000A, b'')
    diagram = bof(0x0020) + rec(0x000A, b'')
    ures_lap = bof(0x0010) + rec(0x000A, b'')

    def lapok(eltolas):
        return (rec(0x0085, struct.pack('<IBB', eltolas[0], 0, 2) + u8rovid('Diagram'))
                + rec(0x0085, struct.pack('<IBB', eltolas[1], 0, 0) + u8rovid('Adatok'))
                + rec(0x0085, struct.pack('<IBB', eltolas[2], 0, 0) + u8rovid('Második')))

    hossz = len(globalis_eleje) + len(lapok([0, 0, 0])) + len(sst_rek) + 4
    poz = [hossz, hossz + len(diagram), hossz + len(diagram) + len(lap)]
    folyam = globalis_eleje + lapok(poz) + sst_rek + rec(0x000A, b'') + diagram + bytes(lap) + ures_lap
    assert len(folyam) >= 4096
    return osszetett([('Workbook', folyam)])


def excel95():
    def kp(s):
        return s.encode('cp1250')

    def bof(fajta):
        return rec(0x0809, struct.pack('<HHHH', 0x0500, fajta, 0x0DBB, 0x07CC))

    def cella(r, c, xf=15):
        return struct.pack('<HHH', r, c, xf)

    xfek = b''.join(rec(0x00E0, struct.pack('<HHHHHHHH', 0, f, 0xFFF5 if i < 15 else 1, 0x20, 0, 0, 0, 0)) for i, f in enumerate([0] * 15 + [0, 14]))
    fonts = b''.join(rec(0x0031, struct.pack('<HHHHHBBBB', 200, 0, 0x7FFF, 400, 0, 0, 0, 238, 0) + b'\x05' + b'Arial') for _ in range(5))
    globalis_eleje = bof(0x0005) + rec(0x0042, struct.pack('<H', 1250)) + rec(0x0022, struct.pack('<H', 1)) + fonts + xfek
    lap = bof(0x0010)
    lap += rec(0x0204, cella(0, 0) + struct.pack('<H', 14) + kp('Őrült Űrhajó Á'))
    lap += rec(0x00D6, cella(0, 1) + struct.pack('<H', 8) + kp('félkövér') + b'\x01\x00\x00')
    nap1904 = (datetime.date(2024, 2, 15) - datetime.date(1904, 1, 1)).days
    lap += rec(0x027E, cella(1, 0, 16) + struct.pack('<I', (nap1904 << 2) | 2))  # 2024-02-15 in the 1904 system
    lap += rec(0x0203, cella(1, 1) + struct.pack('<d', 12702.5))
    ptg = b'\x17' + bytes([6]) + kp('képlet')
    lap += rec(0x0006, cella(2, 0) + struct.pack('<BBBBBBH', 0, 0, 0, 0, 0, 0, 0xFFFF) + struct.pack('<HI', 0, 0) + struct.pack('<H', len(ptg)) + ptg)
    lap += rec(0x0207, struct.pack('<H', 6) + kp('képlet'))
    lap += rec(0x000A, b'')
    hossz = len(globalis_eleje) + len(rec(0x0085, struct.pack('<IBB', 0, 0, 0) + b'\x04' + kp('Lap1'))) + 4
    folyam = globalis_eleje + rec(0x0085, struct.pack('<IBB', hossz, 0, 0) + b'\x04' + kp('Lap1')) + rec(0x000A, b'') + lap
    assert len(folyam) < 4096
    return osszetett([('Book', folyam)])


def masprogram():
    z = zipfile.ZipFile('masprogram.xlsx', 'w', zipfile.ZIP_DEFLATED)
    z.writestr('[Content_Types].xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/lap.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
               '<Override PartName="/xl/chartsheets/diagram.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml"/>'
               '<Override PartName="/xl/szovegek.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
               '<Override PartName="/xl/stilusok.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
               '</Types>')
    z.writestr('_rels/.rels', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
               '</Relationships>')
    z.writestr('xl/workbook.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
               'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
               '<workbookPr date1904="false"/><sheets>'
               '<sheet name="Diagram" sheetId="2" r:id="rId9"/><sheet name="Adatok" sheetId="1" r:id="rId7"/>'
               '</sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/lap.xml"/>'
               '<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/diagram.xml"/>'
               '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="szovegek.xml"/>'
               '<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="stilusok.xml"/>'
               '</Relationships>')
    z.writestr('xl/chartsheets/diagram.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<chartsheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetViews><sheetView workbookViewId="0"/></sheetViews></chartsheet>')
    z.writestr('xl/szovegek.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">'
               '<si><t>Első</t></si><si><t/></si>'
               '<si><r><rPr><b/></rPr><t>Gaz</t></r><r><t xml:space="preserve">dag szöveg</t></r><rPh sb="0" eb="1"><t>FONETIKUS</t></rPh></si>'
               '<si><t>sor_x000D_\nvége</t></si>'
               '</sst>')
    z.writestr('xl/stilusok.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
               '<numFmts count="1"><numFmt numFmtId="170" formatCode="yyyy\\.mm\\.dd\\.;@"/></numFmts>'
               '<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
               '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
               '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
               '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
               '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
               '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
               '<xf numFmtId="170" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
               '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
               '</styleSheet>')
    z.writestr('xl/worksheets/lap.xml', '<?xml version="1.0" encoding="UTF-8"?>\n'
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
               '<row r="1"><c r="A1" t="inlineStr"><is><t>Beágyazott őű</t></is></c>'
               '<c r="B1" t="inlineStr"><is><r><t>Több</t></r><r><t xml:space="preserve"> darabban</t></r></is></c>'
               '<c r="C1" t="s"><v>0</v></c></row>'
               '<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="inlineStr"><is><t></t></is></c><c r="C2" t="s"><v>2</v></c></row>'
               '<row><c t="s"><v>3</v></c><c s="1"><v>45337</v></c><c s="2"><v>45337.5</v></c></row>'
               '<row r="5"><c r="A5" t="d" s="1"><v>2024-02-29T00:00:00</v></c><c r="B5" t="b"><v>0</v></c><c r="C5" t="e"><v>#N/A</v></c>'
               '<c r="D5" t="str"><f>"x"&amp;"y"</f><v>xy</v></c><c r="E5"><f>2*3</f><v>6</v></c></row>'
               '<row r="7"><c r="B7" t="n"><v>1.5E+3</v></c><c r="C7" s="1"/></row>'
               '</sheetData></worksheet>')
    z.close()


if __name__ == '__main__':
    with open('excel97.xls', 'wb') as f:
        f.write(excel97())
    with open('excel95.xls', 'wb') as f:
        f.write(excel95())
    masprogram()
