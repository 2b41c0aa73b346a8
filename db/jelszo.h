#pragma once
// The stored form of passwords: libsodium's Argon2id string. The empty
// password is stored as empty text; a stored value of another form is the
// plain text of an earlier installation.

#include <QString>
#include <QtGlobal>

namespace zsk {

// The Argon2id string of `jelszo`; empty text for the empty password.
QString JelszoTarolt(const QString &jelszo);
// True when the stored value is in the hash form.
bool JelszoHashForma(const QString &tarolt);

enum class JelszoEgyezes { Nem, Igen, IgenCsere };
// Compares an entered password with its stored value. IgenCsere: it matched a
// plain value of an earlier installation (letter case ignored), which should now
// be replaced by the hash form. Every stored form costs exactly one Argon2id
// verification, so the answer time does not tell them apart.
JelszoEgyezes JelszoEllenorzes(const QString &tarolt, const QString &megadott);
// Spends the time of one verification, so that a missing account answers as slowly as a wrong password.
void JelszoUresEllenorzes(const QString &megadott);
// The Argon2id verifications run so far (the sign-in tests count them per path).
quint64 JelszoEllenorzesekSzama();

// The server engine's verifier of a password (SCRAM-SHA-256, made by the
// client library the same way it answers the server at sign-in), so the
// password reaches a server role, and the installation's records, only in
// that form. Empty for the empty password: the server takes no empty password.
QString SzerverJelszoKivonat(const QString &jelszo);
// True when the text has the form of such a verifier.
bool SzerverJelszoForma(const QString &kivonat);

} // namespace zsk
