#pragma once
// The account editor window: "Felhasználói fiók módosítása" / "Új felhasználói
// fiók rögzítése"; also the password change of a signed-in user.

#include "felhasznalok.h"

#include "settings/ablakkeret.h"

#include <QLineEdit>

class QCheckBox;

namespace zsk {

// A masked password field that can stand for the stored password. While it does,
// its text is a placeholder that is never read; the first edit clears it, so a
// typed password never mixes with the placeholder.
class JelszoMezo : public QLineEdit {
    Q_OBJECT
public:
    explicit JelszoMezo(QWidget *szulo = nullptr);
    void helyettesites();
    bool helyettesit() const { return m_helyettesit; }
    // nullopt while the placeholder stands.
    std::optional<QString> jelszo() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    void elengedes();
    bool m_helyettesit = false;
};

class TFelhasznalokModForm : public AlapDialog {
    Q_OBJECT
public:
    // `id` 0: a new account. `aktualisFelhasznaloId`: the signed-in user.
    TFelhasznalokModForm(Kapcsolat &rendszer, int id, int aktualisFelhasznaloId, bool enterNavigacio, QWidget *szulo = nullptr);
    // The saved account's ID after OK.
    int felhasznaloId() const { return m_szerk.id(); }
    // False when the account to modify was gone (the window closes by itself).
    bool megnyithato() const { return m_megnyithato; }
    // The run's data module, for the accounts' server roles (FelhasznaloSzerkeszto::kiszolgalo).
    void kiszolgalo(AdatModul &m) { m_szerk.kiszolgalo(m); }

protected:
    void rendben() override;

private:
    FelhasznaloSzerkeszto m_szerk;
    bool m_megnyithato = true;
    QLineEdit *m_login;
    QLineEdit *m_teljesNev;
    JelszoMezo *m_jelszo;
    JelszoMezo *m_jelszoIsmet;
    QCheckBox *m_szabadon;
};

} // namespace zsk
