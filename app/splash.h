#pragma once
// The splash window shown while the program starts.

#include <QWidget>

class QLabel;

namespace zsk {

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget *szulo = nullptr);
    void uzenet(const QString &szoveg);
    QString uzenetSzoveg() const;

private:
    QLabel *m_uzenet;
};

} // namespace zsk
