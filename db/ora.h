#pragma once
// The clock of the program; tests replace it to check rules that depend on the time of day.

#include <QDateTime>

namespace zsk {

class Ora {
public:
    virtual ~Ora() = default;
    virtual QDateTime most() const { return QDateTime::currentDateTime(); }
    QDate ma() const { return most().date(); }
};

Ora &ora();
// Installs `o` (not owned); nullptr restores the system clock.
void OraBeallitas(Ora *o);

// Whole days since 30 December 1899, the day numbers the settings store keeps.
int NapSzam(const QDate &d);
QDate NapSzambol(int napSzam);

} // namespace zsk
