#include "data/schema/schema_steps.h"

#include "data/schema/schema_steps_table.h"

namespace uBancoFB {

TComSql ComSql;

QString TComSql::Texto(int n) const
{
    const auto it = passos_.find(n);
    return it == passos_.end() ? QString() : it->second.texto;
}

QList<int> TComSql::Requer(int n) const
{
    const auto it = passos_.find(n);
    return it == passos_.end() ? QList<int>() : it->second.requer;
}

QString TComSql::Impedimentos(int n) const
{
    const auto it = passos_.find(n);
    return it == passos_.end() ? QString() : it->second.impedimentos;
}

void TComSql::Definir(int n, const QString &texto, QList<int> requer, const QString &impedimentos)
{
    passos_[n] = {texto, std::move(requer), impedimentos};
}

namespace {

// Steps 176 to 215: each money column of NFCE_CAPA becomes an exact decimal
// in four steps (add "_1", copy, drop the old one, rename), so the migrated
// columns end at the end of the table in this order.
void DefinirMigracaoDecimal()
{
    int n = kPrimeiroPassoMigracao;
    for (const ColunaMigrada &c : kColunasMigradas) {
        const QString col = QString::fromUtf16(c.coluna);
        const QString nova = col + QStringLiteral("_1");
        const int adiciona = n, copia = n + 1;
        ComSql.Definir(n++, QStringLiteral("ALTER TABLE NFCE_CAPA ADD %1 %2").arg(nova, QString::fromUtf16(c.tipo)));
        ComSql.Definir(n++, QStringLiteral("UPDATE NFCE_CAPA SET %1 = %2").arg(nova, col));
        ComSql.Definir(n++, QStringLiteral("ALTER TABLE NFCE_CAPA DROP %1").arg(col), {adiciona, copia});
        ComSql.Definir(n++, QStringLiteral("ALTER TABLE NFCE_CAPA ALTER COLUMN %1 TO %2").arg(nova, col),
                       {adiciona, copia});
    }
}

} // namespace

void pCarregaSql()
{
    ComSql.Limpar();
    for (const PassoSql &p : kPassos)
        ComSql.Definir(p.numero, QString::fromUtf16(p.texto), {},
                       p.impedimentos ? QString::fromUtf16(p.impedimentos) : QString());
    DefinirMigracaoDecimal();
    // Entries 91 to 98 are filled a second time; the second text stands.
    // Entries 91 to 98 are filled a second time with the same statements (the
    // text of 98 differs in spacing); the second filling stands.
    for (const PassoSql &p : kPassos)
        if (p.numero >= kPrimeiroPassoRepetido && p.numero < 98)
            ComSql.Definir(p.numero, QString::fromUtf16(p.texto));
    ComSql.Definir(98, QString::fromUtf16(kPasso98Repetido));
}

} // namespace uBancoFB
