#include "dfe/dados_certificado.h"

#include "fiscal/util/fis_util_text.h"
#include "fiscal/validation/tax_id_validation.h"

#include <initializer_list>

namespace {

// The text after the first "CN=" up to the first of `stops` found after it
// (tried in order), else to the end; a null text when there is no "CN=".
QString AfterCN(const QString &name, std::initializer_list<QStringView> stops)
{
    const qsizetype cn = name.indexOf(QLatin1String("CN="));
    if (cn < 0)
        return QString();
    const qsizetype start = cn + 3;
    for (QStringView stop : stops) {
        const qsizetype end = name.indexOf(stop, start);
        if (end >= 0)
            return name.mid(start, end - start);
    }
    return name.mid(start);
}

} // namespace

void TDadosCertificado::SetSubjectName(const QString &value)
{
    fSubjectName = value;
    fRazaoSocial = AfterCN(value, {u":", u","});
    fCNPJ.clear();
    const qsizetype cn = value.indexOf(QLatin1String("CN="));
    const qsizetype colon = cn < 0 ? -1 : value.indexOf(u':', cn + 3);
    if (colon >= 0) {
        // The CNPJ or CPF after the colon, up to the separator that follows
        // it ("CN=NAME:11222333000181, OU=..."): its letters are a CNPJ's.
        qsizetype end = colon + 1;
        while (end < value.size() && end - colon <= 14 && value[end].isLetterOrNumber())
            ++end;
        const QString digits = FisValidador::LimparCNPJouCPF(value.mid(colon + 1, end - colon - 1));
        if (pcnAuxiliar::ValidarCNPJ(digits) || pcnAuxiliar::ValidarCPF(digits))
            fCNPJ = digits;
    }
}

void TDadosCertificado::SetIssuerName(const QString &value)
{
    fIssuerName = value;
    fCertificadora = AfterCN(value, {u"RFB", u","}).trimmed();
}

void TDadosCertificado::Clear()
{
    fCertificadora.clear();
    fCNPJ.clear();
    fIssuerName.clear();
    NumeroSerie.clear();
    fRazaoSocial.clear();
    fSubjectName.clear();
    DERBase64.clear();
    DataVenc = TDateTime();
    Tipo = tpcDesconhecido;
}
