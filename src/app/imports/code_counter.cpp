/*
 * Keeps a counter in the settings file and finds the next free code by asking the register number
 * by number. The search never writes the counter; that is left to the caller.
 */
#include "app/imports/code_counter.h"

#include "app/imports/import_text.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/z_query.h"

qint64 TContadorCodigo::Ler() const
{
    // Text that is no number also reads as 0.
    return TIniFile(fArquivo).ReadString(fNome, fNome, QStringLiteral("0")).trimmed().toLongLong();
}

void TContadorCodigo::Gravar(qint64 valor) const
{
    TIniFile(fArquivo).WriteString(fNome, fNome, QString::number(valor));
}

qint64 ProximoCodigoLivre(TZConnection &conexao, CodigoLivre::Registro registro, qint64 contador)
{
    const bool produto = registro == CodigoLivre::Produto;
    TZQuery q(&conexao);
    q.SQL.Add(produto ? QStringLiteral("select 1 from ITENS where CODIG = :cod")
                      : QStringLiteral("select 1 from ARQFOR where CODIGO = :cod"));
    // With the counter at 41 and codes 42 and 43 taken, the result is 44.
    qint64 n = contador + 1;
    for (;; ++n) {
        q.Close();
        q.ParamByName(QStringLiteral("cod"))
            .SetAsString(produto ? Importacao::CodigoProduto(n) : Importacao::CodigoFornecedor(n));
        q.Open();
        if (q.IsEmpty())
            return n;
    }
}
