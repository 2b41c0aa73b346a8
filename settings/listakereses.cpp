/*
 * Joins a table and a search field through one event filter installed on both. A printable key in
 * the table moves the focus to the field, which runs belepes, and then becomes the new search
 * text. Enter or Esc in the field gives the focus back, and losing it resets m_aktiv and the hint.
 */
#include "listakereses.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QTableView>

namespace zsk {

void ListaNezetBeallitas(QTableView *lista)
{
    lista->setSelectionBehavior(QAbstractItemView::SelectItems);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->horizontalHeader()->setSectionsMovable(true);
    lista->horizontalHeader()->setSectionsClickable(true);
    lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

ListaKereses::ListaKereses(QTableView *lista, QLineEdit *mezo, QLabel *info, QObject *szulo)
    : QObject(szulo), m_lista(lista), m_mezo(mezo), m_info(info)
{
    m_lista->installEventFilter(this);
    m_mezo->installEventFilter(this);
    m_info->setText(alapInfo());
}

QString ListaKereses::alapInfo() { return QStringLiteral("(A kereséshez kezdjen el gépelni a táblázat kívánt oszlopában!)"); }

bool ListaKereses::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_lista && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (modositas) modositas();
            return true;
        }
        const QAbstractItemModel *m = m_lista->model();
        if (k->key() == Qt::Key_Home || k->key() == Qt::Key_End) {
            // The column is kept; without a current cell column() is -1, which max turns into the
            // first column.
            if (m && m->rowCount() > 0)
                m_lista->setCurrentIndex(m->index(k->key() == Qt::Key_Home ? 0 : m->rowCount() - 1, std::max(0, m_lista->currentIndex().column())));
            return true;
        }
        const QString t = k->text();
        // Any printable character starts the search, a blank too (names and amounts hold blanks).
        if (t.size() == 1 && t[0].isPrint() && (k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            // The focus moves first, so belepes has run before the text changes. In a read-only
            // field the focus still moves but the character is dropped.
            m_mezo->setFocus();
            if (!m_mezo->isReadOnly()) {
                m_mezo->setText(t);
                // setText emits only textChanged, so textEdited is sent by hand for receivers that
                // wait for user typing.
                Q_EMIT m_mezo->textEdited(m_mezo->text());
            }
            return true;
        }
    }
    if (o == m_mezo) {
        if (e->type() == QEvent::FocusIn) {
            m_aktiv = true;
            if (belepes) belepes();
        } else if (e->type() == QEvent::FocusOut) {
            m_aktiv = false;
            // Also undoes whatever note belepes put there.
            m_info->setText(alapInfo());
        } else if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_lista->setFocus();
                return true;
            }
        }
    }
    return QObject::eventFilter(o, e);
}

} // namespace zsk
