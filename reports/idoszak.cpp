/*
 * Turns short period codes into the first and last day of a date filter, and gives months and
 * weekdays their names. IdoszakHatarok does the date arithmetic; AlapIdoszak feeds it the stored
 * setting, starting from null dates. The codes in the two tables are ones IdoszakHatarok resolves,
 * except "-", which it rejects, so the dates stay as they were.
 */
#include "idoszak.h"

#include "db/beallitasok.h"
#include "db/ora.h"

namespace zsk {

bool IdoszakHatarok(QDate &tol, QDate &ig, const QString &kodSzoveg)
{
    QString kod = kodSzoveg;
    if (const qsizetype p = kod.indexOf(u'_'); p >= 0) kod = kod.mid(p + 1);

    // Copied before `tol` is overwritten, because `tol` is both the reference and a result. The
    // incoming `ig` is never read.
    const QDate ref = tol.isValid() ? tol : ora().ma();
    const int ev = ref.year();

    struct Fix { const char *kod; int tolHo, tolNap, igHo, igNap; };
    static const Fix fixek[] = {
        {"EV", 1, 1, 12, 31}, {"F1", 1, 1, 6, 30}, {"F2", 7, 1, 12, 31},
        {"N1", 1, 1, 3, 31},  {"N2", 4, 1, 6, 30}, {"N3", 7, 1, 9, 30}, {"N4", 10, 1, 12, 31},
    };
    for (const Fix &f : fixek) {
        if (kod == QLatin1String(f.kod)) {
            tol = QDate(ev, f.tolHo, f.tolNap);
            ig = QDate(ev, f.igHo, f.igNap);
            return true;
        }
    }
    if (kod.startsWith(QLatin1String("HO"))) {
        int ho = ref.month();
        // A bare "HO" skips this and keeps the month of the reference date.
        if (kod.size() == 4) {
            bool ok = false;
            ho = kod.mid(2, 2).toInt(&ok);
            // "HOxx" or "HO13" is no period at all.
            if (!ok || ho < 1 || ho > 12) return false;
        }
        tol = QDate(ev, ho, 1);
        // The length comes from the `tol` just set, so leap years work: February 2024 ends on the
        // 29th.
        ig = QDate(ev, ho, tol.daysInMonth());
        return true;
    }
    if (kod == QLatin1String("HET")) {
        // Sunday closes the week that began on the Monday before it.
        tol = ref.addDays(1 - ref.dayOfWeek());
        // Wednesday 2024-05-15 has dayOfWeek 3, so `tol` steps back two days to the 13th and `ig`
        // is Sunday the 19th.
        ig = tol.addDays(6);
        return true;
    }
    if (kod == QLatin1String("NAP")) {
        tol = ref;
        ig = ref;
        return true;
    }
    return false;
}

const std::array<GyorsIdoszak, 19> &GyorsIdoszakok()
{
    static const std::array<GyorsIdoszak, 19> t = {{
        {"DatumPopup_HO01", "Január"}, {"DatumPopup_HO02", "Február"}, {"DatumPopup_HO03", "Március"},
        {"DatumPopup_HO04", "Április"}, {"DatumPopup_HO05", "Május"}, {"DatumPopup_HO06", "Június"},
        {"DatumPopup_HO07", "Július"}, {"DatumPopup_HO08", "Augusztus"}, {"DatumPopup_HO09", "Szeptember"},
        {"DatumPopup_HO10", "Október"}, {"DatumPopup_HO11", "November"}, {"DatumPopup_HO12", "December"},
        {"DatumPopup_N1", "1. negyedév"}, {"DatumPopup_N2", "2. negyedév"}, {"DatumPopup_N3", "3. negyedév"},
        {"DatumPopup_N4", "4. negyedév"}, {"DatumPopup_F1", "1. félév"}, {"DatumPopup_F2", "2. félév"},
        {"DatumPopup_EV", "Teljes év"},
    }};
    return t;
}

QString SzuresDatumIntervallum()
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Szűrés dátum intervallum"),
                      QStringLiteral("EV"));
}

const std::array<IdoszakValasztek, 5> &SzuresDatumIntervallumok()
{
    static const std::array<IdoszakValasztek, 5> t = {{
        {"-", "Nincs dátum szűrés"}, {"EV", "Aktuális év"}, {"HO", "Aktuális hónap"},
        {"HET", "Aktuális hét"}, {"NAP", "Aktuális nap"},
    }};
    return t;
}

void AlapIdoszak(QDate &tol, QDate &ig)
{
    // A null `tol` makes today the reference; with "-" both dates stay null.
    tol = QDate();
    ig = QDate();
    IdoszakHatarok(tol, ig, SzuresDatumIntervallum());
}

QString HonapNev(int honap, bool rovid)
{
    static const char *const nevek[] = {"január", "február", "március", "április", "május", "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    if (honap < 1 || honap > 12) return {};
    const QString nev = QString::fromUtf8(nevek[honap - 1]);
    if (!rovid) return nev;
    if (honap == 9) return QStringLiteral("szept.");
    // Counts characters, not bytes, since the name is already decoded from UTF-8: "febr." and
    // "márc." keep four letters, "jan." three.
    return nev.left(honap == 2 || honap == 3 ? 4 : 3) + u'.';
}

QString NapNev(int nap)
{
    static const char *const nevek[] = {"vasárnap", "hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat"};
    // Lets a caller pass Qt's dayOfWeek() + 1, where Sunday gives 8.
    if (nap == 8) nap = 1;
    if (nap < 1 || nap > 7) return {};
    return QString::fromUtf8(nevek[nap - 1]);
}

} // namespace zsk
