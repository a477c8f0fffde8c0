/*
 * Collects the faults of the registers behind a document as text lines instead of stopping at the
 * first one. The entry points for a sale and for a note begin with the issuer's faults, copy their
 * own record into the common recipient type and append its faults; the one for the NF-e adds the
 * operation's faults last. An empty result means that no fault was found. The conversion of a
 * postal code applies the same eight-digit rule as the checks, but throws where they would add a
 * line.
 */
#include "issuing/builder/register_checks.h"

#include "data/record_codes.h"
#include "fiscal/codes/states.h"
#include "fiscal/core/convert_error.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/layout_code_checks.h"
#include "fiscal/validation/tax_id_validation.h"
#include "issuing/builder/nfce_document.h"
#include "issuing/builder/nfe_document.h"
#include "issuing/builder/nfe_note.h"
#include "issuing/builder/nfe_operation_checks.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Compares with '0' to '9' because QChar::isDigit would also take the digits of other scripts. An
// empty text passes, so the caller has to test the length.
bool SoDigitos(const QString &t)
{
    return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The eight digits of a postal code ("99999-999" or bare); none when it is something else.
std::optional<QString> DigitosCEP(const QString &cep)
{
    // The hyphen goes before the trim, so the spaces around it in an emptied mask disappear too.
    const QString d = QString(cep).remove(u'-').trimmed();
    if (d.size() != 8 || !SoDigitos(d))
        return std::nullopt;
    return d;
}

// The faults of one register, each line opened by the register's name.
class TFalhas {
public:
    explicit TFalhas(QString cadastro) : cadastro_(std::move(cadastro)) {}

    // `minimo` counts characters after trimming: with a minimum of 2, a single letter is also
    // reported as VAZIO.
    void Vazio(const char *campo, const QString &valor, int minimo = 1)
    {
        if (valor.trimmed().size() < minimo)
            Anota(QStringLiteral("%1 VAZIO").arg(QLatin1String(campo)));
    }
    // `obrigatorio` matters only for an empty code; one that is filled but malformed is a fault
    // either way.
    void Cep(const QString &cep, bool obrigatorio)
    {
        if (QString(cep).remove(u'-').trimmed().isEmpty()) {
            if (obrigatorio)
                Anota(QStringLiteral("CEP VAZIO"));
        } else if (!DigitosCEP(cep)) {
            Anota(QStringLiteral("CEP \"%1\" INVÁLIDO (OITO DÍGITOS)").arg(cep.trimmed()));
        }
    }
    // Gives one fault at most: the code is looked at only when there is a city name to put in the
    // message.
    void Cidade(const QString &cidade, const QString &uf, int cMun)
    {
        if (cidade.trimmed().isEmpty())
            Anota(QStringLiteral("CIDADE VAZIA"));
        else if (!pcnAuxiliar::ValidarMunicipio(cMun))
            Anota(QStringLiteral("CIDADE \"%1\"/%2 SEM CÓDIGO IBGE").arg(cidade.trimmed(), uf.trimmed()));
    }
    void Uf(const QString &uf)
    {
        // A negative code means an unknown state, which includes the empty one; the message then
        // tells the two apart.
        if (pcnConversao::UFtoCUF(uf.trimmed().toUpper()) < 0)
            Anota(uf.trimmed().isEmpty() ? QStringLiteral("UF VAZIA") : QStringLiteral("UF \"%1\" INVÁLIDA").arg(uf.trimmed()));
    }
    void Anota(const QString &falha) { linhas_ << cadastro_ + QStringLiteral(": ") + falha; }
    const QStringList &Linhas() const { return linhas_; }

private:
    QString cadastro_;
    QStringList linhas_;
};

} // namespace

