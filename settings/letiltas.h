#pragma once
// Guards for a window's state while a step runs: whatever way the step ends
// (a lost database travels on as an exception to the program-wide handler),
// the window is usable again afterwards.

#include <QPointer>
#include <QWidget>

namespace zsk {

// Keeps a widget disabled while it lives; enables it again only when it was
// the one that disabled it.
class Letiltas {
public:
    explicit Letiltas(QWidget *w) : m_w(w && w->isEnabled() ? w : nullptr)
    {
        if (m_w) m_w->setEnabled(false);
    }
    ~Letiltas()
    {
        if (m_w) m_w->setEnabled(true);
    }
    Letiltas(const Letiltas &) = delete;
    Letiltas &operator=(const Letiltas &) = delete;

private:
    QPointer<QWidget> m_w;
};

// A window's busy flag, set while it lives.
class Elfoglalt {
public:
    explicit Elfoglalt(bool &jelzo) : m_jelzo(jelzo) { m_jelzo = true; }
    ~Elfoglalt() { m_jelzo = false; }
    Elfoglalt(const Elfoglalt &) = delete;
    Elfoglalt &operator=(const Elfoglalt &) = delete;

private:
    bool &m_jelzo;
};

} // namespace zsk
