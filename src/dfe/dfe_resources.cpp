/*
 * Looks up build-time resources by scanning a generated table; the existence check and the reader
 * both rely on Find.
 */
#include "dfe/dfe_resources.h"

#include "fiscal/xml/dfe_exception.h"

namespace {

const TRecursoInterno *Find(const QString &nome)
{
    for (int i = 0; i < kNumRecursosInternos; ++i)
        if (nome.compare(QLatin1String(kRecursosInternos[i].Nome), Qt::CaseInsensitive) == 0)
            return &kRecursosInternos[i];
    return nullptr;
}

} // namespace

bool ExisteRecursoInterno(const QString &nome)
{
    return Find(nome) != nullptr;
}

QByteArray LerRecursoInterno(const QString &nome)
{
    const TRecursoInterno *r = Find(nome);
    if (!r)
        throw EFisDFeException(QStringLiteral("Recurso \"") + nome + QStringLiteral("\" não encontrado"));
    // No copy is made: the returned array points at the table's own bytes, which must outlive it.
    return QByteArray::fromRawData(r->Dados, qsizetype(r->Tamanho));
}
