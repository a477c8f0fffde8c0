/*
 * Reduces the command line argument to a product code and finds that code by linear search in one
 * constant table, which serves both the check and the program name.
 */
#include "updater/produtos.h"

#include <iterator>

namespace {

struct TProduto {
    const char16_t *codigo;
    const char16_t *programa;
};

constexpr TProduto kProdutos[] = {
    {u"FISC_NF", u"vnFiscor"},
};

const TProduto *Produto(const QString &codigo)
{
    for (const TProduto &p : kProdutos) {
        if (codigo == QStringView(p.codigo))
            return &p;
    }
    return nullptr;
}

} // namespace

QString CodigoDoArgumento(const QString &argumento)
{
    // The cut comes first, so the alias is matched without its leading character.
    const QString codigo = argumento.mid(1, 50);
    return codigo == u"FISCOR_NF" ? QStringLiteral("FISC_NF") : codigo;
}

bool ProdutoConhecido(const QString &codigo)
{
    return codigo.isEmpty() || Produto(codigo) != nullptr;
}

QString ProgramaDoProduto(const QString &codigo)
{
    const TProduto *p = Produto(codigo);
    return p ? QString::fromUtf16(p->programa) : QString();
}
