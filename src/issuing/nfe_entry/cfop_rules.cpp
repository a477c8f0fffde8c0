/*
 * Derives the first digit a CFOP must have from the two states, filters a code list by that digit
 * and checks a typed code against it.
 */
#include "issuing/nfe_entry/cfop_rules.h"

QChar fDigitoCFOPEsperado(const QString &ufCliente, const QString &ufEmpresa)
{
    const QString uf = ufCliente.toUpper();
    // Tested before the states are compared, so EX gives 7 whatever the company's state is.
    if (uf == u"EX")
        return u'7';
    if (uf != ufEmpresa.toUpper())
        return u'6';
    return u'5';
}

QStringList fListaCodigosCFOP(const QStringList &codigos, QChar esperado)
{
    QStringList lista;
    for (const QString &codigo : codigos) {
        const QString c = codigo.trimmed();
        if (c.size() == 4 && c.front() == esperado)
            lista << c;
    }
    return lista;
}

namespace {

QString fRecusaDigito(QChar esperado)
{
    switch (esperado.unicode()) {
    case u'7':
        return QStringLiteral("CFOP para Exterior deve começar com 7");
    case u'6':
        return QStringLiteral("CFOP para Fora deve começar com 6");
    default:
        return QStringLiteral("CFOP para Dentro do Estado deve começar com 5");
    }
}

}  // namespace

// The first failing check decides the answer: an unregistered code with the wrong digit is
// reported as NaoCadastrada, not Recusada. cadastrada is asked only about trimmed text of at least
// four characters.
TChecagemCFOP fChecaCFOP(const QString &texto, QChar esperado,
                         const std::function<bool(const QString &)> &cadastrada)
{
    const QString codigo = texto.trimmed();
    if (codigo.isEmpty())
        return {TAcaoCFOP::MostraLista, {}};
    if (codigo.size() < 4)
        return {TAcaoCFOP::Invalido, QStringLiteral("CFOP Invalido")};
    if (!cadastrada(codigo))
        return {TAcaoCFOP::NaoCadastrada, QStringLiteral("CFOP não Cadastrada")};
    if (codigo.front() != esperado)
        return {TAcaoCFOP::Recusada, fRecusaDigito(esperado)};
    return {TAcaoCFOP::Aceita, {}};
}