QStringList FalhasDestinatario(const TDestinatarioCadastro &d, bool nfe)
{
    TFalhas f(d.codigo > 0 ? QStringLiteral("CADASTRO DO CLIENTE ") + CodigoCadastro(d.codigo)
                           : QStringLiteral("CLIENTE DA VENDA"));
    // The validator answers with a text that is empty when the number passes.
    if (!FisValidador::ValidarCNPJouCPF(d.CNPJCPF).isEmpty())
        f.Anota(QStringLiteral("CNPJ/CPF \"%1\" INVÁLIDO (DÍGITOS VERIFICADORES)").arg(d.CNPJCPF.trimmed()));
    // Optional, but when given the layout wants 2 to 60 characters, and a
    // phone of 6 to 14 digits.
    if (!d.xNome.trimmed().isEmpty())
        f.Vazio("NOME", d.xNome, 2);
    const QString fone = FisUtil::OnlyNumber(d.fone);
    if (!fone.isEmpty() && (fone.size() < 6 || fone.size() > 14))
        f.Anota(QStringLiteral("TELEFONE \"%1\" INVÁLIDO (6 A 14 DÍGITOS)").arg(d.fone.trimmed()));
    // For an NFC-e the street decides: without it the other address fields are not looked at, even
    // when they are malformed. Faults already noted for the document number, name and phone are
    // still returned.
    if (!nfe && d.xLgr.trimmed().isEmpty())
        return f.Linhas();   // no address goes out
    f.Vazio("LOGRADOURO", d.xLgr, 2);
    f.Vazio("NUMERO", d.nro);
    f.Vazio("BAIRRO", d.xBairro);
    f.Cidade(d.xMun, d.UF, d.cMun);
    f.Uf(d.UF);
    f.Cep(d.CEP, false);
    return f.Linhas();
}

QStringList FalhasEmitente(const TEmitenteNFCe &em, int cMun)
{
    TFalhas f(QStringLiteral("CADASTRO DA EMPRESA"));
    f.Cep(em.CEP, true);
    f.Cidade(em.Cidade, em.UF, cMun);
    return f.Linhas();
}

QStringList FalhasCadastroNFCe(const TVendaNFCe &venda, const TContextoNFCe &ctx)
{
    QStringList falhas = FalhasEmitente(ctx.emitente, ctx.cMun);
    // A sale without a CNPJ or CPF has only its issuer checked. The braces fill
    // TDestinatarioCadastro by position, so these values must follow the order of its declaration;
    // most are texts, and two swapped ones would still compile.
    if (!venda.DEST_CPF_CNPJ.isEmpty())
        falhas << FalhasDestinatario({venda.DEST_COD, venda.DEST_CPF_CNPJ, venda.DEST_NOME, venda.DEST_FONE,
                                      venda.DEST_CEP, venda.DEST_ENDERECO, venda.DEST_NUM, venda.DEST_BAIRRO,
                                      venda.DEST_CIDADE, venda.DEST_UF, venda.DEST_CODCID},
                                     false);
    return falhas;
}

QStringList FalhasCadastroNFe(const TNotaNFe &nota, const TContextoNFe &ctx)
{
    QStringList falhas = FalhasEmitente(ctx.emitente, ctx.cMun);
    if (!nota.CGC1.trimmed().isEmpty() && nota.cliente) {
        const TClienteNFe &c = *nota.cliente;
        // A customer code that is not a number becomes 0, and the faults are then headed CLIENTE
        // DA VENDA.
        falhas << FalhasDestinatario({nota.CODIGO.trimmed().toInt(), nota.CGC1.trimmed(), c.COMERC, c.FONE, c.CEP,
                                      c.ENDERECO, c.NUMERO, c.BAIRRO, c.MUN, c.UF, c.cMun},
                                     true);
    }
    falhas << FalhasOperacaoNFe(nota, ctx);
    return falhas;
}

int CEPDoDocumento(const QString &cep)
{
    if (QString(cep).remove(u'-').trimmed().isEmpty())
        return 0;
    const std::optional<QString> d = DigitosCEP(cep);
    if (!d)
        throw EConvertError(QStringLiteral("CEP \"%1\" INVÁLIDO (OITO DÍGITOS)").arg(cep.trimmed()));
    // The number drops a leading zero: the text "01310100" has eight digits, its number seven.
    return d->toInt();
}
