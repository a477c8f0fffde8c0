// The services-table lookups of the document component: the table is loaded
// once, a section per model, authority and environment, and a section that
// lacks a service hands over to the section its "Usar" key names.
#include "dfe/fis_dfe.h"

#include "fiscal/xml/dfe_exception.h"
#include "fiscal/util/fis_util_number.h"

namespace {

QString Quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// Writes the version as the table's keys do, always with two decimals: 4 becomes "4.00".
QString VersaoTexto(double v)
{
    return FisUtil::FloatToString(v, u'.', QStringLiteral("0.00"));
}

} // namespace

// Loads the table into FIniParams. With true it does so only the first time; with false it loads
// again, which is how changed parameters take effect.
void TFisDFe::LerParamsIni(bool ApenasSeNaoLido)
{
    if (ApenasSeNaoLido && FIniParamsCarregado)
        return;
    TWebServicesConf &ws = FConfiguracoes->WebServices();
    // Parameters already present are kept, so even a forced reload takes them as they are.
    if (ws.Params.isEmpty())
        ws.LerParams();
    FIniParams.SetStrings(ws.Params);
    FIniParamsCarregado = true;
    // Remembered addresses came from the previous table and would be stale.
    FURLsLidas.clear();
}

// Reads a service's entry from one section, preferring the exact version, then the highest one
// below it, then the key without a version. Versao returns the version found, or 0 when no
// versioned key fits. A section that does not exist gives an empty text and leaves Versao alone.
QString TFisDFe::LerChaveServico(const QString &Secao, const QString &NomeServico, double &Versao)
{
    LerParamsIni(true);
    if (!FIniParams.SectionExists(Secao))
        return QString();

    const QString base = (NomeServico + u'_').toUpper();
    const QString exata = base + VersaoTexto(Versao);
    QString chave;
    double achada = 0;
    if (!FIniParams.ReadString(Secao, exata, QString()).isEmpty()) {
        chave = exata;
        achada = Versao;
    } else {
        QStringList chaves;
        FIniParams.ReadSection(Secao, chaves);
        for (const QString &k : std::as_const(chaves)) {
            const QString upper = k.toUpper();
            if (!upper.startsWith(base))
                continue;
            // A suffix that is no number counts as 0 and so can never be chosen.
            const double v = FisUtil::StringToFloatDef(upper.mid(base.size()), 0);
            // With keys for 3.10 and 4.00, a request for 4.10 ends at 4.00 and one for 3.50 at
            // 3.10, whatever the order of the keys.
            if (v > achada && v <= Versao) {
                chave = k;
                achada = v;
            }
        }
    }
    Versao = achada;
    return FIniParams.ReadString(Secao, Versao > 0 ? chave : NomeServico, QString());
}

