// The numbered schema steps: every change the program's Firebird schema has
// ever received, one statement a step, numbered from 1. pCarregaSql fills
// the list; the run (schema_upgrade.h) executes the steps after the mark.
//
//   uBancoFB::pCarregaSql();
//   uBancoFB::ComSql.Texto(1);     // "CREATE TABLE NFCE_CAPA (..."
//   uBancoFB::ComSql.Texto(237);   // "" (the first empty entry ends a run)
#pragma once

#include <QList>
#include <QString>

#include <map>

namespace uBancoFB {

// The last step of the schema the program runs on.
constexpr int kUltimoPasso = 285;

// Step numbers are shown with eight digits.
constexpr int kMaxPasso = 99999999;

class TComSql {
public:
    // The statement of step n as stored; empty when the entry is empty.
    QString Texto(int n) const;
    // Earlier steps that must not have failed in the same run for step n to
    // be sent (the drop and rename of a migrated column need its add and copy).
    QList<int> Requer(int n) const;
    // The query that lists what would make step n fail; empty when none.
    QString Impedimentos(int n) const;
    void Definir(int n, const QString &texto, QList<int> requer = {}, const QString &impedimentos = {});
    void Limpar() { passos_.clear(); }

private:
    struct Passo {
        QString texto;
        QList<int> requer;
        QString impedimentos;
    };
    std::map<int, Passo> passos_;
};

extern TComSql ComSql;

// Fills entries 1 to 285 (91 to 98 twice, the second filling standing).
void pCarregaSql();

} // namespace uBancoFB