// Finds a service's address, name and SOAP action, following "Usar" from section to section until
// one has the address. Versao goes in as the version wanted and comes out as the one to use; it is
// assigned only at the end, so an exception leaves the caller's value intact.
void TFisDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                                 pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                 double &Versao, QString &URL, QString &Servico, QString &SoapAction)
{
    if (ModeloDFe.isEmpty())
        throw EFisDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        throw EFisDFeException(QStringLiteral("UF não pode ser vazia"));
    LerParamsIni(true);

    const QString recurso = FConfiguracoes->WebServices().ResourceName;
    // Model NFe, UF SP and the homologation environment give "NFe_SP_H"; any other environment
    // ends in P.
    QString secao = ModeloDFe + u'_' + UF + u'_' +
                    (TipoAmbiente == pcnConversao::taHomologacao ? u'H' : u'P');
    // Kept apart because each lookup overwrites versao with what it found.
    const double pedida = Versao;
    double versao = pedida;

    // The order matters: the version found for the address becomes the upper limit for the service
    // name, and that result the limit for the SOAP action. "WSDL" and "SoapAction" hold the names
    // of further sections, not the values themselves.
    auto lerSecao = [&]() {
        URL = LerChaveServico(secao, NomeServico, versao);
        const QString wsdl = FIniParams.ReadString(secao, QStringLiteral("WSDL"), QString());
        Servico = wsdl.isEmpty() ? QString() : LerChaveServico(wsdl, NomeServico, versao);
        const QString acao = FIniParams.ReadString(secao, QStringLiteral("SoapAction"), QString());
        SoapAction = acao.isEmpty() ? QString() : LerChaveServico(acao, NomeServico, versao);
    };
    lerSecao();

    QString visitadas;
    // Ends with an address or an exception: a section already visited, one that does not exist, or
    // one without "Usar" stops the search.
    while (URL.isEmpty()) {
        if (!secao.isEmpty()) {
            if (visitadas.contains(secao))
                throw EFisDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão ") +
                                       Quoted(secao) + QStringLiteral(" no arquivo ") + Quoted(recurso));
            visitadas += u';' + secao;
        }
        if (!FIniParams.SectionExists(secao))
            throw EFisDFeException(QStringLiteral("Sessão ") + Quoted(secao) +
                                   QStringLiteral(", não encontrada no arquivo ") + Quoted(recurso));
        const QString usar = FIniParams.ReadString(secao, QStringLiteral("Usar"), QString());
        if (usar.isEmpty())
            throw EFisDFeException(QStringLiteral("URL para o serviço ") + Quoted(NomeServico) +
                                   QStringLiteral(" não encontrada na sessão ") + Quoted(secao) +
                                   QStringLiteral(" no arquivo ") + Quoted(recurso));
        secao = usar;
        // The failed lookup may have set versao to 0, which would hide every versioned key of the
        // next section.
        versao = pedida;
        lerSecao();
    }

    const QString schema = NomeServicoToNomeSchema(NomeServico);
    if (!schema.isEmpty()) {
        // The search on disk starts from the version requested, not from the table's. Its result
        // takes precedence: if 4.10 is wanted, the table has 4.00 and the best schema is 3.10, the
        // answer is 3.10.
        double versaoSchema = pedida;
        QString arquivo;
        AchaArquivoSchema(schema, versaoSchema, arquivo);
        if (versaoSchema > 0)
            versao = versaoSchema;
    }
    // When neither table nor schema names a version, the caller's own stays.
    if (versao > 0)
        Versao = versao;
}

void TFisDFe::LerServicoDeParams(const QString &ModeloDFe, const QString &UF,
                                 pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                 double &Versao, QString &URL)
{
    // Needed only to satisfy the full lookup; their values are dropped.
    QString servico, soapAction;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soapAction);
}

// Returns the version the lookup settles on, or VersaoBase when it finds none. A service without
// an address raises, as in the full lookup.
double TFisDFe::LerVersaoDeParams(const QString &ModeloDFe, const QString &UF,
                                  pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                  double VersaoBase)
{
    double versao = VersaoBase;
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    return versao;
}

QString TFisDFe::LerURLDeParams(const QString &ModeloDFe, const QString &UF,
                                pcnConversao::TpcnTipoAmbiente TipoAmbiente, const QString &NomeServico,
                                double VersaoBase)
{
    // Without a schema to look for on disk the answer depends on the loaded
    // table alone: each such question is asked of it once (the QR Code and
    // its query address are asked for every document).
    for (const TURLLida &lida : FURLsLidas)
        if (FIniParamsCarregado && lida.TipoAmbiente == TipoAmbiente && lida.Versao == VersaoBase && lida.UF == UF &&
            lida.NomeServico == NomeServico && lida.ModeloDFe == ModeloDFe)
            return lida.URL;
    // The lookup changes this copy, while the entry remembered below needs the version as it was
    // asked, since later calls compare against that.
    double versao = VersaoBase;
    QString url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, versao, url);
    // A failed lookup raises before this point, so only found addresses are remembered.
    if (NomeServicoToNomeSchema(NomeServico).isEmpty())
        FURLsLidas.push_back(TURLLida{ModeloDFe, UF, NomeServico, TipoAmbiente, VersaoBase, url});
    return url;
}
